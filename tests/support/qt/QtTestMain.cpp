// The one main of every Qt test: the program's own application object (a
// failing control operation shows its box as it does for users), offscreen
// unless told otherwise, and a private profile and runtime folder so that no
// test reads or writes the user's settings, lock or socket.
#include "host/GuardedApplication.h"
#include "support/FfmpegFixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::TempDir config;
    testsupport::TempDir runtime;
    chmod(runtime.path().c_str(), 0700);
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    setenv("UZERAZ_AUDIO_OUTPUT", "null", 1);
    GuardedApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("uzeraz"));
    std::setlocale(LC_NUMERIC, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
