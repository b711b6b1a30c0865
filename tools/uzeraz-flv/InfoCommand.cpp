// uzeraz-flv info [-r] [-j N] [--json | --jsonl] [--texts] FILE|FOLDER...
#include "ArchiveRun.h"
#include "Commands.h"
#include "JsonText.h"

#include "flv/facts/FlvDisagreements.h"
#include "flv/facts/FlvFacts.h"
#include "flv/facts/FlvInfoTexts.h"

#include "platform/flash/protocol/MetaInfoText.h"
#include "platform/flash/protocol/Value.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

namespace {

struct Field
{
    std::string name;
    std::string value;
    bool isText;
};

std::vector<Field> RecordFields(const flv::FlvFacts& facts)
{
    const flv::FlvInfo& i = facts.record;
    auto n = [](std::int64_t v) { return std::to_string(v); };
    std::vector<Field> fields = {
        {"path", i.path, true},
        {"durationMs", n(i.durationMs), false},
        {"fileSize", n(i.fileSize), false},
        {"videoHeader", n(i.videoHeader), false},
        {"videoCodec", i.videoCodec, true},
        {"width", n(i.width), false},
        {"height", n(i.height), false},
        {"frameRate100", n(i.frameRate100), false},
        {"videoBitRate", n(i.videoBitRate), false},
        {"totalFrames", n(i.totalFrames), false},
        {"audioHeader", n(i.audioHeader), false},
        {"audioCodec", i.audioCodec, true},
        {"sampleRate", n(i.sampleRate), false},
        {"channels", n(i.channels), false},
        {"audioBitRate", n(i.audioBitRate), false},
    };
    // How the tracks are coded and laid out, each where the file tells it.
    auto text = [&fields](const char* name, const std::string& value) {
        if (!value.empty())
            fields.push_back({name, value, true});
    };
    const bool video = !i.videoCodec.empty();
    const bool audio = !i.audioCodec.empty();
    text("videoProfile", i.videoProfile);
    text("videoLevel", i.videoLevel);
    text("chromaFormat", i.chromaFormat);
    if (i.bitDepth > 0)
        fields.push_back({"bitDepth", n(i.bitDepth), false});
    text("displayAspect", i.displayAspect);
    if (i.videoStartMs) {
        fields.push_back({"keyFrames", n(i.keyFrames), false});
        if (i.keyFrames > 0)
            fields.push_back({"keyFrameInterval",
                              flash::NumberToText(static_cast<double>(i.keyFrameIntervalMs) / 1000),
                              false});
        fields.push_back({"videoStartMs", n(*i.videoStartMs), false});
    }
    if (video)
        fields.push_back({"videoBytes", n(i.videoBytes), false});
    text("audioProfile", i.audioProfile);
    text("audioBitRateMode", i.audioBitRateMode);
    if (i.audioStartMs)
        fields.push_back({"audioStartMs", n(*i.audioStartMs), false});
    if (audio)
        fields.push_back({"audioBytes", n(i.audioBytes), false});
    // Damage in the middle that the walk stepped over to find the tags again.
    if (facts.skippedBytes > 0)
        fields.push_back({"skippedBytes", n(static_cast<std::int64_t>(facts.skippedBytes)), false});
    // Pictures whose samples are not square are shown wider or narrower.
    const flv::PictureSize& p = facts.measured.picture;
    if (p.known() && !p.square()) {
        fields.push_back({"sampleAspect", n(p.sarWidth) + ":" + n(p.sarHeight), true});
        fields.push_back({"displayWidth", n(p.DisplayWidth()), false});
        fields.push_back({"displayHeight", n(p.DisplayHeight()), false});
    }
    return fields;
}

// A declared value as text (lines) and as JSON; one that is no scalar (an
// object where a number was due) reads as undefined. Texts are escaped as
// names are: a title holding a line break must not add lines of its own.
std::string ValueText(const flash::Value& v)
{
    const bool scalar = v.type != flash::Value::Type::Array && v.type != flash::Value::Type::Object;
    return scalar ? NameText(flash::ScalarText(v)) : "undefined";
}

std::string ValueJson(const flash::Value& v)
{
    switch (v.type) {
    case flash::Value::Type::Number:
        return std::isfinite(v.number) ? flash::NumberToText(v.number) : "null";
    case flash::Value::Type::Boolean:
        return v.boolean ? "true" : "false";
    case flash::Value::Type::String:
        return JsonString(v.string);
    default:
        return "null";
    }
}

// The declared values in the order of flv::kDeclaredKeys, keyframes last
// (as the number of entries of its index, or "unreadable").
std::vector<std::pair<std::string, const flash::Value*>> DeclaredValues(const flv::FlvFacts& f)
{
    std::vector<std::pair<std::string, const flash::Value*>> out;
    for (const char* key : flv::kDeclaredKeys)
        if (const flash::Value* v = f.declared.Find(key))
            out.emplace_back(key, v);
    return out;
}

std::string KeyframesText(const flv::KeyframeIndex& k)
{
    return k.wellFormed ? std::to_string(k.filepositions.size()) : "unreadable";
}

std::vector<Field> TextFields(const flv::FlvInfo& info)
{
    std::vector<Field> fields;
    for (const flv::FlvInfoText& t : flv::MakeInfoTexts(info))
        fields.push_back({t.name, t.text, true});
    return fields;
}

std::string FieldsJson(const std::vector<Field>& fields)
{
    std::string out;
    out.push_back('{'); // (assigning a literal here trips a false GCC 12 -Wrestrict)
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k)
            out += ", ";
        out += JsonString(fields[k].name) + ": ";
        out += fields[k].isText ? JsonString(fields[k].value) : fields[k].value;
    }
    return out + "}";
}

