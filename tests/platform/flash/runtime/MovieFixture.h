// A control made by the real loader from the real runtime plugin, with a
// test movie loaded.
#pragma once

#include "ControlLoader.h"
#include "support/qt/EventLoop.h"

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

} // namespace runtimetest
