// Small parts of the runtime on their own: what a movie may play, the
// images the software renderer writes into, the subtitle files that go
// with a film, and the sound's levels.
#include "AudioLevels.h"
#include "FrameImage.h"
#include "LocalMoviePath.h"
#include "SubtitleFiles.h"
#include "TrimmedFileStream.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(LocalMoviePathTest, OnlyLocalFilesAreNamed)
{
    const QString cwd = QDir::currentPath();
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {"/tmp/a.flv", "/tmp/a.flv"},
        {"/tmp/a & b <c>.flv", "/tmp/a & b <c>.flv"},
        {"/tmp/x#y?z.flv", "/tmp/x#y?z.flv"},
        {"file:///tmp/a%20b.flv", "/tmp/a b.flv"},
        {"file://localhost/tmp/d.flv", std::nullopt},
        {"C:/videos/e.flv", cwd + "/C:/videos/e.flv"},
        {"FILE:///tmp/c.flv", "/tmp/c.flv"},
        {"clip.flv", cwd + "/clip.flv"},
        {"", std::nullopt},
        {"http://example.com/a.flv", std::nullopt},
        {"https://example.com/a.flv", std::nullopt},
        {"rtmp://example.com/live", std::nullopt},
        {"av://lavfi:testsrc", std::nullopt},
        {"file://server/share/a.flv", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
    };
    for (const auto& [argument, expected] : cases) {
        const auto path = flash::LocalMoviePath(argument);
        EXPECT_EQ(path.has_value(), expected.has_value()) << argument.toStdString();
        if (path && expected) {
            EXPECT_EQ(path->toStdString(), expected->toStdString());
        }
    }
}

TEST(AudioLevelsTest, EachChannelsPeakAndRmsInChannelOrder)
{
    const auto level = [](double peak, double rms) {
        return QVariant(QVariantMap{{"peak", peak}, {"rms", rms}});
    };
    const struct
    {
        const char* name;
        QVariantMap metadata;
        QVariantList levels;
    } cases[] = {
        {"Mono",
         {{"lavfi.astats.1.Peak_level", "-18.506691"}, {"lavfi.astats.1.RMS_level", "-21.5"}},
         {level(-18.506691, -21.5)}},
        {"StereoSilentRight",
         {{"lavfi.astats.2.Peak_level", "-inf"},
          {"lavfi.astats.1.RMS_level", "-3"},
          {"lavfi.astats.2.RMS_level", "-inf"},
          {"lavfi.astats.1.Peak_level", "0.000000"}},
         {level(0, -3), level(-100, -100)}},
        {"FlooredAtSilence",
         {{"lavfi.astats.1.Peak_level", "-140"}, {"lavfi.astats.1.RMS_level", "-150"}},
         {level(-100, -100)}},
        // A gap in the channels, or a level that is no number, ends the list.
        {"NoFirstChannel",
         {{"lavfi.astats.2.Peak_level", "-1"}, {"lavfi.astats.2.RMS_level", "-1"}},
         {}},
        {"HalfAChannel",
         {{"lavfi.astats.1.Peak_level", "-1"},
          {"lavfi.astats.1.RMS_level", "-2"},
          {"lavfi.astats.2.Peak_level", "-1"}},
         {level(-1, -2)}},
        {"NotANumber",
         {{"lavfi.astats.1.Peak_level", "nan"}, {"lavfi.astats.1.RMS_level", "-2"}},
         {}},
        {"Overall", {{"lavfi.astats.Overall.Peak_level", "-1"}}, {}},
        {"Nothing", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flash::ChannelLevels(c.metadata), c.levels) << c.name;
}

TEST(LocalMoviePathTest, FlvSignature)
{
    const std::vector<std::pair<QByteArray, bool>> cases = {
        {"FLV", true},  {QByteArray("FLV\x01\x05", 5), true}, {"FL", false},       {"", false},
        {"flv", false}, {QByteArray("\0FLV", 4), false},      {"RIFF....", false},
    };
    for (const auto& [head, expected] : cases)
        EXPECT_EQ(flash::LooksLikeFlv(head), expected) << head.toHex().toStdString();
}

TEST(FrameImageTest, LinesAreAlignedForTheRenderer)
{
    for (const QSize size : {QSize(1, 1), QSize(17, 3), QSize(320, 240), QSize(641, 361)}) {
        const QImage image = flash::NewFrameImage(size);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), size);
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.constBits()) % 64, 0u);
        EXPECT_EQ(image.bytesPerLine() % 64, 0);
        EXPECT_GE(image.bytesPerLine(), size.width() * 4);
    }
    EXPECT_TRUE(flash::NewFrameImage(QSize(0, 10)).isNull());
}

