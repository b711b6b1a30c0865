// uzeraz-flv remux FILE OUT.mp4|OUT.mkv, and remux -r DIR OUTDIR: always
// the companion's.
#include "Commands.h"
#include "MediaCompanion.h"

int RunRemuxCommand(const CommandArgs& args)
{
    return RunMediaCompanion("remux", args.given);
}
