// uzeraz-flv thumbnail and sheet: pictures need libavcodec, so always the
// companion's.
#include "Commands.h"
#include "MediaCompanion.h"

int RunThumbnailCommand(const std::vector<std::string>& args)
{
    return RunMediaCompanion("thumbnail", args);
}

int RunSheetCommand(const std::vector<std::string>& args)
{
    return RunMediaCompanion("sheet", args);
}
