// The record's own copy of its MP3 audio lives with the copies, which sit
// above the facts: the record only names it.
#include "flv/facts/FlvInfo.h"
#include "flv/jobs/AudioExtraction.h"

namespace flv {

int FlvInfo::ExtractAudio(const std::string& outPath) const
{
    return ExtractMp3(path, outPath).ok() ? 1 : 0;
}

} // namespace flv
