// The Information window with the real control and movie: what the movie
// holds after the window opens, where the window stands, how it closes.
#include "support/qt/EventLoop.h"
#include "support/qt/QtTestSupport.h"

#include "flv/facts/FlvDisagreements.h"
#include "flv/facts/FlvFacts.h"
#include "flv/facts/FlvInfo.h"
#include "flv/facts/FlvInfoFields.h"
#include "flv/facts/FlvInfoTexts.h"
#include "support/FfmpegFixture.h"
#include "support/ScopedEnv.h"
#include "windows/info/InfoDialog.h"

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <memory>

namespace {

// The variables as the movie holds them; each first-page field must show its
// variable's text too, with the unit where the movie adds one.
std::map<std::string, std::string> OpenAndRead(flv::FlvInfo& info, QWidget* owner = nullptr)
{
    InfoDialog dialog(owner);
    dialog.m_info = &info;
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    std::map<std::string, std::string> values;
    for (const flv::FlvInfoField& field : flv::InfoFields()) {
        const std::string name = field.variable;
        values[name] = dialog.flash().GetVariable(name);
        if (field.page != flv::InfoPage::Info)
            continue; // not a row of the first page
        QString shown = ItemText(dialog, QStringLiteral("field_") + QLatin1String(field.variable));
        shown.remove(QStringLiteral(" kbps"));
        EXPECT_EQ(shown.toStdString(), values[name]) << name;
    }
    return values;
}

TEST(InfoDialog, ShowsTheRecordOfARealFile)
{
    testsupport::TempDir dir;
    const std::string file = dir.File("clip & co.flv");
    ASSERT_TRUE(
        testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=3", "-f",
                                "lavfi", "-i", "sine=f=440:r=22050:d=3", "-c:v", "flv", "-c:a",
                                "libmp3lame", "-ac", "1", "-ar", "22050", file})
            .ok());
    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(file), 1);
    // The scan reads the size from the first picture; the player window
    // sets it again from what it decodes, and adds the metadata.
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    info.width = 320;
    info.height = 240;
    info.metaInfo = "duration = 3\nwidth = 320\n";

    std::map<std::string, std::string> shown = OpenAndRead(info);
    EXPECT_EQ(shown["flv_name"], file);
    EXPECT_EQ(shown["video_codec"], "Sorenson H.263");
    EXPECT_EQ(shown["video_dimension"], "320 x 240");
    EXPECT_EQ(shown["audio_codec"], "MP3");
    EXPECT_EQ(shown["audio_samplerate"], "22050");
    EXPECT_EQ(shown["audio_channels"], "Mono");
    EXPECT_EQ(shown["MetaInfo"], "duration = 3\nwidth = 320\n");
    EXPECT_EQ(shown["video_totalframes"], std::to_string(info.totalFrames));
    EXPECT_GE(info.totalFrames, 74);
    // Frames over the exact duration, the last tag's timestamp: within a
    // frame of the real 25 (the last video frame's 40 ms are not counted,
    // and an audio tag may come last).
    EXPECT_NEAR(std::stod(shown["video_framerate"]), 25.0, 0.5) << shown["video_framerate"];
    EXPECT_EQ(shown["video_framerate"].find('.'), shown["video_framerate"].size() - 3);
    // The last tag of a three-second clip stands just before or at 3 s.
    EXPECT_GE(info.durationMs, 2800);
    EXPECT_LE(info.durationMs, 3100);
    char expected[16];
    std::snprintf(expected, sizeof expected, "00:%02d.%03d", int(info.durationMs / 1000),
                  int(info.durationMs % 1000));
    EXPECT_EQ(shown["duration"], expected);
}

struct TextCase
{
    const char* what;
    std::function<void(flv::FlvInfo&)> fill;
    const char* variable;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.what;
}

class InfoDialogTexts : public testing::TestWithParam<TextCase>
{
};

