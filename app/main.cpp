// uzeraz: the FLV player.
#include "app/PlayerApp.h"
#include "host/GuardedApplication.h"

#include <QCoreApplication>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

} // namespace

int main(int argc, char** argv)
{
    // Help, version and the association switches need no display.
    if (!PlayerApp::MayShowWindows(Arguments(argc, argv))) {
        QCoreApplication app(argc, argv);
        PlayerApp player(Arguments(argc, argv));
        player.InitInstance();
        return player.ExitCode();
    }
    GuardedApplication app(argc, argv);
    // The application object has taken its own options out of argv by now.
    PlayerApp player(Arguments(argc, argv));
    player.InitInstance();
    return player.ExitCode();
}
