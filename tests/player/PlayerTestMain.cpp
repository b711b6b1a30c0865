// The player window's tests run in one application, offscreen, with a
// private profile folder so the user's settings are never read or written.
#include "support/FfmpegFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    testsupport::TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    setenv("UZERAZ_AUDIO_OUTPUT", "null", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
