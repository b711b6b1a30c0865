// Real media for tests, made by ffmpeg at test time into a private temporary
// folder (ffmpeg is always installed: scripts/setup puts it there).
//
//   TempDir dir;                                    // removed with its contents
//   std::string f = dir.path() + "/a.flv";
//   ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc=d=2", "-c:v", "flv", f}).ok());
//   double s = ProbeDurationSeconds(f);             // ffprobe's format duration
//
// RunFfmpeg adds "-hide_banner -loglevel error -nostdin -y" and runs ffmpeg
// with the argument vector itself, never through a shell.
#pragma once

#include "Process.h"

#include <string>
#include <vector>

namespace testsupport {

// A new folder of mode 0700 under $TMPDIR (else /tmp); its path.
std::string MakeTempDir();

// Removes a folder and everything in it; no error when it is missing.
void RemoveTree(const std::string& path);

class TempDir
{
public:
    TempDir() : m_path(MakeTempDir()) {}
    ~TempDir() { RemoveTree(m_path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

struct FfmpegResult : ProcessResult
{
    bool ok() const { return exitCode == 0; }
};

FfmpegResult RunFfmpeg(const std::vector<std::string>& args);

// Two seconds of ffmpeg's test picture (picture: "size=64x48:rate=10") and
// a 440 Hz tone of sampleRate on `channels`, encoded into path as the
// output options say.
FfmpegResult MakeToneClip(const std::string& path, const std::string& picture, int sampleRate,
                          int channels, const std::vector<std::string>& options);

// The container duration that ffprobe reports, in seconds; -1 when unknown.
double ProbeDurationSeconds(const std::string& file);

// Decodes the whole file with ffmpeg and returns the decoded duration of its
// first audio stream in seconds (from the decoded sample count); -1 on error.
double DecodedAudioSeconds(const std::string& file);

// The file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// The names in a folder, sorted: a test tells from them that nothing but
// the output is left.
std::vector<std::string> FolderNames(const std::string& dir);

} // namespace testsupport