TEST_P(InfoDialogTexts, ReachTheMovie)
{
    flv::FlvInfo info;
    info.path = "/videos/a.flv";
    GetParam().fill(info);
    const std::map<std::string, std::string> values = OpenAndRead(info);
    ASSERT_TRUE(values.count(GetParam().variable)) << "no field " << GetParam().variable;
    EXPECT_EQ(values.at(GetParam().variable), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, InfoDialogTexts,
    testing::Values(
        TextCase{"hours stay minutes", [](flv::FlvInfo& i) { i.durationMs = 3723004; }, "duration",
                 "62:03.004"},
        TextCase{"under a second", [](flv::FlvInfo& i) { i.durationMs = 999; }, "duration",
                 "00:00.999"},
        TextCase{"three digit minutes", [](flv::FlvInfo& i) { i.durationMs = 6000000; }, "duration",
                 "100:00.000"},
        TextCase{"kilobytes", [](flv::FlvInfo& i) { i.fileSize = 1536; }, "filesize", "1.5 KB"},
        TextCase{"ten megabytes", [](flv::FlvInfo& i) { i.fileSize = 10485760; }, "filesize",
                 "10240.0 KB"},
        TextCase{"empty", [](flv::FlvInfo& i) { i.fileSize = 0; }, "filesize", "0.0 KB"},
        TextCase{"frame rate", [](flv::FlvInfo& i) { i.frameRate100 = 2997; }, "video_framerate",
                 "29.97"},
        // A file with pictures whose rate or size is not known (one without
        // says "no video", below).
        TextCase{"no frame rate", [](flv::FlvInfo& i) { i.videoCodec = "Sorenson H.263"; },
                 "video_framerate", "0.00"},
        TextCase{"499 bit/s", [](flv::FlvInfo& i) { i.videoBitRate = 499; }, "video_bitrate", "0"},
        TextCase{"500 bit/s", [](flv::FlvInfo& i) { i.videoBitRate = 500; }, "video_bitrate", "1"},
        TextCase{"1499 bit/s", [](flv::FlvInfo& i) { i.audioBitRate = 1499; }, "audio_bitrate",
                 "1"},
        TextCase{"1500 bit/s", [](flv::FlvInfo& i) { i.audioBitRate = 1500; }, "audio_bitrate",
                 "2"},
        TextCase{"size not yet known", [](flv::FlvInfo& i) { i.videoCodec = "Sorenson H.263"; },
                 "video_dimension", "0 x 0"},
        TextCase{"no audio: codec", [](flv::FlvInfo&) {}, "audio_codec", ""},
        TextCase{"no audio: channels", [](flv::FlvInfo&) {}, "audio_channels", ""},
        TextCase{"no audio: rate", [](flv::FlvInfo&) {}, "audio_samplerate", "0"},
        TextCase{"stereo", [](flv::FlvInfo& i) { i.channels = 2; }, "audio_channels", "Stereo"},
        TextCase{"path as given", [](flv::FlvInfo&) {}, "flv_name", "/videos/a.flv"}),
    [](const testing::TestParamInfo<TextCase>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(InfoDialog, AFileOfSoundAloneSaysItHasNoVideo)
{
    testsupport::TempDir dir;
    const std::string file = dir.File("song.flv");
    ASSERT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i", "sine=f=440:r=22050:d=2", "-c:a",
                                        "libmp3lame", "-ar", "22050", file})
                    .ok());
    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(file), 1);
    std::map<std::string, std::string> shown = OpenAndRead(info);
    // Not a picture of 0 x 0 at 0.00 fps and 0 frames.
    EXPECT_EQ(shown["video_codec"], "no video");
    for (const char* empty :
         {"video_dimension", "video_framerate", "video_bitrate", "video_totalframes"})
        EXPECT_EQ(shown[empty], "") << empty;
    EXPECT_EQ(shown["audio_codec"], "MP3");
}

