// A player window shown offscreen with the real control and player movie,
// and helpers to wait for what the movie does between events.
#pragma once

#include "support/qt/QtTestSupport.h"
#include "windows/player/PlayerDialog.h"

#include <QSettings>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace playertest {

using ::Settle;
using ::WaitFor;

inline QSettings Profile()
{
    return QSettings(QStringLiteral("Tavrin Digital"), QStringLiteral("Tavrin ZAZ Uzeraz"));
}

// A volume the movie holds now, by the same "=" question the window asks at close.
int MovieVolume(PlayerDialog& dialog);

// Shows a new player window (its movie loaded, its saved volume sent, the
// initial file opened) and waits until it is exposed.
std::unique_ptr<PlayerDialog> ShowPlayer(const std::string& initialFile = {});

// Opens file and waits until the movie plays it and has reported its size,
// and the walk at open has told what the file holds.
bool OpenAndWaitForPicture(PlayerDialog& dialog, const std::string& file);

// The context menu as it was shown: each item's state by its text (without
// its key), sub-menus' items too.
struct MenuSnapshot
{
    std::map<std::string, bool> enabled;
    std::map<std::string, bool> checked;
    std::map<std::string, std::string> shortcut; // what the item shows after a tab
    std::map<std::string, std::string> toolTip;
};

// Right-clicks the movie, records the menu as shown, and picks `choose` (or
// dismisses the menu when it is empty).
MenuSnapshot RightClick(PlayerDialog& dialog, const std::string& choose = {});

} // namespace playertest
