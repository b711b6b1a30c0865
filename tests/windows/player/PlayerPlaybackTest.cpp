// The player window with real video playing: what needs a file open.
#include "PlayerWindow.h"

#include "host/MovieAnswer.h"
#include "res/CommandIds.h"
#include "support/FfmpegFixture.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using playertest::OpenAndWaitForPicture;
using playertest::Settle;
using playertest::ShowPlayer;
using playertest::WaitFor;

namespace {

class PlayerPlayback : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new testsupport::TempDir;
        s_mp3 = s_dir->File("mp3.flv");
        s_adpcm = s_dir->File("adpcm.flv");
        s_silent = s_dir->File("silent.flv");
        const std::vector<std::string> video = {"-f", "lavfi", "-i",
                                                "testsrc2=size=640x360:rate=25:duration=6"};
        const std::vector<std::string> tone = {"-f", "lavfi", "-i",
                                               "sine=frequency=440:sample_rate=22050:duration=6"};
        auto make = [&](const std::string& out, const std::vector<std::string>& audio) {
            std::vector<std::string> args = video;
            if (!audio.empty())
                args.insert(args.end(), tone.begin(), tone.end());
            args.insert(args.end(), {"-c:v", "flv"});
            args.insert(args.end(), audio.begin(), audio.end());
            args.insert(args.end(), {"-f", "flv", out});
            return testsupport::RunFfmpeg(args).ok();
        };
        s_ready = make(s_mp3, {"-c:a", "libmp3lame", "-ar", "22050"}) &&
                  make(s_adpcm, {"-c:a", "adpcm_swf", "-ar", "22050"}) && make(s_silent, {});
    }

    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << "ffmpeg could not make the clips";
        m_dialog = ShowPlayer();
        ASSERT_TRUE(m_dialog);
    }

    static testsupport::TempDir* s_dir;
    static std::string s_mp3, s_adpcm, s_silent;
    static bool s_ready;
    std::unique_ptr<PlayerDialog> m_dialog;
};

testsupport::TempDir* PlayerPlayback::s_dir = nullptr;
std::string PlayerPlayback::s_mp3, PlayerPlayback::s_adpcm, PlayerPlayback::s_silent;
bool PlayerPlayback::s_ready = false;

TEST_F(PlayerPlayback, FirstPictureSizesTheWindowAroundItsCentre)
{
    // In the middle of the screen, where the grown window still fits.
    m_dialog->move(m_dialog->screen()->availableGeometry().center() - m_dialog->rect().center());
    ASSERT_TRUE(WaitFor([&] { return m_dialog->geometry().x() == 235; }));
    const QRect before = m_dialog->geometry();
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_mp3));
    EXPECT_EQ(m_dialog->flvInfo().width, 640);
    EXPECT_EQ(m_dialog->flvInfo().height, 360);
    ASSERT_TRUE(WaitFor([&] { return m_dialog->size() == QSize(650, 426); }));
    EXPECT_EQ(m_dialog->geometry().center(), before.center());
    EXPECT_NE(m_dialog->flvInfo().metaInfo.find("width = 640\n"), std::string::npos)
        << m_dialog->flvInfo().metaInfo;
}

TEST_F(PlayerPlayback, ExtractMp3IsAvailableForMp3AudioOnly)
{
    const std::pair<std::string, bool> cases[] = {
        {s_mp3, false}, {s_adpcm, true}, {s_silent, true}};
    for (const auto& [file, disabled] : cases) {
        ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, file)) << file;
        EXPECT_EQ(m_dialog->IsCommandDisabled(res::kCmdExtractMp3), disabled) << file;
        EXPECT_FALSE(m_dialog->IsCommandDisabled(res::kCmdInformation)) << file;
        EXPECT_FALSE(m_dialog->IsCommandDisabled(res::kCmdPlayPause)) << file;
    }
}

