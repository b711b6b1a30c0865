// uzeraz-flv remux FILE OUT.mp4|OUT.mkv: always the companion's.
#include "Commands.h"
#include "MediaCompanion.h"

int RunRemuxCommand(const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        PrintError("remux needs FILE and OUT (try --help)");
        return kExitUsage;
    }
    return RunMediaCompanion("remux", args);
}
