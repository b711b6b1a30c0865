// The dialog tests run inside the program's own application object, so a
// failing control operation shows its box as it does for users.
#include "host/GuardedApplication.h"

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
