// uzeraz-flv thumbnail and sheet: pictures need libavcodec, so always the
// companion's.
#include "Commands.h"
#include "MediaCompanion.h"

int RunThumbnailCommand(const CommandArgs& args)
{
    return RunMediaCompanion("thumbnail", args.given);
}

int RunSheetCommand(const CommandArgs& args)
{
    return RunMediaCompanion("sheet", args.given);
}
