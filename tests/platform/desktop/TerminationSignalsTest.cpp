#include "TerminationSignals.h"

#include "support/qt/EventLoop.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using desktop::TerminationSignals;

namespace {

TEST(TerminationSignals, ArriveAsEventsInTheOrderSent)
{
    TerminationSignals termination;
    ASSERT_TRUE(termination.isActive());
    QSignalSpy received(&termination, &TerminationSignals::received);
    // The process lives on: the handler only notes the signal.
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        ASSERT_EQ(::raise(number), 0);
    ASSERT_TRUE(WaitFor([&] { return received.size() == 3; }));
    EXPECT_EQ(received[0][0].toInt(), SIGTERM);
    EXPECT_EQ(received[1][0].toInt(), SIGINT);
    EXPECT_EQ(received[2][0].toInt(), SIGHUP);
}

TEST(TerminationSignals, PreviousHandlingComesBack)
{
    struct sigaction before
    {
    };
    ::sigaction(SIGTERM, nullptr, &before);
    {
        TerminationSignals termination;
        struct sigaction during
        {
        };
        ::sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
        // One at a time: a second one takes no handlers.
        TerminationSignals second;
        EXPECT_FALSE(second.isActive());
    }
    struct sigaction after
    {
    };
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