TEST_F(PlayerPlayback, ExtractMp3FollowsTheFirstAudioTagsSoundFormat)
{
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_mp3));
    // SoundFormat in the high four bits: 2 and 14 (8 kHz) are MP3.
    const std::pair<std::uint8_t, bool> cases[] = {{0x2F, false}, {0xE6, false}, {0xAF, true},
                                                   {0x6E, true},  {0x0F, true},  {0x00, true}};
    for (const auto& [header, disabled] : cases) {
        CommandFacts facts;
        facts.playingState = ReadLeadingInt(m_dialog->flash().GetVariable("PlayingState"));
        facts.hasPath = true;
        facts.audioHeader = header;
        EXPECT_EQ(!NeedsMet(CommandNeeds::Mp3Audio, facts), disabled) << int(header);
    }
    EXPECT_FALSE(m_dialog->IsCommandDisabled(res::kCmdExtractMp3)); // its own MP3 track
}

TEST_F(PlayerPlayback, PlayPauseTogglesTheMovieState)
{
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_mp3));
    m_dialog->OnCommand(res::kCmdPlayPause);
    EXPECT_EQ(m_dialog->flash().GetVariable("PlayingState"), "2");
    m_dialog->OnCommand(res::kCmdPlayPause);
    EXPECT_EQ(m_dialog->flash().GetVariable("PlayingState"), "1");
}

TEST_F(PlayerPlayback, SpaceOnTheMoviePausesAndResumes)
{
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_mp3));
    m_dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    QWidget* movie = m_dialog->flash().widget();
    movie->setFocus();
    QTest::keyClick(movie, Qt::Key_Space);
    EXPECT_EQ(m_dialog->flash().GetVariable("PlayingState"), "2");
    QTest::keyClick(movie, Qt::Key_Space);
    EXPECT_EQ(m_dialog->flash().GetVariable("PlayingState"), "1");
}

TEST_F(PlayerPlayback, FullScreenTogglesAndEscapeRestores)
{
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_mp3));
    ASSERT_TRUE(WaitFor([&] { return m_dialog->size() == QSize(650, 426); }));
    const QRect windowed = m_dialog->geometry();
    m_dialog->OnFSCommand("FullScreen", "");
    EXPECT_EQ(m_dialog->flash().GetVariable("isFullScreen"), "1");
    const QRect screen = m_dialog->screen()->geometry();
    ASSERT_TRUE(WaitFor([&] { return m_dialog->geometry() == screen; }));
    EXPECT_EQ(m_dialog->flash().widget()->geometry(), QRect(QPoint(0, 0), screen.size()));

    m_dialog->OnCommand(res::kCmdEscape);
    EXPECT_EQ(m_dialog->flash().GetVariable("isFullScreen"), "0");
    EXPECT_TRUE(WaitFor([&] { return m_dialog->geometry() == windowed; }));
    Settle(200);
    EXPECT_TRUE(m_dialog->isVisible());
}

TEST_F(PlayerPlayback, ZoomInFullScreenRestoresFirst)
{
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_mp3));
    ASSERT_TRUE(WaitFor([&] { return m_dialog->size() == QSize(650, 426); }));
    const QPoint centre = m_dialog->geometry().center();
    m_dialog->OnCommand(res::kCmdFullScreen);
    ASSERT_TRUE(WaitFor([&] {
        return m_dialog->isFullScreen() && m_dialog->geometry() == m_dialog->screen()->geometry();
    }));
    // Alt+1: back to the windowed rectangle, then the half size around its centre.
    m_dialog->OnCommand(res::kCmdZoom50);
    EXPECT_EQ(m_dialog->flash().GetVariable("isFullScreen"), "0");
    ASSERT_TRUE(WaitFor([&] { return m_dialog->size() == QSize(330, 306); }));
    EXPECT_LE((m_dialog->geometry().center() - centre).manhattanLength(), 1);
    // 200 % (1290 x 786) is wider than the offscreen screen's 800 x 800: the
    // largest 16:9 picture that fits, 790 x 444, and the bars around it.
    m_dialog->OnCommand(res::kCmdZoom200);
    ASSERT_TRUE(WaitFor([&] { return m_dialog->size() == QSize(800, 510); }));
}

