// When the player keeps the session awake.
#include "windows/player/PlayerDesktop.h"

#include <gtest/gtest.h>

namespace {

struct AwakeCase
{
    const char* what;
    PlaybackFacts facts;
    bool awake;
};

TEST(PlayerDesktop, TheScreenStaysOnWhileAFilmIsWatchedOrHeard)
{
    // playing, minimised, visible, hasAudio, muted, volume
    const AwakeCase cases[] = {
        {"playing in a window", {true, false, true, true, false, 70}, true},
        {"playing a silent film in a window", {true, false, true, false, false, 70}, true},
        {"playing muted in a window", {true, false, true, true, true, 70}, true},
        {"paused", {false, false, true, true, false, 70}, false},
        {"minimised with sound", {true, true, true, true, false, 70}, true},
        {"minimised, silent film", {true, true, true, false, false, 70}, false},
        {"minimised, muted", {true, true, true, true, true, 70}, false},
        {"minimised at volume 0", {true, true, true, true, false, 0}, false},
        {"minimised and paused", {false, true, true, true, false, 70}, false},
        {"hidden (closing)", {true, false, false, true, false, 70}, false},
    };
    for (const AwakeCase& c : cases)
        EXPECT_EQ(KeepsSessionAwake(c.facts), c.awake) << c.what;
}

} // namespace
