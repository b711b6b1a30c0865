// uzeraz-flv cut and join, run as a user runs them, on files ffmpeg makes:
// every packet compared with the source's by ffprobe's data hashes, every
// output decoded by ffmpeg and played to its end by mpv.
#include "flv/media/FlvTags.h"
#include "flv/media/MediaProbe.h"
#include "platform/flash/protocol/Amf0Bytes.h"
#include "support/FfmpegFixture.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testsupport::ProcessResult;
using testsupport::RunFfmpeg;
using testsupport::TempDir;
using tooltest::Tool;

namespace {

struct Packet
{
    std::string type; // "audio", "video"
    long ms = 0;
    std::string hash;
    bool operator==(const Packet&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Packet& p)
{
    return os << p.type << "@" << p.ms << ":" << p.hash;
}

// Every packet in file order: its type, presentation time and data hash.
std::vector<Packet> Packets(const std::string& file)
{
    ProcessResult r = testsupport::RunProcess(
        {"ffprobe", "-v", "error", "-show_data_hash", "CRC32", "-show_entries",
         "packet=codec_type,pts_time,data_hash", "-of", "csv=p=0", file});
    std::vector<Packet> out;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Packet p;
        std::string time;
        std::getline(fields, p.type, ',');
        std::getline(fields, time, ',');
        std::getline(fields, p.hash, ',');
        p.ms = std::lround(std::atof(time.c_str()) * 1000);
        out.push_back(p);
    }
    return out;
}

std::vector<Packet> OfType(const std::vector<Packet>& all, const std::string& type)
{
    std::vector<Packet> out;
    for (const Packet& p : all)
        if (p.type == type)
            out.push_back(p);
    return out;
}

// The source's packets of a type from startMs up to endMs, their times
// moved to start at 0.
std::vector<Packet> Span(const std::vector<Packet>& all, const std::string& type, long startMs,
                         long endMs)
{
    std::vector<Packet> out;
    for (Packet p : OfType(all, type))
        if (p.ms >= startMs && p.ms < endMs) {
            p.ms -= startMs;
            out.push_back(p);
        }
    return out;
}

void ExpectPlaysClean(const std::string& file)
{
    bool decoded = false;
    EXPECT_EQ(mediatest::DecodeErrors(file, decoded), "") << file;
    EXPECT_TRUE(decoded) << file;
    EXPECT_TRUE(mediatest::PlaysToEnd(file)) << file;
}

// 60 s, a key frame every 2 s, no B-frames.
std::string MakeSource(const TempDir& dir, const std::string& name, bool h264)
{
    const std::string path = dir.File(name);
    std::vector<std::string> args{"-f", "lavfi", "-i", "testsrc=d=60:s=160x120:r=25",
                                  "-f", "lavfi", "-i", "sine=d=60:sample_rate=44100"};
    if (h264)
        args.insert(args.end(), {"-c:v", "libx264", "-g", "50", "-bf", "0", "-c:a", "aac"});
    else
        args.insert(args.end(), {"-c:v", "flv", "-g", "50", "-c:a", "libmp3lame", "-ar", "44100"});
    args.push_back(path);
    EXPECT_TRUE(RunFfmpeg(args).ok());
    return path;
}

long FirstKeyAtOrBefore(const std::vector<Packet>& video, long ms)
{
    // The source's key frames are every 50th picture.
    long key = video.front().ms;
    for (std::size_t k = 0; k < video.size(); k += 50)
        if (video[k].ms <= ms)
            key = video[k].ms;
    return key;
}

struct CutCase
{
    const char* what;
    bool h264;
    std::vector<std::string> span;
    long fromMs, toMs; // toMs: -1 to the end
    bool earlier;      // the start moved back to a key frame
};

TEST(UzerazFlvEdit, CutKeepsEveryPacketOfTheSpanByteForByte)
{
    TempDir dir;
    const CutCase cases[] = {
        {"H.264 from a key frame", true, {"--from", "10.023", "--to", "20"}, 10023, 20000, false},
        {"H.264 between key frames",
         true,
         {"--from", "0:11", "--to", "00:00:21.5"},
         11000,
         21500,
         true},
        {"H.264 to the end", true, {"--from", "51"}, 51000, -1, true},
        {"H.263 and MP3", false, {"--from", "31", "--to", "40"}, 31000, 40000, true},
    };
    for (const CutCase& c : cases) {
        const std::string source = MakeSource(dir, c.h264 ? "h264.flv" : "h263.flv", c.h264);
        const std::vector<Packet> all = Packets(source);
        const std::vector<Packet> video = OfType(all, "video");
        const long start = FirstKeyAtOrBefore(video, c.fromMs);
        // The end: before the first picture at or after --to.
        long end = 1L << 40;
        for (const Packet& p : video)
            if (c.toMs >= 0 && p.ms >= c.toMs) {
                end = p.ms;
                break;
            }
        for (const char* ext : {"flv", "mkv", "mp4"}) {
            // MP4 carries no H.263: that refusal is remux's.
            if (!c.h264 && std::string(ext) == "mp4")
                continue;
            const std::string out = dir.File(std::string("cut.") + ext);
            std::vector<std::string> args{"cut", source, out};
            args.insert(args.end(), c.span.begin(), c.span.end());
            ProcessResult r = Tool(args);
            ASSERT_EQ(r.exitCode, 0) << c.what << ext << r.err;
            EXPECT_EQ(r.err.find("starts at the key frame") != std::string::npos, c.earlier)
                << c.what << r.err;
            const std::vector<Packet> cut = Packets(out);
            EXPECT_EQ(OfType(cut, "video"), Span(all, "video", start, end)) << c.what << ext;
            {
                const std::vector<Packet> audio = Span(all, "audio", start, end);
                const std::vector<Packet> cutAudio = OfType(cut, "audio");
                ASSERT_FALSE(cutAudio.empty()) << c.what << ext;
                ASSERT_EQ(cutAudio.size(), audio.size()) << c.what << ext;
                for (std::size_t k = 0; k < audio.size(); ++k)
                    EXPECT_EQ(cutAudio[k].hash, audio[k].hash) << c.what << ext << k;
            }
            ExpectPlaysClean(out);
        }
    }
}

TEST(UzerazFlvEdit, TheFlvCutHasItsOwnIndexAndIsSound)
{
    TempDir dir;
    const std::string source = MakeSource(dir, "a.flv", true);
    const std::string out = dir.File("cut.flv");
    ASSERT_EQ(Tool({"cut", source, out, "--from", "20.023", "--to", "30"}).exitCode, 0);
    ProcessResult check = Tool({"check", out});
    EXPECT_EQ(check.exitCode, 0) << check.out;
    ProcessResult info = Tool({"info", out});
    EXPECT_NE(info.out.find("\ndeclared.keyframes=5\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\ndeclared.duration=10"), std::string::npos) << info.out;
}

TEST(UzerazFlvEdit, CutRefusesWhatItCannotDo)
{
    TempDir dir;
    const std::string source = MakeSource(dir, "a.flv", true);
    // Video that no encoder here writes again.
    const std::string screen = dir.File("screen.flv");
    ASSERT_TRUE(
        RunFfmpeg({"-f", "lavfi", "-i", "testsrc=d=2:s=64x48:r=10", "-c:v", "flashsv", screen})
            .ok());
    struct Case
    {
        std::vector<std::string> args;
        int exit;
        const char* says;
    } cases[] = {
        {{"cut", source, dir.File("o.flv")}, 2, "--from"},
        {{"cut", source, dir.File("o.flv"), "--from", "1:75"}, 2, "not a time"},
        {{"cut", source, dir.File("o.flv"), "--from", "10", "--to", "5"}, 2, "after --from"},
        {{"cut", source, dir.File("o.flv"), "--from", "90"}, 1, "nothing to copy"},
        {{"cut", source, dir.File("o.avi"), "--from", "1"}, 1, ".flv, .mp4 or .mkv"},
        {{"cut", source, source, "--from", "1"}, 1, "output is the input"},
        {{"cut", dir.File("none.flv"), dir.File("o.flv"), "--from", "1"}, 3, "none.flv"},
        {{"cut", screen, dir.File("o.flv"), "--from", "1", "--exact"}, 1, "this video is Screen"},
        {{"cut", screen, dir.File("o.mkv"), "--from", "1", "--exact"}, 1, "H.264 or Sorenson"},
    };
    for (const Case& c : cases) {
        ProcessResult r = Tool(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_EQ(testsupport::FolderNames(dir.path()),
              (std::vector<std::string>{"a.flv", "screen.flv"}));
}

// A video packet as ffprobe reads it: presentation time, key flag, hash.
struct Picture
{
    long ms = 0;
    bool key = false;
    std::string hash;
};

// The video packets in presentation order.
std::vector<Picture> Pictures(const std::string& file)
{
    ProcessResult r = testsupport::RunProcess(
        {"ffprobe", "-v", "error", "-select_streams", "v", "-show_data_hash", "CRC32",
         "-show_entries", "packet=pts_time,flags,data_hash", "-of", "csv=p=0", file});
    std::vector<Picture> out;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string time, flags;
        Picture p;
        std::getline(fields, time, ',');
        std::getline(fields, flags, ',');
        std::getline(fields, p.hash, ',');
        p.ms = std::lround(std::atof(time.c_str()) * 1000);
        p.key = flags.find('K') != std::string::npos;
        out.push_back(p);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Picture& a, const Picture& b) { return a.ms < b.ms; });
    return out;
}

// Every decoded picture's luma, in presentation order, one string a picture.
std::vector<std::string> DecodedLuma(const std::string& file, std::size_t pictureBytes)
{
    ProcessResult r =
        testsupport::RunProcess({"ffmpeg", "-v", "error", "-i", file, "-map", "0:v", "-fps_mode",
                                 "passthrough", "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    std::vector<std::string> out;
    for (std::size_t at = 0; at + pictureBytes <= r.out.size(); at += pictureBytes)
        out.push_back(r.out.substr(at, pictureBytes));
    return out;
}

double Psnr(const std::string& a, const std::string& b)
{
    double sum = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const double d = static_cast<unsigned char>(a[k]) - static_cast<unsigned char>(b[k]);
        sum += d * d;
    }
    const double mse = sum / static_cast<double>(a.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

std::string MakeExactSource(const TempDir& dir, const std::string& name,
                            const std::vector<std::string>& video)
{
    std::vector<std::string> args{"-f", "lavfi", "-i", "testsrc=d=10:s=160x120:r=25",
                                  "-f", "lavfi", "-i", "sine=d=10:sample_rate=44100"};
    args.insert(args.end(), video.begin(), video.end());
    args.push_back(dir.File(name));
    EXPECT_TRUE(RunFfmpeg(args).ok()) << name;
    return dir.File(name);
}

TEST(UzerazFlvEdit, AnExactCutStartsAtTheTimeAskedForAndCopiesFromTheNextKeyFrame)
{
    TempDir dir;
    const std::string h264 = MakeExactSource(
        dir, "h264.flv", {"-c:v", "libx264", "-g", "50", "-bf", "0", "-c:a", "aac"});
    const std::string baseline =
        MakeExactSource(dir, "base.flv",
                        {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-profile:v", "baseline", "-g",
                         "50", "-c:a", "libmp3lame"});
    const std::string reordered = MakeExactSource(
        dir, "bframes.flv", {"-c:v", "libx264", "-g", "50", "-bf", "2", "-c:a", "aac"});
    const std::string h263 = MakeExactSource(
        dir, "h263.flv", {"-c:v", "flv", "-g", "50", "-c:a", "libmp3lame", "-ar", "44100"});
    struct Case
    {
        const char* what;
        std::string source;
        long fromPicture; // the picture shown at --from
        long afterMs;     // --from, that many ms after it
        const char* to;   // --to, or null
    } cases[] = {
        {"H.264 on a picture between key frames", h264, 62, 0, nullptr},
        {"H.264 between two pictures", h264, 137, 17, "8"},
        {"H.264 baseline just before a key frame", baseline, 99, 0, nullptr},
        {"H.264 with B-frames", reordered, 71, 0, nullptr},
        {"H.263 between key frames", h263, 176, 5, nullptr},
        {"H.264 after the last key frame", h264, 213, 0, "9.5"},
        {"H.264 on a key frame", h264, 150, 0, nullptr},
    };
    constexpr std::size_t kLuma = 160 * 120;
    for (const Case& c : cases) {
        const std::vector<Picture> source = Pictures(c.source);
        const std::vector<std::string> sourceLuma = DecodedLuma(c.source, kLuma);
        ASSERT_EQ(source.size(), 250u) << c.what;
        ASSERT_EQ(sourceLuma.size(), source.size()) << c.what;
        const long fromMs = source[c.fromPicture].ms + c.afterMs;
        std::size_t nextKey = c.fromPicture + 1;
        while (nextKey < source.size() && !source[nextKey].key)
            ++nextKey;
        // The end: before the first picture at or after --to.
        long endMs = 1L << 40;
        std::size_t end = source.size();
        if (c.to)
            for (end = 0; end < source.size(); ++end)
                if (source[end].ms >= std::atof(c.to) * 1000) {
                    endMs = source[end].ms;
                    break;
                }
        const bool onKey = source[c.fromPicture].key && c.afterMs == 0;
        const std::size_t encoded = onKey ? 0 : std::min(nextKey, end) - c.fromPicture;
        const std::size_t first = onKey ? c.fromPicture : nextKey;
        const bool mp4 = c.source != h263;
        for (const char* ext : {"flv", "mkv", "mp4"}) {
            if (!mp4 && std::string(ext) == "mp4")
                continue;
            const std::string what = std::string(c.what) + " ." + ext;
            const std::string out = dir.File(std::string("exact.") + ext);
            std::vector<std::string> args{"cut",     c.source, out,
                                          "--exact", "--from", std::to_string(fromMs / 1000.0)};
            if (c.to)
                args.insert(args.end(), {"--to", c.to});
            ProcessResult r = Tool(args);
            ASSERT_EQ(r.exitCode, 0) << what << r.err;
            EXPECT_NE(r.err.find(std::to_string(encoded) +
                                 (encoded == 1 ? " picture" : " pictures") + " encoded anew"),
                      std::string::npos)
                << what << r.err;
            const std::vector<Picture> cut = Pictures(out);
            ASSERT_FALSE(cut.empty()) << what;
            ASSERT_GE(cut.size(), encoded) << what;
            // The first picture: a key frame at the time asked for.
            EXPECT_TRUE(cut.front().key) << what;
            const long origin = cut.front().ms;
            // Reordered pictures decode before they show: the first is shown
            // a little after the copy's time 0, by its composition offset.
            if (c.source != reordered) {
                EXPECT_EQ(origin, 0) << what;
            }
            for (std::size_t k = 1; k < encoded; ++k)
                EXPECT_EQ(cut[k].ms - origin, source[c.fromPicture + k].ms - fromMs) << what << k;
            // From the next key frame on, every picture as it was.
            std::size_t copied = 0;
            for (std::size_t k = first; k < source.size() && source[k].ms < endMs; ++k, ++copied) {
                const std::size_t at = encoded + copied;
                ASSERT_LT(at, cut.size()) << what;
                EXPECT_EQ(cut[at].hash, source[k].hash) << what << k;
                EXPECT_EQ(cut[at].ms - origin, source[k].ms - fromMs) << what << k;
            }
            EXPECT_EQ(cut.size(), encoded + copied) << what;
            // Decoded: the pictures encoded anew close to the source's, the
            // copied ones the same.
            const std::vector<std::string> luma = DecodedLuma(out, kLuma);
            ASSERT_EQ(luma.size(), cut.size()) << what;
            for (std::size_t k = 0; k < luma.size() && k < encoded + 10; ++k) {
                const double psnr = Psnr(luma[k], sourceLuma[c.fromPicture + k]);
                if (k < encoded)
                    EXPECT_GT(psnr, 30) << what << " picture " << k;
                else
                    EXPECT_EQ(psnr, 99) << what << " picture " << k;
            }
            // Audio from the first packet at or after --from, whole.
            const std::vector<Packet> audio = Span(Packets(c.source), "audio", fromMs, endMs);
            const std::vector<Packet> cutAudio = OfType(Packets(out), "audio");
            ASSERT_EQ(cutAudio.size(), audio.size()) << what;
            for (std::size_t k = 0; k < audio.size(); ++k)
                EXPECT_EQ(cutAudio[k].hash, audio[k].hash) << what << k;
            if (std::string(ext) == "flv") {
                EXPECT_EQ(cutAudio.front().ms - origin, audio.front().ms) << what;
            }
            ExpectPlaysClean(out);
        }
    }
}

TEST(UzerazFlvEdit, CutAndJoinToMp4OrMkvRefuseAnOutputThatIsAnInput)
{
    TempDir dir;
    // An FLV under a name the remux writes, reached by its name, a symbolic
    // link and a hard link.
    const std::string source = MakeSource(dir, "a.flv", true);
    const std::string input = dir.File("film.mkv");
    std::filesystem::rename(source, input);
    std::filesystem::create_symlink(input, dir.File("soft.mkv"));
    std::filesystem::create_hard_link(input, dir.File("hard.mp4"));
    const std::string before = testsupport::ReadFileBytes(input);
    const std::vector<std::vector<std::string>> cases = {
        {"cut", input, input, "--from", "1"},
        {"cut", input, dir.File("soft.mkv"), "--from", "1"},
        {"cut", input, dir.File("hard.mp4"), "--from", "1", "--to", "5"},
        {"join", input, input, input},
        {"join", input, input, dir.File("hard.mp4")},
        {"join", input, input, dir.File("soft.mkv")},
    };
    for (const std::vector<std::string>& args : cases) {
        ProcessResult r = Tool(args);
        EXPECT_EQ(r.exitCode, 1) << args[2] << r.err;
        EXPECT_NE(r.err.find("output is the input"), std::string::npos) << r.err;
        EXPECT_EQ(testsupport::ReadFileBytes(input), before) << args[0] << " " << args[2];
    }
    EXPECT_EQ(testsupport::FolderNames(dir.path()),
              (std::vector<std::string>{"film.mkv", "hard.mp4", "soft.mkv"}));
}

// The source with onCuePoint tags where the points fall.
std::string WithCuePoints(const TempDir& dir, const std::string& source,
                          const std::vector<std::pair<double, std::string>>& points)
{
    using namespace amf0bytes;
    testsupport::FlvWriter w;
    std::size_t next = 0;
    for (const mediatest::FlvTag& t : mediatest::ReadFlvTags(source)) {
        while (next < points.size() && points[next].first * 1000 <= t.timestamp) {
            const std::string body = Str("onCuePoint") + Obj({{"name", Str(points[next].second)},
                                                              {"time", Num(points[next].first)},
                                                              {"type", Str("navigation")},
                                                              {"parameters", Obj({})}});
            w.Tag(18, static_cast<std::uint32_t>(points[next].first * 1000),
                  testsupport::FlvWriter::Bytes(body.begin(), body.end()));
            ++next;
        }
        w.Tag(t.type, t.timestamp, t.body);
    }
    const std::string path = dir.File("cues.flv");
    EXPECT_TRUE(w.WriteFile(path));
    return path;
}

TEST(UzerazFlvEdit, CuePointsBecomeChaptersAndMoveWithTheCut)
{
    TempDir dir;
    const std::string source =
        WithCuePoints(dir, MakeSource(dir, "a.flv", true),
                      {{5, "Opening"}, {25, "Middle"}, {41, "Late"}, {55, "Credits"}});
    // The whole file remuxed: its chapters as they are.
    ASSERT_EQ(Tool({"remux", source, dir.File("all.mkv")}).exitCode, 0);
    ProcessResult all = testsupport::RunProcess({"ffprobe", "-v", "error", "-show_entries",
                                                 "chapter=start_time:chapter_tags=title", "-of",
                                                 "csv=p=0", dir.File("all.mkv")});
    EXPECT_EQ(all.out, "5.000000,Opening\n25.000000,Middle\n41.000000,Late\n55.000000,Credits\n");
    // Cut from 20 s (the key frame at 20.023), to 50 s: two points remain.
    ASSERT_EQ(Tool({"cut", source, dir.File("cut.flv"), "--from", "20.023", "--to", "50"}).exitCode,
              0);
    ProcessResult info = Tool({"info", dir.File("cut.flv")});
    EXPECT_NE(info.out.find("\nchapters=2\nchapter.1=00:00:04.977 Middle\n"
                            "chapter.2=00:00:20.977 Late\n"),
              std::string::npos)
        << info.out;
    for (const char* ext : {"mkv", "mp4"}) {
        const std::string out = dir.File(std::string("cut.") + ext);
        ASSERT_EQ(Tool({"cut", source, out, "--from", "20.023", "--to", "50"}).exitCode, 0);
        ProcessResult chapters = testsupport::RunProcess({"ffprobe", "-v", "error", "-show_entries",
                                                          "chapter=start_time:chapter_tags=title",
                                                          "-of", "csv=p=0", out});
        // MP4's chapter track starts at 0 with an untitled chapter.
        EXPECT_EQ(chapters.out, std::string(ext) == "mp4"
                                    ? "0.000000,\n4.977000,Middle\n20.977000,Late\n"
                                    : "4.977000,Middle\n20.977000,Late\n")
            << ext;
        ExpectPlaysClean(out);
    }
}

TEST(UzerazFlvEdit, JoinedHalvesHoldEveryPacketWithTimesContinuing)
{
    TempDir dir;
    for (bool h264 : {true, false}) {
        const std::string source = MakeSource(dir, "a.flv", h264);
        // Halves at a key frame, so together they hold every packet once.
        ASSERT_EQ(Tool({"cut", source, dir.File("1.flv"), "--to", "30", "--from", "0"}).exitCode,
                  0);
        ASSERT_EQ(Tool({"cut", source, dir.File("2.flv"), "--from", "30.1"}).exitCode, 0);
        const std::vector<Packet> first = Packets(dir.File("1.flv"));
        const std::vector<Packet> second = Packets(dir.File("2.flv"));
        const std::vector<Packet> firstVideo = OfType(first, "video");
        // One frame after the first part's last picture.
        const long offset = firstVideo.back().ms + 40;
        for (const char* ext : {"flv", "mkv"}) {
            const std::string out = dir.File(std::string("joined.") + ext);
            ProcessResult r = Tool({"join", dir.File("1.flv"), dir.File("2.flv"), out});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            std::vector<Packet> expected = firstVideo;
            for (Packet p : OfType(second, "video")) {
                p.ms += offset;
                expected.push_back(p);
            }
            const std::vector<Packet> joined = Packets(out);
            EXPECT_EQ(OfType(joined, "video"), expected) << h264 << ext;
            EXPECT_EQ(OfType(joined, "audio").size(),
                      OfType(first, "audio").size() + OfType(second, "audio").size());
            ExpectPlaysClean(out);
        }
    }
}

TEST(UzerazFlvEdit, PartsThatDifferAreRefusedNamingThePartAndNothingIsWritten)
{
    TempDir dir;
    auto make = [&](const std::string& name, std::vector<std::string> args) {
        std::vector<std::string> all{"-f", "lavfi", "-i", "testsrc=d=2:s=160x120:r=25",
                                     "-f", "lavfi", "-i", "sine=d=2"};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back(dir.File(name));
        EXPECT_TRUE(RunFfmpeg(all).ok());
        return dir.File(name);
    };
    const std::string base = make("base.flv", {"-c:v", "libx264", "-c:a", "aac"});
    struct Case
    {
        std::string part;
        const char* says;
    } cases[] = {
        {make("big.flv", {"-c:v", "libx264", "-s", "320x240", "-c:a", "aac"}),
         "picture 320x240, the first 160x120"},
        {make("h263.flv", {"-c:v", "flv", "-c:a", "aac"}), "video Sorenson H.263"},
        {make("mp3.flv", {"-c:v", "libx264", "-c:a", "libmp3lame"}), "audio MP3"},
        {make("mute.flv", {"-c:v", "libx264", "-an"}), "it has no audio"},
        {make("rate.flv", {"-c:v", "libx264", "-c:a", "aac", "-ar", "22050"}), "configuration"},
    };
    for (const Case& c : cases)
        for (const char* ext : {"flv", "mp4"}) {
            const std::string out = dir.File(std::string("out.") + ext);
            ProcessResult r = Tool({"join", base, base, c.part, out});
            EXPECT_EQ(r.exitCode, 1) << c.part;
            EXPECT_NE(r.err.find("part 3 (" + c.part + "): "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            EXPECT_EQ(access(out.c_str(), F_OK), -1) << out;
        }
    ProcessResult usage = Tool({"join", base, dir.File("out.flv")});
    EXPECT_EQ(usage.exitCode, 2);
}

} // namespace

namespace {

// A tree of small FLV files in subfolders, beside files that are not FLV
// (a text, an .flv that is no FLV, a FIFO and a dangling link by FLV names)
// and an FLV under another name.
struct Tree
{
    explicit Tree(const TempDir& dir, int copies) : root(dir.File("archive"))
    {
        const std::string clip = dir.File("clip.flv");
        EXPECT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc=d=1:s=64x48:r=10", "-f", "lavfi", "-i",
                               "sine=d=1", "-c:v", "libx264", "-c:a", "aac", clip})
                        .ok());
        const std::string h263 = dir.File("h263.flv");
        EXPECT_TRUE(
            RunFfmpeg({"-f", "lavfi", "-i", "testsrc=d=1:s=64x48:r=10", "-c:v", "flv", h263}).ok());
        std::filesystem::create_directories(root + "/b/deep");
        for (int k = 0; k < copies; ++k) {
            const std::string name = (k % 3 == 0   ? "/"
                                      : k % 3 == 1 ? "/b/"
                                                   : "/b/deep/") +
                                     std::string("clip") + std::to_string(k) + ".flv";
            std::filesystem::copy_file(clip, root + name);
            flvs.push_back(name);
        }
        std::filesystem::copy_file(h263, root + "/b/old.flv");
        std::filesystem::copy_file(clip, root + "/b/noname.bin");
        std::ofstream(root + "/notes.txt") << "not a video\n";
        std::ofstream(root + "/b/broken.flv") << "not a video either\n";
        EXPECT_EQ(mkfifo((root + "/b/pipe.flv").c_str(), 0644), 0);
        EXPECT_EQ(symlink("nowhere", (root + "/gone.flv").c_str()), 0);
    }
    std::string root;
    std::vector<std::string> flvs;
};

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(UzerazFlvEdit, RemuxOfATreeConvertsEachFlvOnceAndKeepsWhatIsDone)
{
    TempDir dir;
    Tree tree(dir, 6);
    const std::string out = dir.File("mp4");
    ProcessResult first = Tool({"remux", "-r", "-j", "3", tree.root, out});
    EXPECT_EQ(first.exitCode, 1) << first.out << first.err; // broken.flv failed
    EXPECT_EQ(Count(first.out, ": done -> "), 8u) << first.out;
    EXPECT_NE(first.out.find(tree.root + "/b/broken.flv: failed: "), std::string::npos);
    EXPECT_NE(first.out.find(tree.root + "/b/pipe.flv: failed: not a regular file (a FIFO)\n"),
              std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find(tree.root + "/gone.flv: failed: cannot open: "), std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find("\n8 done, 0 kept, 3 failed\n"), std::string::npos) << first.out;
    EXPECT_EQ(first.err, "");
    for (const std::string& name : tree.flvs) {
        const std::string copy = out + name.substr(0, name.size() - 4) + ".mp4";
        ExpectPlaysClean(copy);
    }
    // H.263 goes to Matroska; the FLV named otherwise is found by its signature.
    ExpectPlaysClean(out + "/b/old.mkv");
    ExpectPlaysClean(out + "/b/noname.mp4");
    EXPECT_FALSE(std::filesystem::exists(out + "/notes.txt"));
    // A second run touches nothing.
    const auto before = std::filesystem::last_write_time(out + "/b/old.mkv");
    ProcessResult second = Tool({"remux", "-r", "--jsonl", tree.root, out});
    EXPECT_EQ(Count(second.out, "\"status\": \"kept\""), 8u) << second.out;
    EXPECT_EQ(Count(second.out, "\"status\": \"failed\""), 3u) << second.out;
    EXPECT_NE(second.err.find("0 done, 8 kept, 3 failed"), std::string::npos) << second.err;
    EXPECT_EQ(std::filesystem::last_write_time(out + "/b/old.mkv"), before);
    // --to chooses the container; a source newer than its copy is copied again.
    ProcessResult mkv = Tool({"remux", "-r", "--to", "mkv", tree.root, dir.File("mkv")});
    EXPECT_EQ(Count(mkv.out, ": done -> "), 8u) << mkv.out;
    ExpectPlaysClean(dir.File("mkv") + "/clip0.mkv");
    std::filesystem::last_write_time(tree.root + "/clip0.flv",
                                     std::filesystem::file_time_type::clock::now() +
                                         std::chrono::hours(1));
    ProcessResult again = Tool({"remux", "-r", tree.root, out});
    EXPECT_NE(again.out.find("/clip0.flv: done -> "), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("\n1 done, 7 kept, 3 failed\n"), std::string::npos) << again.out;
    EXPECT_EQ(Tool({"remux", "-r", tree.root}).exitCode, 2);
    EXPECT_EQ(Tool({"remux", "-r", "--to", "avi", tree.root, out}).exitCode, 2);
}

// The copies a run has put in place so far (each appears whole, at once).
std::size_t CopiesIn(const std::string& dir)
{
    std::size_t n = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        n += it->is_regular_file(error) && it->path().filename().string()[0] != '.';
    return n;
}

TEST(UzerazFlvEdit, ARemuxOfATreeKilledHalfWayGoesOnWhereItStopped)
{
    TempDir dir;
    Tree tree(dir, 60);
    const std::string out = dir.File("mp4");
    const std::string log = dir.File("log");
    // Killed once some copies are in place, three times, at other points.
    for (std::size_t after : {2u, 9u, 20u}) {
        const std::vector<std::string> argv{UZERAZ_FLV_TOOL, "remux", "-r", "-j", "2",
                                            tree.root,       out};
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // Waits for the copies, or for the end of the run.
        while (CopiesIn(out) < after && waitpid(pid, &status, WNOHANG) == 0)
            std::this_thread::yield();
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    // Nothing half-written was left: every copy there plays to its end.
    std::size_t there = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(out))
        if (e.is_regular_file()) {
            ++there;
            EXPECT_EQ(e.path().filename().string()[0] != '.', true) << e.path();
            bool decoded = false;
            EXPECT_EQ(mediatest::DecodeErrors(e.path().string(), decoded), "") << e.path();
            EXPECT_TRUE(decoded) << e.path();
        }
    EXPECT_GT(there, 2u);
    EXPECT_LT(there, 62u); // the kills came before the end
    ProcessResult rest = Tool({"remux", "-r", tree.root, out});
    EXPECT_NE(rest.out.find("\n" + std::to_string(62 - there) + " done, " + std::to_string(there) +
                            " kept, 3 failed\n"),
              std::string::npos)
        << rest.out;
}

} // namespace