// The cue points, which players show as chapters: their count, then one
// line each (time and name), numbered from 1.
std::string ChapterLines(const flv::CuePointList& cues)
{
    if (cues.empty())
        return {};
    std::string out = "chapters=" + std::to_string(cues.points().size()) + "\n";
    std::size_t k = 0;
    for (const flv::CuePoint& p : cues.points())
        out += "chapter." + std::to_string(++k) + "=" + flv::CueTimeText(p.time) + " " +
               NameText(p.name) + "\n";
    return out;
}

std::string ChaptersJson(const flv::CuePointList& cues)
{
    std::string out;
    for (const flv::CuePoint& p : cues.points())
        out += std::string(out.empty() ? "" : ", ") + "{\"time\": " + flash::NumberToText(p.time) +
               ", \"name\": " + JsonString(p.name) + ", \"type\": " + JsonString(p.type) + "}";
    return "[" + out + "]";
}

// What info prints for one file: its facts (or its texts) as name=value
// lines or as one JSON object, as the run prints them, or why it was rejected.
FileOutcome InfoFile(const std::string& file, bool texts, bool json)
{
    FileOutcome out;
    flv::FlvFacts facts;
    const flv::ScanResult r = flv::ReadFacts(file, facts);
    if (!r.accepted()) {
        out.status = kExitUnreadable;
        out.error = flv::ReasonText(r);
        return out;
    }
    out.bytes = static_cast<std::uint64_t>(facts.record.fileSize);
    if (json)
        out.json = texts ? FieldsJson(TextFields(facts.record)) : FormatInfoJson(facts);
    else
        out.text = texts ? FormatInfoTexts(facts) : FormatInfoLines(facts);
    return out;
}

} // namespace

std::string FormatInfoLines(const flv::FlvFacts& facts)
{
    std::string out;
    for (const Field& f : RecordFields(facts))
        out += f.name + "=" + (f.name == "path" ? NameText(f.value) : f.value) + "\n";
    out += ChapterLines(facts.cuePoints);
    if (!facts.hasMetaData)
        return out;
    std::map<std::string, std::string> disagrees;
    for (const flv::Disagreement& d : flv::FindDisagreements(facts))
        disagrees[d.key] = d.holds;
    auto line = [&](const std::string& key, const std::string& value) {
        out += "declared." + key + "=" + value + "\n";
        if (auto it = disagrees.find(key); it != disagrees.end())
            out += "disagrees." + key + "=" + it->second + "\n";
    };
    for (const auto& [key, value] : DeclaredValues(facts))
        line(key, ValueText(*value));
    if (facts.declared.keyframes.present)
        line("keyframes", KeyframesText(facts.declared.keyframes));
    return out;
}

std::string FormatInfoJson(const flv::FlvFacts& facts)
{
    std::string out = FieldsJson(RecordFields(facts));
    out.pop_back(); // the closing brace: the declared values go inside
    if (!facts.cuePoints.empty())
        out += ", \"chapters\": " + ChaptersJson(facts.cuePoints);
    if (facts.hasMetaData) {
        std::string declared, disagrees;
        for (const auto& [key, value] : DeclaredValues(facts))
            declared += (declared.empty() ? "" : ", ") + JsonString(key) + ": " + ValueJson(*value);
        if (facts.declared.keyframes.present)
            declared +=
                (declared.empty() ? "" : ", ") + JsonString("keyframes") + ": " +
                (facts.declared.keyframes.wellFormed ? KeyframesText(facts.declared.keyframes)
                                                     : JsonString("unreadable"));
        for (const flv::Disagreement& d : flv::FindDisagreements(facts))
            disagrees +=
                (disagrees.empty() ? "" : ", ") + JsonString(d.key) + ": " + JsonString(d.holds);
        out += ", \"declared\": {" + declared + "}, \"disagrees\": {" + disagrees + "}";
    }
    return out + "}";
}

std::string FormatInfoTexts(const flv::FlvFacts& facts)
{
    std::string out;
    for (const Field& f : TextFields(facts.record))
        out += f.name + "=" + f.value + "\n";
    return out;
}

int RunInfoCommand(const CommandArgs& args)
{
    ArchiveOptions options;
    if (!ArchiveOptionsFrom(args, options))
        return kExitUsage;
    const bool texts = args.Has("--texts");
    const bool json = options.shape != OutputShape::Text;
    return RunArchive(args.operands, options, [texts, json](const std::string& path) {
        return InfoFile(path, texts, json);
    });
}
