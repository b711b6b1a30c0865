// Menu and accelerator tables, kept as data; the player window builds its
// QMenu and shortcuts from them.
#pragma once

#include <Qt>

#include <span>
#include <string_view>

namespace res {

// One item of a pop-up: a command (id and text), a separator (id 0, no text,
// no sub-menu) or a sub-menu (id 0, its title and items).
struct MenuItem
{
    unsigned id = 0;
    std::string_view text;
    std::span<const MenuItem> subMenu;

    bool IsSeparator() const { return id == 0 && subMenu.empty(); }
};

// The first pop-up of menu `id`; empty when there is no such menu.
std::span<const MenuItem> FindMenuPopup(int id);

// One accelerator: a key (Qt::Key), its modifiers, and the command it gives.
// `character` marks entries that match the typed character rather than the key.
struct Accelerator
{
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    bool character = false;
    unsigned command = 0;
};

// Accelerator table `id` in its own order; empty when there is none.
std::span<const Accelerator> FindAcceleratorTable(int id);

} // namespace res
