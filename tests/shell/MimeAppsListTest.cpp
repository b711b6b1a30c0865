#include "MimeAppsList.h"

#include <gtest/gtest.h>

namespace {

using shell::MimeAppsList;

constexpr const char* kUs = "TavrinZAZUzeraz.desktop";
constexpr const char* kFlv = "video/x-flv";

// The edits that registering and unregistering make, on text alone.
std::string Register(const std::string& text)
{
    MimeAppsList list(text);
    list.SetOnly(MimeAppsList::kDefaults, kFlv, kUs);
    list.Prepend(MimeAppsList::kAdded, kFlv, kUs);
    list.Remove(MimeAppsList::kRemoved, kUs, kFlv);
    return list.Text();
}

std::string Unregister(const std::string& text)
{
    MimeAppsList list(text);
    list.Remove(MimeAppsList::kDefaults, kUs);
    list.Remove(MimeAppsList::kAdded, kUs);
    return list.Text();
}

struct Case
{
    const char* name;
    std::string before;
    std::string registered;
};

TEST(MimeAppsList, RegisteringEditsOnlyOurLines)
{
    const Case cases[] = {
        {"empty", "",
         "[Default Applications]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n\n"
         "[Added Associations]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n"},
        {"another default, comments and other types",
         "# mine\n[Added Associations]\nvideo/x-flv=vlc.desktop;\ntext/plain=gedit.desktop;\n\n"
         "[Default Applications]\nvideo/x-flv=vlc.desktop;mpv.desktop;\nvideo/mp4=mpv.desktop;\n"
         "# end\n",
         "# mine\n[Added Associations]\nvideo/x-flv=TavrinZAZUzeraz.desktop;vlc.desktop;\n"
         "text/plain=gedit.desktop;\n\n"
         "[Default Applications]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\nvideo/mp4=mpv.desktop;\n"
         "# end\n"},
        {"groups without our type: after their last entry",
         "[Default Applications]\nvideo/mp4=mpv.desktop;\n\n# next\n[Added Associations]\n"
         "video/mp4=mpv.desktop;\n",
         "[Default Applications]\nvideo/mp4=mpv.desktop;\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n\n"
         "# next\n[Added Associations]\nvideo/mp4=mpv.desktop;\n"
         "video/x-flv=TavrinZAZUzeraz.desktop;\n"},
        {"our type in other letter case, spaces around '='",
         "[Default Applications]\nVideo/X-FLV = vlc.desktop\n",
         "[Default Applications]\nVideo/X-FLV=TavrinZAZUzeraz.desktop;\n\n"
         "[Added Associations]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n"},
        {"an earlier removal of ours is taken back",
         "[Removed Associations]\nvideo/x-flv=tavrinzazuzeraz.desktop;vlc.desktop;\n"
         "video/mp4=TavrinZAZUzeraz.desktop;\n",
         "[Removed Associations]\nvideo/x-flv=vlc.desktop;\nvideo/mp4=TavrinZAZUzeraz.desktop;\n\n"
         "[Default Applications]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n\n"
         "[Added Associations]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n"},
        {"no final newline, CRLF lines",
         "[Added Associations]\r\nvideo/x-flv=TavrinZAZUzeraz.desktop;\r\ntext/plain=a.desktop;",
         "[Added Associations]\r\nvideo/x-flv=TavrinZAZUzeraz.desktop;\r\ntext/plain=a.desktop;\n"
         "\n[Default Applications]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string once = Register(c.before);
        EXPECT_EQ(once, c.registered);
        EXPECT_EQ(Register(once), once);
    }
}

TEST(MimeAppsList, UnregisteringTakesOutOnlyUs)
{
    const Case cases[] = {
        {"nothing of ours", "# c\n[Default Applications]\nvideo/x-flv=vlc.desktop;\n\n\n",
         "# c\n[Default Applications]\nvideo/x-flv=vlc.desktop;\n\n\n"},
        {"ours, with another program's lines",
         "# mine\n[Added Associations]\nvideo/x-flv=TavrinZAZUzeraz.desktop;vlc.desktop;\n"
         "text/plain=gedit.desktop;\n\n"
         "[Default Applications]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\nvideo/mp4=mpv.desktop;\n",
         "# mine\n[Added Associations]\nvideo/x-flv=vlc.desktop;\ntext/plain=gedit.desktop;\n\n"
         "[Default Applications]\nvideo/mp4=mpv.desktop;\n"},
        {"a default set after us survives",
         "[Default Applications]\nvideo/x-flv=mpv.desktop;\n[Added Associations]\n"
         "video/x-flv=mpv.desktop;TavrinZAZUzeraz.desktop;\n",
         "[Default Applications]\nvideo/x-flv=mpv.desktop;\n[Added Associations]\n"
         "video/x-flv=mpv.desktop;\n"},
        {"ours in other letter case is cleared",
         "[Default Applications]\nvideo/x-flv=TAVRINZAZUZERAZ.desktop;\nimage/png=eog.desktop;\n",
         "[Default Applications]\nimage/png=eog.desktop;\n"},
        {"a removal list is no business of ours",
         "[Removed Associations]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n",
         "[Removed Associations]\nvideo/x-flv=TavrinZAZUzeraz.desktop;\n"},
        {"an entry that only looks like ours stays",
         "[Default Applications]\nvideo/x-flv=TavrinZAZUzeraz2.desktop;\n",
         "[Default Applications]\nvideo/x-flv=TavrinZAZUzeraz2.desktop;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Unregister(c.before), c.registered);
    }
}

TEST(MimeAppsList, ReadsTheFirstEntry)
{
    MimeAppsList list("[Default Applications]\nvideo/x-flv=a.desktop;b.desktop;\n"
                      "[Added Associations]\nvideo/x-flv=c.desktop;\n");
    EXPECT_EQ(list.First(MimeAppsList::kDefaults, kFlv), "a.desktop");
    EXPECT_EQ(list.First(MimeAppsList::kAdded, "VIDEO/X-FLV"), "c.desktop");
    EXPECT_EQ(list.First(MimeAppsList::kRemoved, kFlv), "");
}

} // namespace
