// A control made by the real loader from the real runtime plugin, with a
// test movie loaded; MovieTest, a test's fixture around one.
#pragma once

#include "ControlLoader.h"
#include "support/qt/EventLoop.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace runtimetest {

inline std::unique_ptr<flash::Control> NewControl()
{
    auto control = flash::CreateControl();
    EXPECT_TRUE(control) << "no runtime in " << flash::ControlPluginFolder().toStdString();
    return control;
}

// The movie at a path in a control shown as in a host window. Each
// FSCommand the movie sends reaches OnCommand.
class MovieTest : public testing::Test
{
protected:
    explicit MovieTest(std::string movie) : m_movie(std::move(movie)) {}

    void SetUp() override
    {
        m_control = NewControl();
        ASSERT_TRUE(m_control);
        QObject::connect(m_control.get(), &flash::Control::FSCommand,
                         [this](const std::string& c, const std::string& a) { OnCommand(c, a); });
        m_control->setMovie(m_movie);
        m_control->widget()->show();
    }
    // What the control sends while it goes must not reach a test half gone.
    void TearDown() override
    {
        if (m_control)
            QObject::disconnect(m_control.get(), &flash::Control::FSCommand, nullptr, nullptr);
    }

    virtual void OnCommand(const std::string& command, const std::string& arguments) = 0;

    std::unique_ptr<flash::Control> m_control;

private:
    std::string m_movie;
};

} // namespace runtimetest
