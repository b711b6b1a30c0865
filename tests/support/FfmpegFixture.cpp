#include "FfmpegFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

std::string MakeTempDir()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/uzeraz-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

void RemoveTree(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

FfmpegResult RunFfmpeg(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    argv.insert(argv.end(), args.begin(), args.end());
    FfmpegResult r;
    static_cast<ProcessResult&>(r) = RunProcess(argv);
    return r;
}

FfmpegResult MakeToneClip(const std::string& path, const std::string& picture, int sampleRate,
                          int channels, const std::vector<std::string>& options)
{
    std::vector<std::string> args{
        "-f",  "lavfi",
        "-i",  "testsrc=" + picture + ":duration=2",
        "-f",  "lavfi",
        "-i",  "sine=frequency=440:duration=2:sample_rate=" + std::to_string(sampleRate),
        "-ac", std::to_string(channels)};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(path);
    return RunFfmpeg(args);
}

double ProbeDurationSeconds(const std::string& file)
{
    ProcessResult r = RunProcess({"ffprobe", "-v", "error", "-show_entries", "format=duration",
                                  "-of", "default=noprint_wrappers=1:nokey=1", file});
    if (r.exitCode != 0)
        return -1;
    char* end = nullptr;
    double d = std::strtod(r.out.c_str(), &end);
    return end == r.out.c_str() ? -1 : d;
}

double DecodedAudioSeconds(const std::string& file)
{
    // Raw 8 kHz mono samples on stdout: their count is the decoded duration,
    // whatever the container claims.
    ProcessResult r = RunProcess({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-i",
                                  file, "-vn", "-ac", "1", "-ar", "8000", "-f", "u8", "-"});
    if (r.exitCode != 0)
        return -1;
    return static_cast<double>(r.out.size()) / 8000.0;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderNames(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
