// uzeraz-flv info [--json | --texts] FILE...
#include "Commands.h"
#include "JsonText.h"

#include "flv/FlvInfo.h"
#include "flv/FlvInfoTexts.h"
#include "flv/FlvResultText.h"

#include <cstdio>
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
    const char* name;
    std::string value;
    bool isText;
};

std::vector<Field> RecordFields(const FlvInfo& i)
{
    auto n = [](std::int64_t v) { return std::to_string(v); };
    return {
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
}

std::vector<Field> TextFields(const FlvInfo& info)
{
    std::vector<Field> fields;
    for (const FlvInfoText& t : MakeInfoTexts(info))
        fields.push_back({t.name, t.text, true});
    return fields;
}

void Print(const std::string& s)
{
    std::fwrite(s.data(), 1, s.size(), stdout);
}

} // namespace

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
        FlvInfo info;
        flv::ScanResult r = info.ScanFile(file);
        if (!r.accepted()) {
            PrintError(file + ": " + flv::ScanResultText(r));
            status = kExitFailed;
            continue;
        }
        std::vector<Field> fields = format == Format::Texts ? TextFields(info) : RecordFields(info);
        std::string out;
        if (format == Format::Json) {
            out += first ? "\n  {" : ",\n  {";
            for (std::size_t k = 0; k < fields.size(); ++k) {
                out += k ? ", " : "";
                out += JsonString(fields[k].name) + ": ";
                out += fields[k].isText ? JsonString(fields[k].value) : fields[k].value;
            }
            out += "}";
        } else {
            out += first ? "" : "\n";
            for (const Field& f : fields)
                out += std::string(f.name) + "=" + f.value + "\n";
        }
        Print(out);
        first = false;
    }
    if (format == Format::Json)
        Print(first ? "]\n" : "\n]\n");
    return status;
}
