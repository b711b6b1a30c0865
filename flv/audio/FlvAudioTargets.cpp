#include "flv/audio/FlvAudioTargets.h"

#include <cctype>

namespace flv {

std::vector<AudioTarget> AudioTargetsFor(unsigned soundFormat)
{
    switch (soundFormat) {
    case 2:
    case 14:
        return {{AudioContainer::Mp3, "mp3", false, false}};
    case 10:
        return {{AudioContainer::M4a, "m4a", false, false},
                {AudioContainer::Adts, "aac", false, false}};
    case 0:
    case 3:
    case 7:
    case 8:
        return {{AudioContainer::Wav, "wav", false, false}};
    case 11:
        return {{AudioContainer::Ogg, "ogg", false, false},
                {AudioContainer::Ogg, "spx", false, false}};
    case 1:
    case 4:
    case 5:
    case 6:
        return {{AudioContainer::Wav, "wav", true, true},
                {AudioContainer::Flac, "flac", true, true}};
    default:
        return {};
    }
}

bool IsAudioExtension(const std::string& extension)
{
    for (const char* known : {"mp3", "aac", "m4a", "wav", "ogg", "spx", "flac"})
        if (extension == known)
            return true;
    return false;
}

std::string LowerExtension(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart)
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

TargetChoice ChooseAudioTarget(unsigned soundFormat, const std::string& outPath, AudioTarget& out)
{
    std::vector<AudioTarget> targets = AudioTargetsFor(soundFormat);
    if (targets.empty())
        return TargetChoice::NoWayOut;
    std::string ext = LowerExtension(outPath);
    for (const AudioTarget& t : targets) {
        if (ext == t.extension) {
            out = t;
            return TargetChoice::Chosen;
        }
    }
    if (IsAudioExtension(ext))
        return TargetChoice::WrongExtension;
    out = targets.front();
    return TargetChoice::Chosen;
}

std::string DescribeExtensions(unsigned soundFormat)
{
    std::vector<AudioTarget> targets = AudioTargetsFor(soundFormat);
    std::string text;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (i > 0)
            text += i + 1 == targets.size() ? " or " : ", ";
        text += std::string(".") + targets[i].extension;
    }
    return text;
}

} // namespace flv
