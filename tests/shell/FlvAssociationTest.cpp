#include "FlvAssociation.h"

#include "ExecLine.h"
#include "ProgramPath.h"
#include "TextFile.h"

#include "support/FfmpegFixture.h"
#include "support/Process.h"

#include <QDirIterator>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::RunProcess;

constexpr const char* kProgram = "/opt/Tavrin ZAZ/uzeraz";

// A home of its own for every test, the system's MIME database below it
// unless a test brings its own.
class FlvAssociationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_temp.path().empty());
        m_home = m_temp.File("home");
        m_data = m_temp.File("home/data");
        m_config = m_temp.File("home/config");
        ASSERT_TRUE(shell::MakeDirectories(m_home));
        setenv("HOME", m_home.c_str(), 1);
        setenv("XDG_DATA_HOME", m_data.c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
        setenv("XDG_DATA_DIRS", "/usr/share", 1);
        setenv("XDG_CONFIG_DIRS", m_temp.File("etc-xdg").c_str(), 1);
        // xdg-mime then reads the lists itself instead of asking a desktop.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX"})
            unsetenv(name);

        m_icons = m_temp.File("icons");
        ASSERT_TRUE(shell::MakeDirectories(m_icons));
        for (const int size : {16, 32}) {
            QImage image(size, size, QImage::Format_ARGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(QString::fromStdString(m_icons) +
                                   QStringLiteral("/uzeraz-%1.png").arg(size)));
        }
        ASSERT_TRUE(shell::ReplaceFile(m_icons + "/uzeraz.svg", kSvg));
    }

    AssociationOptions Options(const std::string& program = kProgram) const
    {
        return {program, QString::fromStdString(m_icons)};
    }
    std::string EntryPath() const { return m_data + "/applications/TavrinZAZUzeraz.desktop"; }
    std::string ListPath() const { return m_config + "/mimeapps.list"; }

    // Every file under the home with its bytes and mode, links as their targets.
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> files;
        QDirIterator it(QString::fromStdString(m_home),
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const std::string path = it.next().toStdString();
            struct stat st = {};
            lstat(path.c_str(), &st);
            std::string what = std::to_string(st.st_mode);
            if (S_ISLNK(st.st_mode))
                what += " -> " + shell::FollowLinks(path);
            else if (S_ISREG(st.st_mode))
                what += " " + shell::ReadTextFile(path).value_or("?");
            files[path.substr(m_home.size())] = what;
        }
        return files;
    }

    std::string ExecOf(const std::string& entry) const
    {
        const auto at = entry.find("\nExec=");
        if (at == std::string::npos)
            return {};
        const auto end = entry.find('\n', at + 1);
        return entry.substr(at + 6, end - at - 6);
    }

    static constexpr const char* kSvg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\"><circle cx=\"4\" "
        "cy=\"4\" r=\"3\"/></svg>\n";

    testsupport::TempDir m_temp;
    std::string m_home, m_data, m_config, m_icons;
};

TEST_F(FlvAssociationTest, RegistersOnAnEmptyHome)
{
    ASSERT_TRUE(RegisterFlvAssociation(true, Options()));

    EXPECT_EQ(shell::ReadTextFile(EntryPath()), "[Desktop Entry]\n"
                                                "Type=Application\n"
                                                "Name=Tavrin ZAZ Uzeraz\n"
                                                "Exec=\"/opt/Tavrin ZAZ/uzeraz\" %f\n"
                                                "Icon=TavrinZAZUzeraz\n"
                                                "Terminal=false\n"
                                                "MimeType=video/x-flv;\n"
                                                "Categories=AudioVideo;Video;Player;\n"
                                                "StartupWMClass=uzeraz\n");
    EXPECT_EQ(shell::ReadTextFile(ListPath()),
              "[Default Applications]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n\n"
              "[Added Associations]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n");

    const auto validate = RunProcess({"desktop-file-validate", EntryPath()});
    EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
    EXPECT_EQ(validate.out + validate.err, "");
    const auto query = RunProcess({"xdg-mime", "query", "default", "video/x-flv"});
    EXPECT_EQ(query.exitCode, 0) << query.err;
    EXPECT_EQ(query.out, "TavrinZAZUzeraz.desktop\n");

    // The icons that the source has, nothing else; the system knew *.flv.
    const std::string theme = m_data + "/icons/hicolor/";
    EXPECT_TRUE(QImage(QString::fromStdString(theme + "16x16/apps/TavrinZAZUzeraz.png")).width() ==
                16);
    EXPECT_TRUE(QImage(QString::fromStdString(theme + "32x32/apps/TavrinZAZUzeraz.png")).width() ==
                32);
    EXPECT_EQ(shell::ReadTextFile(theme + "scalable/apps/TavrinZAZUzeraz.svg"), kSvg);
    EXPECT_FALSE(shell::ReadTextFile(theme + "48x48/apps/TavrinZAZUzeraz.png"));
    EXPECT_FALSE(shell::ReadTextFile(m_data + "/mime/packages/TavrinZAZUzeraz-flv.xml"));

    // The desktop's cache of types to programs knows the entry, and forgets it
    // again on removal.
    if (RunProcess({"sh", "-c", "command -v update-desktop-database"}).exitCode == 0) {
        const std::string cache = m_data + "/applications/mimeinfo.cache";
        EXPECT_NE(shell::ReadTextFile(cache).value_or("").find(
                      "\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n"),
                  std::string::npos);
        UnregisterFlvAssociation();
        EXPECT_EQ(shell::ReadTextFile(cache).value_or("").find("TavrinZAZUzeraz"),
                  std::string::npos);
    }
}

