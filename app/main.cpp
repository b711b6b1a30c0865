// uzeraz: the FLV player.
#include "app/PlayerApp.h"
#include "host/GuardedApplication.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    // The application object has taken its own options out of argv by now.
    PlayerApp player(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    player.InitInstance();
    return 0;
}
