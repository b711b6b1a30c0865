// The player's manual page against the key table and the context menu: a key
// or an item added to the tables and left out of the page fails here.
#include "res/CommandIds.h"
#include "res/Menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ManPageLines()
{
    std::ifstream in(MAN_PAGE);
    EXPECT_TRUE(in) << MAN_PAGE;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The text a reader sees of a roff line: no request name, no font changes,
// no quotes around arguments, "\-" as "-".
std::string PlainText(std::string line)
{
    if (!line.empty() && line[0] == '.') {
        const std::size_t space = line.find(' ');
        line = space == std::string::npos ? std::string() : line.substr(space + 1);
    }
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            if (line[i + 1] == 'f' && i + 2 < line.size()) {
                i += 2;
                continue;
            }
            out += line[i + 1];
            ++i;
            continue;
        }
        if (line[i] != '"')
            out += line[i];
    }
    return out;
}

// The keys the KEYS section names: the bold words of each entry's tag line,
// "A ... B" standing for every key from A to B.
std::set<std::string> KeysOfTheKeysSection(const std::vector<std::string>& lines)
{
    std::set<std::string> keys;
    bool inKeys = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(".SH"))
            inKeys = lines[i] == ".SH KEYS";
        if (!inKeys || !lines[i].starts_with(".TP") || i + 1 == lines.size())
            continue;
        const std::string& tag = lines[i + 1];
        if (!tag.starts_with(".B "))
            continue;
        // ".B one\fR, \fBtwo": bold runs between \fB and \fR.
        std::vector<std::string> bold;
        std::vector<std::string> between;
        std::string rest = tag.substr(3);
        for (;;) {
            const std::size_t end = rest.find("\\fR");
            bold.push_back(rest.substr(0, end));
            if (end == std::string::npos)
                break;
            const std::size_t next = rest.find("\\fB", end);
            between.push_back(
                rest.substr(end + 3, next == std::string::npos ? next : next - end - 3));
            if (next == std::string::npos)
                break;
            rest = rest.substr(next + 3);
        }
        for (std::size_t k = 0; k < bold.size(); ++k) {
            keys.insert(Lower(bold[k]));
            if (k < between.size() && between[k] == " ... " && k + 1 < bold.size() &&
                bold[k].size() == 1 && bold[k + 1].size() == 1)
                for (char c = bold[k][0]; c < bold[k + 1][0]; ++c)
                    keys.insert(Lower(std::string(1, c)));
        }
    }
    return keys;
}

// A key as the page names it: the menu's text, but the page keys' own
// words where the menu is short.
std::string PageKeyName(const res::Shortcut& shortcut)
{
    std::string text = res::ShortcutText(shortcut);
    const std::pair<const char*, const char*> words[] = {
        {"PgDown", "Page Down"},
        {"PgUp", "Page Up"},
        {"Esc", "Escape"},
    };
    for (const auto& [shortName, pageName] : words)
        if (text.ends_with(shortName) && (text.size() == std::strlen(shortName) ||
                                          text[text.size() - std::strlen(shortName) - 1] == '+'))
            text = text.substr(0, text.size() - std::strlen(shortName)) + pageName;
    return Lower(text);
}

TEST(ManPage, NamesEveryKeyOfTheKeyTable)
{
    const std::set<std::string> named = KeysOfTheKeysSection(ManPageLines());
    ASSERT_FALSE(named.empty());
    for (const res::Accelerator& key : res::FindAcceleratorTable(res::kAccelPlayer))
        EXPECT_TRUE(named.contains(PageKeyName(key)))
            << res::ShortcutText(key) << " (command " << key.command << ") is not in KEYS";
}

TEST(ManPage, NamesEveryMenuItemThatHasNoKey)
{
    // Items with a key are told under that key; the others by their names.
    std::string page;
    for (const std::string& line : ManPageLines())
        page += PlainText(line) + ' ';
    std::ostringstream missing;
    res::ForEachMenuItem(
        res::FindMenuPopup(res::kMenuPlayerContext), [&](const res::MenuItem& item) {
            // Separators, and the places filled when the menu opens.
            if (item.IsSeparator() || item.shortcut.key != 0 || item.text.starts_with("("))
                return;
            if (page.find(std::string(item.text)) == std::string::npos)
                missing << " \"" << item.text << "\"";
        });
    EXPECT_EQ(missing.str(), "") << "menu items the page does not name";
}

TEST(ManPage, KeysSectionIsReadAsARangeAndBoldRuns)
{
    // The reader of the page itself, so that the two tests above can fail.
    const std::set<std::string> keys =
        KeysOfTheKeysSection({".SH KEYS", ".TP 16", ".B 1\\fR ... \\fB3", "Go.", ".TP",
                              ".B Right\\fR, \\fBCtrl+Left", "Jump.", ".SH NEXT", ".TP", ".B Q"});
    EXPECT_EQ(keys, (std::set<std::string>{"1", "2", "3", "right", "ctrl+left"}));
    EXPECT_EQ(PageKeyName({Qt::Key_PageDown, Qt::NoModifier}), "page down");
    EXPECT_EQ(PageKeyName({Qt::Key_Escape, Qt::NoModifier}), "escape");
    EXPECT_EQ(PageKeyName({Qt::Key_Right, Qt::ControlModifier}), "ctrl+right");
    EXPECT_EQ(PlainText(".BR \"Page Up\" ."), "Page Up .");
    EXPECT_EQ(PlainText("Load \\fBSubtitles...\\fR \\-x"), "Load Subtitles... -x");
}

} // namespace