// Runs a command that may open a modal window; true when one opened, its
// parent then in `owner`. The window is closed again.
bool ModalOwner(PlayerDialog& dialog, unsigned command, QWidget*& owner)
{
    struct Seen
    {
        bool fired = false;
        bool modal = false;
        QWidget* owner = nullptr;
    };
    auto seen = std::make_shared<Seen>();
    QTimer::singleShot(300, [seen, &dialog] {
        seen->fired = true;
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen->modal = modal != &dialog;
            seen->owner = modal->parentWidget();
            modal->reject();
        }
    });
    dialog.OnCommand(command);
    WaitFor([&] { return seen->fired; }, 2000);
    owner = seen->owner;
    return seen->modal;
}

TEST_F(PlayerPlayback, ExtractMp3AsksWhereOnlyForMp3Audio)
{
    QWidget* owner = nullptr;
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_adpcm));
    EXPECT_FALSE(ModalOwner(*m_dialog, res::kCmdExtractMp3, owner));
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_mp3));
    EXPECT_TRUE(ModalOwner(*m_dialog, res::kCmdExtractMp3, owner));
}

TEST_F(PlayerPlayback, EveryDialogIsOwnedByThePlayerAlsoOnTopAndInFullScreen)
{
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_mp3));
    // Owned, so the window manager keeps it over the player: a box that
    // blocks the player must never hide under it.
    for (unsigned command : {res::kCmdInformation, res::kCmdAbout}) {
        QWidget* owner = nullptr;
        ASSERT_TRUE(ModalOwner(*m_dialog, command, owner));
        EXPECT_EQ(owner, m_dialog.get()) << command;
    }
    m_dialog->OnCommand(res::kCmdAlwaysOnTop);
    m_dialog->OnCommand(res::kCmdFullScreen);
    ASSERT_TRUE(WaitFor([&] { return m_dialog->geometry() == m_dialog->screen()->geometry(); }));
    for (unsigned command : {res::kCmdInformation, res::kCmdAbout}) {
        QWidget* owner = nullptr;
        ASSERT_TRUE(ModalOwner(*m_dialog, command, owner));
        EXPECT_EQ(owner, m_dialog.get()) << command;
    }
}

TEST_F(PlayerPlayback, InformationNeedsAFile)
{
    QWidget* owner = nullptr;
    EXPECT_FALSE(ModalOwner(*m_dialog, res::kCmdInformation, owner));
}

} // namespace

TEST_F(PlayerPlayback, ContextMenuInFullScreenShowsThePointerWhileItIsOpen)
{
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_mp3));
    ASSERT_TRUE(WaitFor([&] { return m_dialog->size() == QSize(650, 426); }));
    m_dialog->OnCommand(res::kCmdFullScreen);
    ASSERT_TRUE(WaitFor([&] { return m_dialog->isFullScreen(); }));
    QWidget* movie = m_dialog->flash().widget();
    const QPoint point(movie->width() / 2, movie->height() / 2);
    QTest::mouseMove(movie, point);
    // Left alone, the full-screen bars go after a few seconds and the pointer with them.
    auto pointerHidden = [&] { return movie->cursor().shape() == Qt::BlankCursor; };
    ASSERT_TRUE(WaitFor(pointerHidden, 10000));

    bool seen = false;
    bool hiddenWhileOpen = true;
    QTimer::singleShot(200, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            seen = true;
            hiddenWhileOpen = pointerHidden();
            menu->close();
        }
    });
    QTest::mouseClick(movie, Qt::RightButton, {}, point);
    ASSERT_TRUE(WaitFor([&] { return seen; }, 2000));
    EXPECT_FALSE(hiddenWhileOpen);
    EXPECT_TRUE(WaitFor(pointerHidden, 2000));
}