TEST(SubtitleFilesTest, NamesThatHoldTheFilmsGoWithItTheSameNameFirst)
{
    struct Case
    {
        const char* film;
        QStringList folder;
        QStringList chosen;
    };
    const Case cases[] = {
        {"clip.flv", {"clip.srt"}, {"clip.srt"}},
        // Every kind, any case; other kinds and other names stay out.
        {"Clip.flv",
         {"clip.en.vtt", "CLIP.ASS", "clip.ssa", "clip.txt", "clip.sub", "other.srt", "clip.flv"},
         {"CLIP.ASS", "clip.ssa", "clip.en.vtt"}},
        // The same name, then names that start with it, then the rest.
        {"clip.flv",
         {"my clip.srt", "clip.fr.srt", "clip.srt", "clip.de.srt"},
         {"clip.srt", "clip.de.srt", "clip.fr.srt", "my clip.srt"}},
        // A name that holds the film's is no film's name that holds it.
        {"clip 2.flv", {"clip.srt", "clip 2.srt"}, {"clip 2.srt"}},
        {".flv", {".srt"}, {}},
        {"film", {"film.srt", "film"}, {"film.srt"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flash::SubtitleFilesFor(c.film, c.folder), c.chosen) << c.film;
}

TEST(SubtitleFilesTest, EachKindIsReadByItsOwnDemuxer)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a.srt", "srt"},    {"a.SRT", "srt"}, {"a.ass", "ass"}, {"a.ssa", "ass"},
        {"a.vtt", "webvtt"}, {"a.flv", ""},    {"srt", ""},      {"a.en.srt", "srt"},
    };
    for (auto [name, format] : cases)
        EXPECT_EQ(flash::SubtitleFormatOf(name).toStdString(), format) << name;
}

} // namespace

// The view of a 100-byte file without bytes 40 to 59: where each position
// lies in the file and how many bytes from there run on in it.
TEST(TrimmedViewTest, PositionsSkipTheCutAndEndWhereTheFileEnds)
{
    struct Case
    {
        std::uint64_t fileSize, cutOffset, cutLength, at, offset, run;
    };
    const Case cases[] = {
        {100, 40, 20, 0, 0, 40},  {100, 40, 20, 39, 39, 1},  {100, 40, 20, 40, 60, 40},
        {100, 40, 20, 79, 99, 1}, {100, 40, 20, 80, 100, 0}, {100, 40, 20, 500, 100, 0},
        {100, 0, 13, 0, 13, 87},  {100, 90, 50, 89, 89, 1},  {100, 90, 50, 90, 100, 0},
        {100, 200, 5, 99, 99, 1}, {100, 40, 0, 40, 40, 60},
    };
    for (const Case& c : cases) {
        const flash::TrimmedView view(c.fileSize, {c.cutOffset, c.cutLength});
        std::uint64_t run = 7;
        EXPECT_EQ(view.FileOffset(c.at, run), c.offset)
            << c.cutOffset << "+" << c.cutLength << " @" << c.at;
        EXPECT_EQ(run, c.run) << c.cutOffset << "+" << c.cutLength << " @" << c.at;
    }
    EXPECT_EQ(flash::TrimmedView(100, {40, 20}).size(), 80u);
    EXPECT_EQ(flash::TrimmedView(100, {90, 50}).size(), 90u);
}
