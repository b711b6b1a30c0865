// Cue points: the places an encoder marks in a recording (a chapter to jump
// to, or an event for the page that shows it). They come as onCuePoint
// script tags where they fall, and as the cuePoints array of onMetaData;
// both shapes carry an object of name, time (seconds), type ("navigation"
// or "event") and parameters. Read with the bounded AMF0 reader, so a
// hostile tag cannot make them large; the parameters' values kept as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace flv {

struct CuePoint
{
    double time = 0; // seconds
    std::string name;
    std::string type; // "navigation", "event", or what the file says
    std::vector<std::pair<std::string, std::string>> parameters;
    bool operator==(const CuePoint&) const = default;
};

// The cue points a file holds, from its tags and its metadata, in time order.
class CuePointList
{
public:
    static constexpr std::size_t kMostKept = 10000;
    // Adds one unless the list holds it already (the same time and name: a
    // file often declares a point both ways) or is full.
    void Add(CuePoint point);
    const std::vector<CuePoint>& points() const { return m_points; }
    bool empty() const { return m_points.empty(); }

private:
    std::vector<CuePoint> m_points;
};

// The cue point of an onCuePoint tag's body; the tag's own time stands in
// when the object has none. Nothing when the body is another script tag or
// does not parse.
std::optional<CuePoint> ParseOnCuePoint(const std::uint8_t* body, std::size_t size,
                                        std::uint32_t tagMs);

// The cue points of onMetaData's cuePoints value (its AMF0 bytes, as
// FlvMetaData keeps a property): a strict array of cue point objects.
// Entries that are no such object are passed over.
std::vector<CuePoint> ParseCuePointArray(const std::uint8_t* value, std::size_t size);

// The body of an onCuePoint tag holding point, and the AMF0 bytes of a
// cuePoints array, as the copies write them.
std::vector<std::uint8_t> OnCuePointBody(const CuePoint& point);
std::vector<std::uint8_t> CuePointArrayValue(const std::vector<CuePoint>& points);

// "01:02:03.250": a cue point's time as info prints it and chapters are named.
std::string CueTimeText(double seconds);

} // namespace flv