TEST_F(FlvAssociationTest, RegisteringTwiceGivesTheSameFiles)
{
    ASSERT_TRUE(RegisterFlvAssociation(true, Options()));
    const auto once = Snapshot();
    RegisterDefaultPlayer(Options());
    EXPECT_EQ(Snapshot(), once);
    SetAsDefaultPlayer(Options());
    EXPECT_EQ(Snapshot(), once);
}

TEST_F(FlvAssociationTest, ExecGivesBackTheProgramPath)
{
    const std::string paths[] = {
        "/opt/with blanks/uzeraz",
        "/opt/\"double\" 'single'/uzeraz",
        "/opt/$HOME/${PATH}/uzeraz",
        "/opt/`uname`/uzeraz",
        "/opt/back\\slash\\\\/uzeraz",
        "/opt/100% %f %%/uzeraz",
        "/opt/\xc3\xa9t\xc3\xa9/\xe8\xa7\x86\xe9\xa2\x91/uzeraz",
        "/opt/;&|<>*?#()~/uzeraz",
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(RegisterFlvAssociation(true, Options(path)));
        const auto entry = shell::ReadTextFile(EntryPath());
        ASSERT_TRUE(entry);
        EXPECT_EQ(shell::ParseExecValue(ExecOf(*entry)), (std::vector<std::string>{path, "%f"}));
        const auto validate = RunProcess({"desktop-file-validate", EntryPath()});
        EXPECT_EQ(validate.exitCode, 0) << validate.out << validate.err;
    }
}

// GLib's launcher, a reader we did not write, starts the real program at an
// awkward path with the file. ('%' is left out: GLib looks for the program
// before it reads "%%" as "%", so it refuses such an entry.)
TEST_F(FlvAssociationTest, TheDesktopLaunchesTheProgramWithTheFile)
{
    if (RunProcess({"sh", "-c", "command -v gio"}).exitCode != 0)
        GTEST_SKIP() << "gio is not installed";
    const std::string folder = m_temp.File("bin/a \"b\" $c `d` \\e \xc3\xa9 'f' ;&|<>*?#()");
    ASSERT_TRUE(shell::MakeDirectories(folder));
    const std::string program = folder + "/player";
    const std::string seen = m_temp.File("seen");
    ASSERT_TRUE(shell::ReplaceFile(program,
                                   "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"" + seen + "\"\n"));
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    ASSERT_TRUE(RegisterFlvAssociation(true, Options(program)));

    const std::string movie = m_temp.File("my movie $1.flv");
    ASSERT_TRUE(shell::ReplaceFile(movie, "FLV\x01"));
    const auto launch = RunProcess({"gio", "launch", EntryPath(), movie});
    ASSERT_EQ(launch.exitCode, 0) << launch.err;
    std::optional<std::string> written;
    for (int i = 0; i < 200 && !(written = shell::ReadTextFile(seen)); ++i)
        usleep(20000);
    EXPECT_EQ(written, program + "\n" + movie + "\n");
}

