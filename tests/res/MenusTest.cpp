// The context menu and the keyboard table as data: the shortcut texts, and
// the rules that keep the two tables one.
#include "res/Menus.h"
#include "res/CommandIds.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

TEST(Menus, ShortcutTexts)
{
    struct Case
    {
        res::Shortcut shortcut;
        const char* text;
    };
    const Case cases[] = {
        {{Qt::Key_O, Qt::ControlModifier}, "Ctrl+O"},
        {{Qt::Key_Space, Qt::NoModifier}, "Space"},
        {{Qt::Key_Right, Qt::ControlModifier}, "Ctrl+RIGHT"},
        {{Qt::Key_Left, Qt::ControlModifier}, "Ctrl+LEFT"},
        {{Qt::Key_Up, Qt::ControlModifier}, "Ctrl+UP"},
        {{Qt::Key_Down, Qt::ControlModifier}, "Ctrl+DOWN"},
        {{Qt::Key_1, Qt::AltModifier, true}, "Alt+1"},
        {{Qt::Key_Return, Qt::AltModifier}, "Alt+Enter"},
        {{Qt::Key_Enter, Qt::AltModifier}, "Alt+Enter"},
        {{Qt::Key_Escape, Qt::NoModifier}, "Esc"},
        {{Qt::Key_Up, Qt::NoModifier}, "UP"},
        {{Qt::Key_PageDown, Qt::NoModifier}, "PgDown"},
        {{Qt::Key_Home, Qt::NoModifier}, "Home"},
        {{Qt::Key_Backspace, Qt::NoModifier}, "Backspace"},
        {{Qt::Key_Period, Qt::NoModifier, true}, "."},
        {{Qt::Key_BracketRight, Qt::NoModifier, true}, "]"},
        {{Qt::Key_5, Qt::NoModifier, true}, "5"},
        {{Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier}, "Ctrl+Shift+F5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(res::ShortcutText(c.shortcut), c.text) << c.text;
}

// Every command of the menu, sub-menus included, by id.
void CollectCommands(std::span<const res::MenuItem> items,
                     std::map<unsigned, const res::MenuItem*>& out)
{
    for (const res::MenuItem& item : items) {
        if (item.id != 0) {
            EXPECT_TRUE(out.emplace(item.id, &item).second) << "id " << item.id << " twice";
        }
        CollectCommands(item.subMenu, out);
    }
}

TEST(Menus, EveryKeyIsShownInItsLabelAndTypedNowhereElse)
{
    std::map<unsigned, const res::MenuItem*> menu;
    CollectCommands(res::FindMenuPopup(res::kMenuPlayerContext), menu);
    ASSERT_FALSE(menu.empty());
    // A command's first key is the one its label shows; the keys of other
    // players that give a command beside it (Right beside Ctrl+Right) come
    // after every item's. No key gives two commands.
    std::set<unsigned> keyed;
    std::set<std::pair<int, int>> keys;
    bool itemKeysDone = false;
    for (const res::Accelerator& accel : res::FindAcceleratorTable(res::kAccelPlayer)) {
        EXPECT_NE(accel.key, 0);
        EXPECT_TRUE(keys.insert({accel.key, int(accel.modifiers.toInt())}).second)
            << res::ShortcutText(accel) << " twice";
        auto item = menu.find(accel.command);
        const bool first = keyed.insert(accel.command).second;
        if (item == menu.end() || !first) {
            itemKeysDone = true; // a command only a key gives, or a second key
            continue;
        }
        EXPECT_FALSE(itemKeysDone) << item->second->text << ": its key comes too late";
        EXPECT_EQ(item->second->Label(),
                  std::string(item->second->text) + "\t" + res::ShortcutText(accel))
            << item->second->text;
    }
    for (const auto& [id, item] : menu) {
        EXPECT_EQ(item->text.find('\t'), std::string_view::npos) << item->text;
        EXPECT_FALSE(item->text.empty()) << id;
        if (!keyed.count(id)) {
            EXPECT_EQ(item->Label(), item->text) << item->text;
        }
    }
}

TEST(Menus, SeparatorsAndSubMenusCarryNoCommandOrKey)
{
    res::ForEachMenuItem(res::FindMenuPopup(res::kMenuPlayerContext),
                         [](const res::MenuItem& item) {
                             if (item.id != 0)
                                 return;
                             EXPECT_EQ(item.shortcut.key, 0) << item.text;
                             EXPECT_EQ(item.IsSeparator(), item.text.empty()) << item.text;
                         });
    EXPECT_TRUE(res::FindMenuPopup(131).empty());
    EXPECT_TRUE(res::FindAcceleratorTable(129).empty());
}

} // namespace
