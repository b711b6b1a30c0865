// Menu and accelerator tables, kept as data; the player window builds its
// QMenu and shortcuts from them.
#pragma once

#include <Qt>

#include <span>
#include <string>
#include <string_view>

namespace res {

// A key (Qt::Key) and its modifiers. `character` marks keys matched by the
// typed character rather than by the key; key 0 is no key at all.
struct Shortcut
{
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    bool character = false;
};

// The shortcut as a menu shows it after its label: "Ctrl+O", "Ctrl+RIGHT",
// "Alt+Enter", "Space".
std::string ShortcutText(const Shortcut& shortcut);

// One item of a pop-up: a command (id, text and the key that gives it, if
// any), a separator (id 0, no text, no sub-menu) or a sub-menu (id 0, its
// title and items). The accelerator table is made from the items' keys, so
// a key and the text that shows it cannot disagree.
struct MenuItem
{
    unsigned id = 0;
    std::string_view text;
    Shortcut shortcut;
    std::span<const MenuItem> subMenu;

    bool IsSeparator() const { return id == 0 && subMenu.empty(); }
    // The text as the menu shows it, the key's text after a tab.
    std::string Label() const;
};

// Calls f with every item of items and of their sub-menus, each item before
// its sub-menu's, in menu order.
template <class F> constexpr void ForEachMenuItem(std::span<const MenuItem> items, F&& f)
{
    for (const MenuItem& item : items) {
        f(item);
        ForEachMenuItem(item.subMenu, f);
    }
}

// The first pop-up of menu `id`; empty when there is no such menu.
std::span<const MenuItem> FindMenuPopup(int id);

// One accelerator: a key and the command it gives.
struct Accelerator : Shortcut
{
    unsigned command = 0;
};

// Accelerator table `id`, in menu order with the keyboard-only commands last;
// empty when there is none.
std::span<const Accelerator> FindAcceleratorTable(int id);

} // namespace res
