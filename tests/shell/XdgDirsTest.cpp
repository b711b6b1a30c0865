#include "XdgDirs.h"

#include <gtest/gtest.h>

namespace {

using Dirs = std::vector<std::string>;

TEST(XdgDirs, FallsBackWhenUnsetEmptyOrRelative)
{
    const Dirs standard{"/usr/local/share", "/usr/share"};
    const struct
    {
        const char* home;
        const char* dataHome;
        const char* configHome;
        const char* dataDirs;
        std::string wantData;
        std::string wantConfig;
        Dirs wantDirs;
    } cases[] = {
        {"/home/u", nullptr, nullptr, nullptr, "/home/u/.local/share", "/home/u/.config", standard},
        {"/home/u", "", "", "", "/home/u/.local/share", "/home/u/.config", standard},
        {"/home/u/", "rel/data", "./conf", "share:rel", "/home/u/.local/share", "/home/u/.config",
         standard},
        {"/home/u", "/d/", "/c//", "/x/::/y/:rel", "/d", "/c", Dirs{"/x", "/y"}},
        {"/", nullptr, nullptr, "/only", "/.local/share", "/.config", Dirs{"/only"}},
        {nullptr, nullptr, "/c", nullptr, "/.local/share", "/c", standard},
        {"/home/sp ace", nullptr, nullptr, nullptr, "/home/sp ace/.local/share",
         "/home/sp ace/.config", standard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " " + c.wantData);
        const auto dirs = shell::XdgDirs::Resolve(c.home, c.dataHome, c.configHome, c.dataDirs);
        EXPECT_EQ(dirs.dataHome, c.wantData);
        EXPECT_EQ(dirs.configHome, c.wantConfig);
        EXPECT_EQ(dirs.dataDirs, c.wantDirs);
    }
}

TEST(XdgDirs, NamesTheDesktopsOwnListsOnlyForPlainNames)
{
    const auto dirs = shell::XdgDirs::Resolve("/h", nullptr, "/c", nullptr);
    const struct
    {
        const char* current;
        Dirs lists;
    } cases[] = {
        {nullptr, {}},
        {"", {}},
        {"GNOME", {"/c/gnome-mimeapps.list"}},
        {"ubuntu:GNOME", {"/c/ubuntu-mimeapps.list", "/c/gnome-mimeapps.list"}},
        {"X-Cinnamon::kde:KDE", {"/c/x-cinnamon-mimeapps.list", "/c/kde-mimeapps.list"}},
        {"../../etc/evil:a/b:.hidden:sp ace:ok_1", {"/c/ok_1-mimeapps.list"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current ? c.current : "(unset)");
        EXPECT_EQ(dirs.DesktopMimeAppsLists(c.current), c.lists);
    }
}

} // namespace