TEST(InfoDialog, StandsOnePixelRightOfItsOwner)
{
    QWidget owner;
    owner.setGeometry(100, 100, 330, 306);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const QRect frame = owner.frameGeometry();

    flv::FlvInfo info;
    InfoDialog dialog(&owner);
    dialog.m_info = &info;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.x(), frame.x() + frame.width() + 1);
    EXPECT_EQ(dialog.y(), frame.y());
    EXPECT_EQ(dialog.size(), QSize(280, 320));
}

TEST(InfoDialog, StaysOnTheScreenOfAnOwnerThatFillsIt)
{
    // A player in full screen leaves no room beside it: the window comes
    // over it, on the screen, where its owner keeps it above itself.
    QWidget owner;
    const QRect screen = owner.screen()->availableGeometry();
    owner.setGeometry(screen);
    owner.show();
    QTest::qWait(10);
    flv::FlvInfo info;
    InfoDialog dialog(&owner);
    dialog.m_info = &info;
    dialog.show();
    QTest::qWait(20);
    EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << dialog.x() << "," << dialog.y();
}

TEST(InfoDialog, TheCloseButtonClosesIt)
{
    flv::FlvInfo info;
    InfoDialog dialog;
    dialog.m_info = &info;
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(dialog.isVisible());
    ClickItem(dialog, QStringLiteral("CloseBut"));
    EXPECT_TRUE(finished.wait(1000) || finished.count() == 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(InfoDialog, OpensEmptyWithoutItsMovieAndEscCloses)
{
    testsupport::TempDir dir;
    MessageBoxCloser boxes;
    // No folder for the movie file: the movie never loads.
    testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.File("missing"));
    flv::FlvInfo info;
    InfoDialog dialog;
    dialog.m_info = &info;
    bool shown = false;
    ClosedOnceShown closer(dialog, [&] {
        shown = true;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(shown);
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("was not found")));
}

TEST(InfoDialog, Screenshots)
{
    testsupport::TempDir dir;
    const std::string file = dir.File("Holiday at the lake.flv");
    ASSERT_TRUE(
        testsupport::RunFfmpeg({"-f",   "lavfi", "-i",        "testsrc2=size=640x360:rate=25:d=20",
                                "-f",   "lavfi", "-i",        "sine=f=440:r=44100:d=20",
                                "-c:v", "flv",   "-b:v",      "800k",
                                "-g",   "25",    "-c:a",      "libmp3lame",
                                "-b:a", "128k",  "-flvflags", "add_keyframe_index",
                                file})
            .ok());
    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(file), 1);
    // What the player window adds from its movie's reports: the size and a
    // long metadata text (one line a keyframe), so the track has to scroll.
    info.width = 640;
    info.height = 360;
    info.metaInfo = "duration = 20\nwidth = 640\nheight = 360\nframerate = 25\n";
    for (int second = 0; second < 20; ++second)
        info.metaInfo +=
            "keyframes.times." + std::to_string(second) + " = " + std::to_string(second) + "\n";

    InfoDialog dialog;
    dialog.m_info = &info;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(WaitForMovieAtRest(dialog));
    QDir().mkpath(QStringLiteral(UZERAZ_SCREENSHOT_DIR));
    const QImage first = dialog.grab().toImage();
    EXPECT_TRUE(first.save(QStringLiteral(UZERAZ_SCREENSHOT_DIR "/info-page1.png")));
    ClickItem(dialog, QStringLiteral("ExtendInfoTab"));
    ASSERT_TRUE(WaitForMovieAtRest(dialog)); // the tabs' colour change is animated
    const QImage second = dialog.grab().toImage();
    EXPECT_TRUE(second.save(QStringLiteral(UZERAZ_SCREENSHOT_DIR "/info-page2.png")));
    EXPECT_NE(first, second);
}

