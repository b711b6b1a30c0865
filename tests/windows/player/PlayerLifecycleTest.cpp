// The player window's life where it can go wrong: a movie that failed to
// load, a profile that is no regular file.
#include "PlayerWindow.h"

#include "res/CommandIds.h"
#include "support/FfmpegFixture.h"
#include "support/ScopedEnv.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using playertest::ShowPlayer;

namespace {

// Ends the test process if something blocks for good, rather than the run.
class Deadline
{
public:
    explicit Deadline(unsigned seconds) { alarm(seconds); }
    ~Deadline() { alarm(0); }
};

struct CloseWay
{
    const char* name;
    std::function<void(PlayerDialog&)> close;
};

const CloseWay kCloseWays[] = {
    {"Esc", [](PlayerDialog& d) { d.OnCommand(res::kCmdEscape); }},
    {"the window manager's close", [](PlayerDialog& d) { d.close(); }},
    {"the movie's close command", [](PlayerDialog& d) { d.OnFSCommand("CloseWindow", ""); }},
};

TEST(PlayerLifecycle, WindowWhoseMovieFailedClosesEveryWayAndKeepsTheSavedVolume)
{
    testsupport::TempDir dir;
    for (const CloseWay& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        playertest::Profile().setValue("Volume", 33);
        MessageBoxCloser boxes;
        std::unique_ptr<PlayerDialog> dialog;
        {
            // No folder for the movie file: the movie never loads.
            testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.File("missing"));
            dialog = ShowPlayer();
        }
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(WaitFor([&] { return boxes.texts.size() >= 2; }));
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("was not found")))
            << boxes.texts[0].toStdString();
        EXPECT_EQ(boxes.texts[1], QStringLiteral("no movie is loaded"));
        boxes.texts.clear();

        way.close(*dialog);
        EXPECT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
        Settle();
        // Closing asks the movie for nothing it could not answer, silently.
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
        EXPECT_EQ(playertest::Profile().value("Volume").toInt(), 33);
    }
}

TEST(PlayerLifecycle, ProfileThatIsAPipeLeavesTheDefaultsAndIsLeftAlone)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const fs::path folder = fs::path(config.toStdString()) / "Tavrin Digital";
    struct Odd
    {
        const char* name;
        fs::path path;
        std::function<void(const fs::path&)> make;
        bool directory;
    };
    const Odd odds[] = {
        {"a pipe as the profile", folder / "Tavrin ZAZ Uzeraz.conf",
         [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
        {"a pipe as the organisation's profile",
         fs::path(config.toStdString()) / "Tavrin Digital.conf",
         [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
        {"a folder as the profile", folder / "Tavrin ZAZ Uzeraz.conf",
         [](const fs::path& p) { fs::create_directory(p); }, true},
    };
    for (const Odd& odd : odds) {
        SCOPED_TRACE(odd.name);
        fs::remove_all(folder);
        fs::remove(fs::path(config.toStdString()) / "Tavrin Digital.conf");
        fs::create_directories(folder);
        odd.make(odd.path);
        // A profile read from a pipe would wait for a writer for ever.
        Deadline deadline(20);
        auto dialog = ShowPlayer();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(playertest::MovieVolume(*dialog), 70);
        dialog->OnCommand(res::kCmdVolumeDown);
        dialog->OnCommand(res::kCmdEscape);
        EXPECT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
        struct stat st
        {
        };
        ASSERT_EQ(lstat(odd.path.c_str(), &st), 0);
        EXPECT_EQ(S_ISDIR(st.st_mode), odd.directory);
        EXPECT_EQ(S_ISFIFO(st.st_mode), !odd.directory);
    }
    fs::remove_all(folder);
    fs::remove(fs::path(config.toStdString()) / "Tavrin Digital.conf");
}

} // namespace
