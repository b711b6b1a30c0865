// Copies run off the window's thread: the tests wait for them to be over,
// their message read (a run deletes itself then).
#pragma once

#include "support/qt/EventLoop.h"
#include "windows/player/CopyFlow.h"

#include <QObject>
#include <QPointer>

// A run that never started (nullptr) is over at once.
inline bool WaitForCopy(CopyRun* run, int timeoutMs = 60000)
{
    QPointer<CopyRun> watched(run);
    return WaitFor([&] { return watched.isNull(); }, timeoutMs);
}

// Every copy the window has under way.
inline bool WaitForCopies(QObject& owner, int timeoutMs = 60000)
{
    return WaitFor([&] { return owner.findChildren<CopyRun*>().isEmpty(); }, timeoutMs);
}