TEST(InfoDialog, PicturePageDrawsThePlotOfTheFileWithItsDamage)
{
    testsupport::TempDir dir;
    const std::string clean = dir.File("clean.flv");
    ASSERT_TRUE(
        testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:d=20", "-f",
                                "lavfi", "-i", "sine=f=440:r=44100:d=20", "-c:v", "flv", "-b:v",
                                "400k", "-g", "25", "-c:a", "libmp3lame", clean})
            .ok());
    // A DataSize in the middle made far too large: the walk finds its way
    // on, the report says where.
    std::string bytes = testsupport::ReadFileBytes(clean);
    std::size_t at = 13;
    while (at + 11 < bytes.size() / 2) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        at += 11 + (p[1] << 16 | p[2] << 8 | p[3]) + 4;
    }
    bytes[at + 1] = 0x7F;
    const std::string file = dir.File("damaged.flv");
    std::ofstream(file, std::ios::binary) << bytes;
    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(file), 1);

    InfoDialog dialog;
    dialog.m_info = &info;
    ShowActive(dialog);
    ClickItem(dialog, QStringLiteral("PictureTab"));
    QObject* canvas = MovieItem(dialog, QStringLiteral("PlotCanvas"));
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(WaitFor([&] { return canvas->property("rowCount").toInt() > 0; }));
    // A row a second of the 20 s, and the damage marked once.
    EXPECT_NEAR(canvas->property("rowCount").toInt(), 20, 1);
    EXPECT_GE(canvas->property("markCount").toInt(), 1);
    EXPECT_EQ(ItemText(dialog, QStringLiteral("PlotReadout")),
              QStringLiteral("Point at the plot for the rates"));

    // The pointer over the middle of the 10th second reads it.
    auto* item = qobject_cast<QQuickItem*>(canvas);
    const double rows = canvas->property("rowCount").toInt();
    const QPoint middle =
        item->mapToScene(QPointF(item->width() * 10.5 / rows, item->height() / 2)).toPoint();
    // As the window system delivers a move without a button (QTest's moves
    // only put the cursor).
    QWidget* view = dialog.flash().widget();
    QMouseEvent move(QEvent::MouseMove, QPointF(middle), QPointF(view->mapToGlobal(middle)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);

    ASSERT_TRUE(WaitFor([&] {
        return ItemText(dialog, QStringLiteral("PlotReadout")).startsWith(QStringLiteral("00:10"));
    })) << ItemText(dialog, QStringLiteral("PlotReadout")).toStdString();
    const QString readout = ItemText(dialog, QStringLiteral("PlotReadout"));
    EXPECT_TRUE(readout.contains(QStringLiteral("video "))) << readout.toStdString();
    EXPECT_TRUE(readout.contains(QStringLiteral("kbit/s"))) << readout.toStdString();
    Settle(300); // the tabs' colour change
    QDir().mkpath(QStringLiteral(UZERAZ_SCREENSHOT_DIR));
    EXPECT_TRUE(
        dialog.grab().toImage().save(QStringLiteral(UZERAZ_SCREENSHOT_DIR "/info-page3.png")));
}

TEST(InfoDialog, ClosingWhileThePlotIsReadStopsTheWalk)
{
    testsupport::TempDir dir;
    const std::string file = dir.File("a.flv");
    ASSERT_TRUE(testsupport::RunFfmpeg(
                    {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:d=60", "-c:v", "flv", file})
                    .ok());
    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(file), 1);
    // Opened and closed at once, many times: the walk's end never reaches a
    // window that is gone.
    for (int i = 0; i < 20; ++i) {
        auto dialog = std::make_unique<InfoDialog>();
        dialog->m_info = &info;
        dialog->show();
        if (i % 2)
            QCoreApplication::processEvents();
        dialog.reset();
    }
    Settle(100);
}

} // namespace

