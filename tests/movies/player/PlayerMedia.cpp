#include "PlayerMedia.h"

#include "support/FfmpegFixture.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

namespace playertest {

namespace {

using Args = std::vector<std::string>;

const std::map<std::string, Args>& Recipes()
{
    static const std::map<std::string, Args> recipes = {
        {"320x240",
         {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=3", "-f", "lavfi", "-i",
          "sine=frequency=440:duration=3:sample_rate=44100", "-c:v", "flv1", "-c:a", "libmp3lame"}},
        {"indexed",
         {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=3", "-f", "lavfi", "-i",
          "sine=frequency=440:duration=3:sample_rate=44100", "-c:v", "flv1", "-c:a", "libmp3lame",
          "-flvflags", "add_keyframe_index"}},
        {"640x360",
         {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=10", "-f", "lavfi", "-i",
          "sine=frequency=660:duration=10:sample_rate=44100", "-c:v", "libx264", "-preset",
          "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"}},
        // Frame 50 of the same pattern held for 10 s: a picture whose
        // colours stay where they are whenever it is looked at.
        {"still640x360",
         {"-f", "lavfi", "-i",
          "testsrc2=size=640x360:rate=25:duration=3,trim=start_frame=50:end_frame=51,"
          "loop=loop=249:size=1,setpts=N/25/TB",
          "-f", "lavfi", "-i", "sine=frequency=660:duration=10:sample_rate=44100", "-c:v",
          "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"}},
        {"long",
         {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=10:duration=20", "-f", "lavfi", "-i",
          "sine=frequency=440:duration=20:sample_rate=22050", "-c:v", "flv1", "-c:a",
          "libmp3lame"}},
        {"59.7s",
         {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=59.7", "-c:v", "flv1"}},
        {"321x241",
         {"-f", "lavfi", "-i", "testsrc=size=321x241:rate=10:duration=1", "-c:v", "flv1"}},
        {"audio",
         {"-f", "lavfi", "-i", "sine=frequency=440:duration=3:sample_rate=44100", "-c:a",
          "libmp3lame"}},
        {"silence",
         {"-f", "lavfi", "-i", "anullsrc=channel_layout=mono:sample_rate=44100", "-t", "3", "-c:a",
          "libmp3lame"}},
        // A tone on the left, nothing on the right.
        {"left",
         {"-f", "lavfi", "-i", "sine=frequency=440:duration=3:sample_rate=44100", "-f", "lavfi",
          "-i", "anullsrc=channel_layout=mono:sample_rate=44100", "-filter_complex",
          "[0:a][1:a]amerge=inputs=2", "-t", "3", "-c:a", "libmp3lame", "-joint_stereo", "0"}},
        // PAL 4:3 in 720x576 samples of 16:15: shown at 768x576.
        {"sar",
         {"-f", "lavfi", "-i", "testsrc2=size=720x576:rate=25:duration=2", "-vf", "setsar=16/15",
          "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"}},
        {"30s", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=30", "-c:v", "flv1"}},
        {"nometa",
         {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-f", "lavfi", "-i",
          "sine=frequency=440:duration=2:sample_rate=44100", "-c:v", "flv1", "-c:a", "libmp3lame",
          "-flvflags", "no_metadata"}},
    };
    return recipes;
}

// The folder lives as long as the test program and goes with it.
testsupport::TempDir& Folder()
{
    static testsupport::TempDir dir;
    return dir;
}

// flvmeta's YAML dump: top-level "name: value" lines; a name with nothing
// after the colon opens an object or a list.
std::vector<std::pair<std::string, std::string>> TopLevel(const std::string& path)
{
    auto r = testsupport::RunProcess({"flvmeta", "--dump", "--dump-format=yaml", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == ' ' || line[0] == '-' || line == "---" || line == "...")
            continue;
        auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = colon + 1 < line.size() ? line.substr(colon + 2) : "";
        out.emplace_back(line.substr(0, colon), value);
    }
    return out;
}

} // namespace

const std::string& Media(const std::string& name)
{
    static std::map<std::string, std::string> made;
    auto it = made.find(name);
    if (it != made.end())
        return it->second;
    Args args = Recipes().at(name);
    std::string file = Folder().File(name + ".flv");
    args.push_back(file);
    auto r = testsupport::RunFfmpeg(args);
    EXPECT_TRUE(r.ok()) << r.err;
    return made.emplace(name, file).first->second;
}

std::vector<std::pair<std::string, std::string>> ScalarMetadata(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& [name, value] : TopLevel(path))
        if (!value.empty())
            out.emplace_back(name, value);
    return out;
}

std::vector<std::string> CompoundMetadata(const std::string& path)
{
    std::vector<std::string> out;
    for (auto& [name, value] : TopLevel(path))
        if (value.empty())
            out.push_back(name);
    return out;
}

} // namespace playertest
