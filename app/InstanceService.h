// The receiving half of the single-instance rule: while this process holds
// the instance lock, later starts find its player window by the window's
// title and hand it their files.
#pragma once

#include "platform/desktop/CopyDataServer.h"

#include <QWidget>

#include <string>

class InstanceService
{
public:
    // Serves window from now on when this process holds the lock and the
    // channel could be opened; otherwise serves nothing (later starts then
    // wait for the window in vain and run on their own).
    InstanceService(QWidget& window, desktop::CopyDataServer::CopyDataHandler onCopyData);

    bool isServing() const { return m_server.isListening(); }
    // The window is gone: stops serving, then lets go of the instance lock,
    // in that order, so the next instance's socket is never taken away by
    // this one's.
    void Stop();
    desktop::CopyDataServer& server() { return m_server; }
    // Why this process holds the lock but serves nothing (the channel's
    // socket could not be made); empty otherwise.
    const std::string& offReason() const { return m_offReason; }

private:
    desktop::CopyDataServer m_server;
    std::string m_offReason;
};