TEST_F(FlvAssociationTest, RefusesAPathThatAnEntryCannotHold)
{
    for (const std::string path :
         {"/opt/a=b/uzeraz", "/opt/line\nbreak/uzeraz", "relative/uzeraz"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(RegisterFlvAssociation(true, Options(path)));
        RegisterDefaultPlayer(Options(path));
        EXPECT_TRUE(Snapshot().empty());
    }
}

TEST_F(FlvAssociationTest, TakesTheDefaultFromAnotherProgramAndGivesBackOnlyOurs)
{
    const std::string before = "# kept\n[Default Applications]\nvideo/x-flv=vlc.desktop;\n"
                               "video/mp4=mpv.desktop;\n\n[Added Associations]\n"
                               "video/x-flv=vlc.desktop;\naudio/mpeg=mpv.desktop;\n";
    ASSERT_TRUE(shell::ReplaceFile(ListPath(), before));
    ASSERT_TRUE(RegisterFlvAssociation(true, Options()));
    EXPECT_EQ(shell::ReadTextFile(ListPath()),
              "# kept\n[Default Applications]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n"
              "video/mp4=mpv.desktop;\n\n[Added Associations]\n"
              "video/x-flv=TavrinZAZUzeraz.desktop;vlc.desktop;\naudio/mpeg=mpv.desktop;\n");

    UnregisterFlvAssociation();
    EXPECT_FALSE(shell::ReadTextFile(EntryPath()));
    EXPECT_EQ(shell::ReadTextFile(ListPath()),
              "# kept\n[Default Applications]\nvideo/mp4=mpv.desktop;\n\n[Added Associations]\n"
              "video/x-flv=vlc.desktop;\naudio/mpeg=mpv.desktop;\n");
    // The icon stays, as the theme may still be showing it.
    EXPECT_TRUE(shell::ReadTextFile(m_data + "/icons/hicolor/scalable/apps/TavrinZAZUzeraz.svg"));
}

TEST_F(FlvAssociationTest, RemovalClearsOnlyADefaultThatStillNamesUs)
{
    const struct
    {
        const char* name;
        std::string defaultLine;
        std::string after;
    } cases[] = {
        {"another program set after us", "video/x-flv=mpv.desktop;\n",
         "[Default Applications]\nvideo/x-flv=mpv.desktop;\n\n[Added Associations]\n"},
        {"ours in other letter case", "video/x-flv=tavrinzazuzeraz.DESKTOP;\n",
         "[Default Applications]\n\n[Added Associations]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RegisterFlvAssociation(true, Options()));
        ASSERT_TRUE(shell::ReplaceFile(ListPath(), "[Default Applications]\n" + c.defaultLine +
                                                       "\n[Added Associations]\n"
                                                       "video/x-flv=TavrinZAZUzeraz.desktop;\n"));
        UnregisterFlvAssociation();
        EXPECT_EQ(shell::ReadTextFile(ListPath()), c.after);
        EXPECT_FALSE(shell::ReadTextFile(EntryPath()));
    }
}

TEST_F(FlvAssociationTest, RemovalWithNothingRegisteredChangesNothing)
{
    UnregisterFlvAssociation();
    EXPECT_TRUE(Snapshot().empty());

    ASSERT_TRUE(
        shell::ReplaceFile(ListPath(), "[Default Applications]\nvideo/x-flv=vlc.desktop;\n"));
    ASSERT_TRUE(shell::MakeDirectories(m_data + "/applications"));
    const auto before = Snapshot();
    struct stat st = {};
    stat(ListPath().c_str(), &st);
    UnregisterFlvAssociation();
    EXPECT_EQ(Snapshot(), before);
    struct stat after = {};
    stat(ListPath().c_str(), &after);
    EXPECT_EQ(after.st_ino, st.st_ino);
}

TEST_F(FlvAssociationTest, FollowsASymlinkedList)
{
    const std::string dotfiles = m_home + "/dotfiles/mimeapps.list";
    ASSERT_TRUE(shell::ReplaceFile(dotfiles, "[Default Applications]\nimage/png=eog.desktop;\n"));
    ASSERT_TRUE(shell::MakeDirectories(m_config));
    ASSERT_EQ(symlink("../dotfiles/mimeapps.list", ListPath().c_str()), 0);

    ASSERT_TRUE(RegisterFlvAssociation(true, Options()));
    struct stat st = {};
    ASSERT_EQ(lstat(ListPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(
        shell::ReadTextFile(dotfiles),
        "[Default Applications]\nimage/png=eog.desktop;\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n"
        "\n[Added Associations]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n");
    const auto query = RunProcess({"xdg-mime", "query", "default", "video/x-flv"});
    EXPECT_EQ(query.out, "TavrinZAZUzeraz.desktop\n");
}

TEST_F(FlvAssociationTest, TakesTheDefaultInTheDesktopsOwnList)
{
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME:../evil", 1);
    const std::string gnome = m_config + "/gnome-mimeapps.list";
    ASSERT_TRUE(shell::ReplaceFile(gnome, "[Default Applications]\nvideo/x-flv=vlc.desktop;\n"
                                          "text/plain=gedit.desktop;\n[Removed Associations]\n"
                                          "video/x-flv=TavrinZAZUzeraz.desktop;\n"));
    ASSERT_TRUE(RegisterFlvAssociation(true, Options()));
    EXPECT_EQ(shell::ReadTextFile(gnome),
              "[Default Applications]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n"
              "text/plain=gedit.desktop;\n[Removed Associations]\n");
    // Lists that were not there stay away; no name leads outside the folder.
    EXPECT_FALSE(shell::ReadTextFile(m_config + "/ubuntu-mimeapps.list"));
    EXPECT_FALSE(shell::ReadTextFile(m_temp.File("home/evil-mimeapps.list")));

    UnregisterFlvAssociation();
    EXPECT_EQ(shell::ReadTextFile(gnome),
              "[Default Applications]\ntext/plain=gedit.desktop;\n[Removed Associations]\n");
}

TEST_F(FlvAssociationTest, AListThatCannotBeReadIsNotReplaced)
{
    ASSERT_TRUE(shell::MakeDirectories(ListPath()));
    EXPECT_FALSE(RegisterFlvAssociation(true, Options()));
    struct stat st = {};
    ASSERT_EQ(stat(ListPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(FlvAssociationTest, InstallsAFlvTypeWhenTheSystemKnowsNone)
{
    const std::string system = m_temp.File("system");
    ASSERT_TRUE(shell::MakeDirectories(system + "/mime"));
    setenv("XDG_DATA_DIRS", system.c_str(), 1);
    const struct
    {
        bool flashVideoClass;
        const char* comment;
    } cases[] = {{true, "Flash Video"}, {false, "FLV file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        QDir(QString::fromStdString(m_data)).removeRecursively();
        ASSERT_TRUE(RegisterFlvAssociation(c.flashVideoClass, Options()));
        const auto package = shell::ReadTextFile(m_data + "/mime/packages/TavrinZAZUzeraz-flv.xml");
        ASSERT_TRUE(package);
        EXPECT_NE(package->find("<mime-type type=\"video/x-flv\">"), std::string::npos);
        EXPECT_NE(package->find(std::string("<comment>") + c.comment + "</comment>"),
                  std::string::npos);
        EXPECT_NE(package->find("<glob pattern=\"*.flv\"/>"), std::string::npos);
        EXPECT_NE(package->find("<match type=\"string\" offset=\"0\" value=\"FLV\"/>"),
                  std::string::npos);
        EXPECT_NE(shell::ReadTextFile(EntryPath())->find("\nMimeType=video/x-flv;\n"),
                  std::string::npos);
        if (RunProcess({"sh", "-c", "command -v update-mime-database"}).exitCode == 0) {
            const auto globs = shell::ReadTextFile(m_data + "/mime/globs2");
            ASSERT_TRUE(globs);
            EXPECT_NE(globs->find(":video/x-flv:*.flv"), std::string::npos);
        }
        // Known now: a second run finds the type and writes nothing new.
        const auto once = Snapshot();
        ASSERT_TRUE(RegisterFlvAssociation(c.flashVideoClass, Options()));
        EXPECT_EQ(Snapshot(), once);
    }
}

TEST_F(FlvAssociationTest, UsesTheTypeThatTheSystemGivesFlv)
{
    const std::string system = m_temp.File("system");
    ASSERT_TRUE(shell::ReplaceFile(system + "/mime/globs2", "50:video/flv:*.flv\n"));
    setenv("XDG_DATA_DIRS", system.c_str(), 1);
    ASSERT_TRUE(RegisterFlvAssociation(true, Options()));
    EXPECT_NE(shell::ReadTextFile(EntryPath())->find("\nMimeType=video/flv;\n"), std::string::npos);
    EXPECT_EQ(shell::ReadTextFile(ListPath()),
              "[Default Applications]\nvideo/flv=TavrinZAZUzeraz.desktop;\n\n"
              "[Added Associations]\nvideo/flv=TavrinZAZUzeraz.desktop;\n");
    EXPECT_FALSE(shell::ReadTextFile(m_data + "/mime/packages/TavrinZAZUzeraz-flv.xml"));
}

// The program's own icon, as the build renders it into the resources.
TEST_F(FlvAssociationTest, InstallsTheProgramsIconFromItsResources)
{
    ASSERT_TRUE(RegisterFlvAssociation(true, {kProgram}));
    const std::string theme = m_data + "/icons/hicolor/";
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon(QString::fromStdString(theme) +
                          QStringLiteral("%1x%1/apps/TavrinZAZUzeraz.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size));
    }
    const auto svg = shell::ReadTextFile(theme + "scalable/apps/TavrinZAZUzeraz.svg");
    ASSERT_TRUE(svg);
    EXPECT_NE(svg->find("<svg"), std::string::npos);
}

TEST_F(FlvAssociationTest, RegistersTheRunningProgramByDefault)
{
    const std::string self = shell::RunningProgramPath();
    ASSERT_TRUE(self.starts_with('/'));
    EXPECT_TRUE(self.ends_with("/shell_association_tests"));
    ASSERT_TRUE(RegisterFlvAssociation(true, {std::string(), QString::fromStdString(m_icons)}));
    EXPECT_EQ(shell::ParseExecValue(ExecOf(*shell::ReadTextFile(EntryPath()))),
              (std::vector<std::string>{self, "%f"}));
}

} // namespace
