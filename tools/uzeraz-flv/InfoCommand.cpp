// uzeraz-flv info [--json | --texts] FILE...
#include "Commands.h"
#include "JsonText.h"

#include "flv/FlvDisagreements.h"
#include "flv/FlvFacts.h"
#include "flv/FlvInfoTexts.h"

#include "platform/flash/protocol/Value.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

namespace {

enum class Format
{
    Lines,
    Json,
    Texts
};

struct Field
{
    std::string name;
    std::string value;
    bool isText;
};

std::vector<Field> RecordFields(const flv::FlvFacts& facts)
{
    const FlvInfo& i = facts.record;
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
    // Pictures whose samples are not square are shown wider or narrower.
    const flv::PictureSize& p = facts.measured.picture;
    if (p.known() && !p.square()) {
        fields.push_back({"sampleAspect", n(p.sarWidth) + ":" + n(p.sarHeight), true});
        fields.push_back({"displayWidth", n(p.DisplayWidth()), false});
        fields.push_back({"displayHeight", n(p.DisplayHeight()), false});
    }
    return fields;
}

// A declared value as text (lines) and as JSON.
std::string ValueText(const flash::Value& v)
{
    switch (v.type) {
    case flash::Value::Type::Number:
        return flash::NumberToText(v.number);
    case flash::Value::Type::Boolean:
        return v.boolean ? "true" : "false";
    case flash::Value::Type::String:
        return v.string;
    case flash::Value::Type::Null:
        return "null";
    default:
        return "undefined";
    }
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

std::vector<Field> TextFields(const FlvInfo& info)
{
    std::vector<Field> fields;
    for (const FlvInfoText& t : MakeInfoTexts(info))
        fields.push_back({t.name, t.text, true});
    return fields;
}

std::string Reason(const flv::ScanResult& r)
{
    switch (r.status) {
    case flv::ScanStatus::CannotOpen:
        return std::string("cannot open: ") + std::strerror(r.errorNumber);
    case flv::ScanStatus::TooShort:
        return "shorter than 10 bytes";
    case flv::ScanStatus::NotFlv:
        return "not FLV";
    case flv::ScanStatus::BadVersion:
        return "version " + std::to_string(r.version);
    case flv::ScanStatus::Accepted:
        break;
    }
    return "accepted";
}

void Print(const std::string& s)
{
    std::fwrite(s.data(), 1, s.size(), stdout);
}

} // namespace

std::string ScanFailureText(const flv::ScanResult& r)
{
    return Reason(r);
}

std::string FormatInfoLines(const flv::FlvFacts& facts)
{
    std::string out;
    for (const Field& f : RecordFields(facts))
        out += f.name + "=" + f.value + "\n";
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
    std::string out = "{";
    const std::vector<Field> fields = RecordFields(facts);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        out += k ? ", " : "";
        out += JsonString(fields[k].name) + ": ";
        out += fields[k].isText ? JsonString(fields[k].value) : fields[k].value;
    }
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

int RunInfoCommand(const std::vector<std::string>& args)
{
    Format format = Format::Lines;
    std::vector<std::string> files;
    bool optionsDone = false;
    for (const std::string& a : args) {
        if (!optionsDone && a == "--json")
            format = Format::Json;
        else if (!optionsDone && a == "--texts")
            format = Format::Texts;
        else if (!optionsDone && a == "--")
            optionsDone = true;
        else if (!optionsDone && a.size() > 1 && a[0] == '-') {
            PrintError("unknown option " + a + " (try --help)");
            return kExitUsage;
        } else
            files.push_back(a);
    }
    if (files.empty()) {
        PrintError("info needs at least one FILE (try --help)");
        return kExitUsage;
    }

    int status = kExitOk;
    bool first = true;
    if (format == Format::Json)
        Print("[");
    for (const std::string& file : files) {
        flv::FlvFacts facts;
        flv::ScanResult r = flv::ReadFacts(file, facts);
        if (!r.accepted()) {
            PrintError(file + ": " + Reason(r));
            status = kExitFailed;
            continue;
        }
        if (format == Format::Json)
            Print((first ? "\n  " : ",\n  ") + FormatInfoJson(facts));
        else
            Print((first ? "" : "\n") +
                  (format == Format::Texts ? FormatInfoTexts(facts) : FormatInfoLines(facts)));
        first = false;
    }
    if (format == Format::Json)
        Print(first ? "]\n" : "\n]\n");
    return status;
}
