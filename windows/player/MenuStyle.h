// The context menu in the skin's dark look, so it reads as part of the
// movie it opens over.
#pragma once

#include <QString>

// The skin's colours that the menu uses, as the movies' palette names them.
struct MenuColours
{
    const char* panel;     // the menu's ground
    const char* text;      // an item
    const char* textFaint; // a greyed item
    const char* accent;    // the item under the pointer
    const char* rule;      // the border and separators
};
const MenuColours& ContextMenuColours();

// A QMenu style sheet in those colours.
QString ContextMenuStyleSheet();
