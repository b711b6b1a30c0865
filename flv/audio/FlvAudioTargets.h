// Where each FLV audio format can go: the containers that carry it, the
// first being the one used when the output's name does not choose. Formats
// that a common container carries as they are stay bytes as they are;
// ADPCM and Nellymoser, which none carries, are decoded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace flv {

enum class AudioContainer
{
    Mp3,  // the MP3 stream itself
    Adts, // AAC frames, each behind an ADTS header
    M4a,  // MP4 audio
    Wav,
    Ogg, // Ogg Speex
    Flac,
};

struct AudioTarget
{
    AudioContainer container;
    const char* extension; // without the dot
    bool decoded;          // the samples are decoded, not copied
    // Written by the media library (libavformat), not by the FLV core.
    bool needsMedia;
};

// The targets of a SoundFormat, the default first; empty when it has no way
// out (15, device-specific, and the reserved numbers).
std::vector<AudioTarget> AudioTargetsFor(unsigned soundFormat);

// Every extension that names one of the containers above (also "spx" for Ogg).
bool IsAudioExtension(const std::string& extension);

enum class TargetChoice
{
    Chosen,
    NoWayOut,       // the format has no target
    WrongExtension, // out's extension names a container that cannot carry it
};

// The target for an output path: the one its extension names (any case), the
// default one for a name without a known audio extension.
TargetChoice ChooseAudioTarget(unsigned soundFormat, const std::string& outPath, AudioTarget& out);

// "mp3, aac or m4a": the extensions a format can be written as, for messages.
std::string DescribeExtensions(unsigned soundFormat);

// The lower-case extension of a path's last component, empty when none.
std::string LowerExtension(const std::string& path);

} // namespace flv
