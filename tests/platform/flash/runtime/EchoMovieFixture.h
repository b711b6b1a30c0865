// The echo movie in a control shown as in a host window, for the tests of
// what the control does with it. Each FSCommand the movie sends reaches
// OnCommand.
#pragma once

#include "MovieFixture.h"

#include <QWidget>

#include <memory>
#include <string>

namespace runtimetest {

class EchoMovieTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_control = NewControl();
        ASSERT_TRUE(m_control);
        QObject::connect(m_control.get(), &flash::Control::FSCommand,
                         [this](const std::string& c, const std::string& a) { OnCommand(c, a); });
        m_control->setMovie(ECHO_MOVIE);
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
};

} // namespace runtimetest
