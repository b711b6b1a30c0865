// The three windows' templates: caption and initial size. The windows take
// their movie's size once it is loaded; until then (or when it cannot be
// loaded) they keep this one.
#pragma once

#include "res/MovieContract.h"

namespace res {

struct WindowTemplate
{
    int id;
    const char* caption;
    int widthDlu; // dialog units of the template's 8 point font
    int heightDlu;
    // At 96 dpi that font's base units are 6 x 13 pixels; a dialog unit is a
    // quarter of the width and an eighth of the height.
    constexpr int Width() const { return widthDlu * 6 / 4; }
    constexpr int Height() const { return heightDlu * 13 / 8; }
};

inline constexpr WindowTemplate kPlayerTemplate{102, contract::kPlayerWindowTitle, 298, 211};
inline constexpr WindowTemplate kAboutTemplate{103, "", 221, 130};
inline constexpr WindowTemplate kInfoTemplate{104, "", 190, 201};

// The template with that id, or null.
constexpr const WindowTemplate* FindWindowTemplate(int id)
{
    for (const WindowTemplate* t : {&kPlayerTemplate, &kAboutTemplate, &kInfoTemplate})
        if (t->id == id)
            return t;
    return nullptr;
}

} // namespace res
