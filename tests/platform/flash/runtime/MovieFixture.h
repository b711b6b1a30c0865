// A control made by the real loader from the real runtime plugin, with a
// test movie loaded.
#pragma once

#include "ControlLoader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace runtimetest {

inline std::unique_ptr<flash::Control> NewControl()
{
    auto control = flash::CreateControl();
    EXPECT_TRUE(control) << "no runtime in " << flash::ControlPluginFolder().toStdString();
    return control;
}

// Runs the event loop until done() holds or ms pass; whether it held.
inline bool RunUntil(const std::function<bool()>& done, int ms)
{
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    tick.start(5);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

} // namespace runtimetest
