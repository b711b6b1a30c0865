// Runs inside the program's own application object, so failing control
// operations behave as they do for users.
#include "host/GuardedApplication.h"

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("uzeraz"));
    std::setlocale(LC_NUMERIC, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