namespace {

// The second page of a window opened on a record and its disagreements.
struct SecondPage
{
    QString block;
    bool blockVisible = false;
    double textTop = 0;
    double textBottom = 0;
    double blockBottom = 0;
    QString text;
};

SecondPage OpenSecondPage(flv::FlvInfo& info, const std::vector<std::string>& disagreements)
{
    InfoDialog dialog;
    dialog.m_info = &info;
    dialog.m_disagreements = disagreements;
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ClickItem(dialog, QStringLiteral("ExtendInfoTab"));
    SecondPage page;
    auto* block = qobject_cast<QQuickItem*>(MovieItem(dialog, QStringLiteral("DisagreementsText")));
    auto* field = qobject_cast<QQuickItem*>(MovieItem(dialog, QStringLiteral("ExtendTextField")));
    if (!block || !field) {
        ADD_FAILURE() << "the second page lacks its items";
        return page;
    }
    page.block = block->property("text").toString();
    page.blockVisible = block->isVisible();
    page.blockBottom = block->y() + block->height();
    page.textTop = field->y();
    page.textBottom = field->y() + field->height();
    page.text = field->property("text").toString();
    return page;
}

TEST(InfoDialog, TheSecondPageShowsACutFilesDisagreementsAboveTheMetadata)
{
    testsupport::TempDir dir;
    const std::string whole = dir.File("whole.flv");
    ASSERT_TRUE(testsupport::RunFfmpeg(
                    {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:d=4", "-c:v", "flv", whole})
                    .ok());
    const std::string bytes = testsupport::ReadFileBytes(whole);
    const std::string cut = dir.File("cut.flv");
    std::ofstream(cut, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    flv::FlvFacts facts;
    ASSERT_TRUE(flv::ReadFacts(cut, facts).accepted());
    const std::vector<std::string> lines = flv::DisagreementLines(facts);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("(the file is cut)"), std::string::npos) << lines[0];

    flv::FlvInfo info = facts.record;
    info.metaInfo = "duration = 4\n";
    const SecondPage page = OpenSecondPage(info, lines);
    QString expected;
    for (const std::string& line : lines)
        expected += (expected.isEmpty() ? "" : "\n") + QString::fromStdString(line);
    EXPECT_EQ(page.block, expected);
    EXPECT_TRUE(page.blockVisible);
    EXPECT_GT(page.textTop, page.blockBottom);   // the metadata below, not under it
    EXPECT_DOUBLE_EQ(page.textBottom, 42 + 268); // and ending where it always did
    EXPECT_EQ(page.text, QStringLiteral("duration = 4\n"));
}

TEST(InfoDialog, NothingStandsAboveTheMetadataWhenAllAgrees)
{
    flv::FlvInfo info;
    info.metaInfo = "duration = 4\n";
    const SecondPage page = OpenSecondPage(info, {});
    EXPECT_EQ(page.block, QString());
    EXPECT_FALSE(page.blockVisible);
    EXPECT_DOUBLE_EQ(page.textTop, 42);
    EXPECT_DOUBLE_EQ(page.textBottom, 42 + 268);
}

} // namespace

namespace {

// The second page's fact lines as the movie shows them: the text of each
// shown fact by its variable, and the headings shown.
struct FactLinesShown
{
    std::map<std::string, std::string> facts;
    std::vector<std::string> headings;
    int lineCount = 0;
};

FactLinesShown ShownFacts(InfoDialog& dialog)
{
    FactLinesShown shown;
    for (const flv::FlvInfoField& field : flv::InfoFields()) {
        if (field.page != flv::InfoPage::ExtendInfo || *field.label == '\0')
            continue;
        auto* item = qobject_cast<QQuickItem*>(
            MovieItem(dialog, QStringLiteral("fact_") + QLatin1String(field.variable)));
        if (!item) {
            ADD_FAILURE() << "no line for " << field.variable;
            continue;
        }
        if (item->parentItem() && item->parentItem()->isVisible())
            shown.facts[field.variable] = item->property("text").toString().toStdString();
    }
    for (const char* heading : {"Video", "Audio"}) {
        auto* item = qobject_cast<QQuickItem*>(
            MovieItem(dialog, QStringLiteral("factHeading_") + QLatin1String(heading)));
        if (item && item->parentItem() && item->parentItem()->isVisible())
            shown.headings.push_back(heading);
    }
    if (QObject* lines = MovieItem(dialog, QStringLiteral("FactLines")))
        shown.lineCount = lines->property("lineCount").toInt();
    return shown;
}

} // namespace

// How the tracks are coded, above the metadata on the second page: the facts
// the file tells, and no line for those it does not (MP3 has no profile).
TEST(InfoDialog, TheSecondPageShowsHowTheTracksAreCoded)
{
    testsupport::TempDir dir;
    const std::string film = dir.File("film.flv");
    ASSERT_TRUE(testsupport::RunFfmpeg(
                    {"-f",         "lavfi",   "-i",       "testsrc2=size=640x360:rate=25:d=4",
                     "-f",         "lavfi",   "-i",       "sine=f=440:r=44100:d=4",
                     "-c:v",       "libx264", "-pix_fmt", "yuv420p",
                     "-profile:v", "high",    "-level",   "4.0",
                     "-g",         "50",      "-c:a",     "libmp3lame",
                     "-q:a",       "2",       film})
                    .ok());
    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(film), 1);
    info.metaInfo = "duration = 4\nwidth = 640\nheight = 360\n";
    InfoDialog dialog;
    dialog.m_info = &info;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ClickItem(dialog, QStringLiteral("ExtendInfoTab"));
    ASSERT_TRUE(WaitForMovieAtRest(dialog));
    const FactLinesShown shown = ShownFacts(dialog);
    const std::map<std::string, std::string> expected = {
        {"video_profile", "High"},
        {"video_level", "4"},
        {"video_chroma", "4:2:0"},
        {"video_bitdepth", "8 bits"},
        {"video_aspect", "16:9"},
        {"video_keyframes", "2"},
        {"video_keyinterval", "2.000 s"},
        {"video_start", flv::FormatDuration(*info.videoStartMs)},
        {"video_bytes", flv::FormatFileSize(info.videoBytes)},
        {"audio_ratemode", "VBR"},
        {"audio_start", flv::FormatDuration(*info.audioStartMs)},
        {"audio_bytes", flv::FormatFileSize(info.audioBytes)},
    };
    EXPECT_EQ(shown.facts, expected);
    EXPECT_EQ(shown.headings, (std::vector<std::string>{"Video", "Audio"}));
    // Two headings, the facts and a blank line before the metadata.
    EXPECT_EQ(shown.lineCount, 2 + int(expected.size()) + 1);
    EXPECT_EQ(ItemText(dialog, QStringLiteral("ExtendTextField")),
              QStringLiteral("duration = 4\nwidth = 640\nheight = 360\n"));
    QDir().mkpath(QStringLiteral(UZERAZ_SCREENSHOT_DIR));
    EXPECT_TRUE(dialog.grab().toImage().save(
        QStringLiteral(UZERAZ_SCREENSHOT_DIR "/info-page2-facts.png")));

    // Sound alone: no Video heading, nothing of pictures.
    const std::string song = dir.File("song.flv");
    ASSERT_TRUE(
        testsupport::RunFfmpeg({"-f", "lavfi", "-i", "sine=f=440:r=22050:d=2", "-c:a", "aac", song})
            .ok());
    flv::FlvInfo sound;
    ASSERT_EQ(sound.Scan(song), 1);
    InfoDialog soundDialog;
    soundDialog.m_info = &sound;
    soundDialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&soundDialog));
    ClickItem(soundDialog, QStringLiteral("ExtendInfoTab"));
    const FactLinesShown alone = ShownFacts(soundDialog);
    EXPECT_EQ(alone.headings, (std::vector<std::string>{"Audio"}));
    EXPECT_EQ(alone.facts.count("audio_profile"), 1u);
    EXPECT_EQ(alone.facts.at("audio_profile"), "LC");
    for (const auto& [variable, text] : alone.facts)
        EXPECT_FALSE(variable.starts_with("video_")) << variable << ": " << text;
}
