#include "MediaProbe.h"

#include "support/Process.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

using testsupport::ProcessResult;
using testsupport::RunProcess;

namespace mediatest {

namespace {

std::string Field(const std::string& line, const std::string& key)
{
    std::string needle = key + "=";
    std::size_t at = 0;
    while ((at = line.find(needle, at)) != std::string::npos) {
        if (at == 0 || line[at - 1] == '|') {
            std::size_t start = at + needle.size();
            return line.substr(start, line.find('|', start) - start);
        }
        at += needle.size();
    }
    return {};
}

int Int(const std::string& text)
{
    return std::atoi(text.c_str());
}

} // namespace

ProbedStream Probed::Stream(const std::string& type) const
{
    for (const ProbedStream& s : streams)
        if (s.type == type)
            return s;
    return {};
}

Probed Probe(const std::string& file)
{
    Probed probed;
    ProcessResult r =
        RunProcess({"ffprobe", "-v", "error", "-count_packets", "-show_entries",
                    "stream=index,codec_type,codec_name,sample_rate,channels,width,height,"
                    "nb_read_packets:format=duration",
                    "-of", "compact=p=1:nk=0", file});
    if (r.exitCode != 0)
        return probed;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("stream|", 0) == 0) {
            ProbedStream s;
            s.type = Field(line, "codec_type");
            s.codec = Field(line, "codec_name");
            s.sampleRate = Int(Field(line, "sample_rate"));
            s.channels = Int(Field(line, "channels"));
            s.width = Int(Field(line, "width"));
            s.height = Int(Field(line, "height"));
            s.packets = Int(Field(line, "nb_read_packets"));
            probed.streams.push_back(s);
        } else if (line.rfind("format|", 0) == 0) {
            std::string d = Field(line, "duration");
            probed.duration = d.empty() || d == "N/A" ? -1 : std::atof(d.c_str());
        }
    }
    ProcessResult packets =
        RunProcess({"ffprobe", "-v", "error", "-show_entries", "packet=stream_index,flags", "-of",
                    "compact=p=0:nk=1", file});
    std::istringstream plines(packets.out);
    while (std::getline(plines, line)) {
        std::size_t bar = line.find('|');
        if (bar == std::string::npos)
            continue;
        std::size_t index = static_cast<std::size_t>(Int(line.substr(0, bar)));
        if (index < probed.streams.size() && line.find('K', bar) != std::string::npos)
            ++probed.streams[index].keyPackets;
    }
    probed.ok = !probed.streams.empty();
    return probed;
}

std::vector<long> VideoTimeSteps(const std::string& file)
{
    ProcessResult r = RunProcess({"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                                  "packet=pts_time", "-of", "default=nw=1:nk=1", file});
    std::vector<long> ms;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            ms.push_back(std::lround(std::atof(line.c_str()) * 1000));
    for (std::size_t i = ms.size(); i-- > 0;)
        ms[i] -= ms.front();
    return ms;
}

std::string DecodeErrors(const std::string& file, bool& decoded)
{
    ProcessResult r = RunProcess(
        {"ffmpeg", "-hide_banner", "-nostdin", "-v", "error", "-i", file, "-f", "null", "-"});
    decoded = r.exitCode == 0;
    return r.err;
}

double DecodedSeconds(const std::string& file, const std::string& decoder)
{
    std::vector<std::string> args{"ffmpeg", "-hide_banner", "-nostdin", "-v", "error"};
    if (!decoder.empty())
        args.insert(args.end(), {"-c:a", decoder});
    args.insert(args.end(), {"-i", file, "-vn", "-ac", "1", "-ar", "8000", "-f", "u8", "-"});
    ProcessResult r = RunProcess(args);
    return r.exitCode == 0 ? static_cast<double>(r.out.size()) / 8000.0 : -1;
}

bool PlaysToEnd(const std::string& file)
{
    ProcessResult r = RunProcess(
        // As fast as it decodes: reaching the end is what counts, not the clock.
        {"mpv", "--no-config", "--vo=null", "--ao=null", "--ao-null-untimed", "--untimed",
         "--msg-level=all=no,cplayer=info", file});
    return r.exitCode == 0 && (r.out + r.err).find("(End of file)") != std::string::npos;
}

} // namespace mediatest
