// uzeraz-flv info [-r] [-j N] [--json | --jsonl] [--texts] FILE|FOLDER...
#include "ArchiveRun.h"
#include "Commands.h"
#include "JsonText.h"

#include "flv/FlvInfo.h"
#include "flv/FlvInfoTexts.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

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

// What info prints for one file: its record (or its texts) as name=value
// lines and as one JSON object, or why it was rejected.
FileOutcome InfoFile(const std::string& file, bool texts)
{
    FileOutcome out;
    FlvInfo info;
    flv::ScanResult r = info.ScanFile(file);
    if (!r.accepted()) {
        out.status = kExitFailed;
        out.error = flv::ReasonText(r);
        return out;
    }
    out.bytes = static_cast<std::uint64_t>(info.fileSize);
    std::vector<Field> fields = texts ? TextFields(info) : RecordFields(info);
    out.json.push_back('{'); // (assigning a literal here trips a false GCC 12 -Wrestrict)
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k)
            out.json += ", ";
        out.json += JsonString(fields[k].name) + ": ";
        out.json += fields[k].isText ? JsonString(fields[k].value) : fields[k].value;
    }
    out.json += "}";
    for (const Field& f : fields)
        out.text += std::string(f.name) + "=" + f.value + "\n";
    return out;
}

} // namespace

int RunInfoCommand(const std::vector<std::string>& args)
{
    ArchiveOptions options;
    bool texts = false;
    std::vector<std::string> paths;
    bool optionsDone = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsDone || a.size() < 2 || a[0] != '-') {
            paths.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsDone = true;
            continue;
        }
        if (a == "--texts") {
            texts = true;
            continue;
        }
        std::string error;
        OptionParse parsed = ParseArchiveOption(args, i, options, error);
        if (parsed == OptionParse::Taken)
            continue;
        PrintError((parsed == OptionParse::Bad ? error : "unknown option " + a) + " (try --help)");
        return kExitUsage;
    }
    if (paths.empty()) {
        PrintError("info needs at least one FILE or FOLDER (try --help)");
        return kExitUsage;
    }
    return RunArchive(paths, options,
                      [texts](const std::string& path) { return InfoFile(path, texts); });
}
