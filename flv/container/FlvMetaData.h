// What a file's onMetaData script tag declares of the file. Values are read
// with the project's AMF0 reader one property at a time; the keyframes index
// is read into plain arrays of numbers, and every other property is only
// passed over (kept as its bytes for the repaired copy), so a hostile tag
// cannot make the reader build a tree many times its size.
#pragma once

#include "flv/container/FlvCuePoints.h"

#include "platform/flash/protocol/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace flv {

// The names that the metadata's numbers, flags and texts are read under, in
// the order they are shown: only these scalars are kept of it.
inline constexpr const char* kDeclaredKeys[] = {
    "duration",      "filesize",      "width",        "height",         "framerate",
    "videodatarate", "audiodatarate", "videocodecid", "audiocodecid",   "audiosamplerate",
    "stereo",        "hasKeyframes",  "hasMetadata",  "lasttimestamp",  "title",
    "artist",        "comment",       "encoder",      "metadatacreator"};

struct KeyframeIndex
{
    bool present = false;    // a keyframes value was declared
    bool wellFormed = false; // filepositions and times, arrays of numbers of one length
    std::vector<double> filepositions;
    std::vector<double> times; // seconds
};

struct FlvMetaData
{
    struct Property
    {
        std::string name;
        std::vector<std::uint8_t> value; // the AMF0 encoding of its value, as in the tag
    };

    // The declared values of kDeclaredKeys that were found, first occurrence
    // of a name only, in file order.
    std::vector<std::pair<std::string, flash::Value>> values;
    KeyframeIndex keyframes;
    // The cuePoints array's cue points, in its order.
    std::vector<CuePoint> cuePoints;
    // Every property of the tag, in file order.
    std::vector<Property> properties;

    const flash::Value* Find(const std::string& key) const;
    // The value as a number or a flag; nothing when absent or of another type.
    std::optional<double> Number(const std::string& key) const;
    std::optional<bool> Boolean(const std::string& key) const;
};

// The name of a script tag (its first value, a string); nothing when the body
// does not start with one.
std::optional<std::string> ScriptDataName(const std::uint8_t* body, std::size_t size);

// Whether a script tag's body is a name and one whole value, as a player
// reads it; the bytes that takes, 0 when it does not parse.
std::size_t ParseScriptData(const std::uint8_t* body, std::size_t size);

// The body of an onMetaData tag; false when it is no onMetaData or does not
// parse (out then holds what was read before the fault). Without
// keepProperties, out.properties stays empty: only the repaired copy needs
// them, and a tag of a million keys would make them ten times its size.
bool ParseOnMetaData(const std::uint8_t* body, std::size_t size, FlvMetaData& out,
                     bool keepProperties = true);

// Each property of an onMetaData body in file order, its value as the AMF0
// bytes in the body, with nothing kept: for a copy that passes a tag of a
// million keys on without a copy of each. False when the body does not
// parse (after the properties before the fault).
using MetaDataVisitor =
    std::function<void(std::string_view name, const std::uint8_t* value, std::size_t size)>;
bool ForEachMetaDataProperty(const std::uint8_t* body, std::size_t size,
                             const MetaDataVisitor& visit);

} // namespace flv
