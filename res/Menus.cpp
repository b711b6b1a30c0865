#include "res/Menus.h"

#include "res/CommandIds.h"

namespace res {
namespace {

constexpr MenuItem kAspectItems[] = {
    {kCmdAspectStretch, "Stretch to Window", {}},
    {0, "", {}},
    {kCmdAspectOriginal, "Original Aspect Ratio", {}},
    {kCmdAspect4x3, "Scale to 4:3", {}},
    {kCmdAspect16x9, "Scale to 16:9", {}},
};

constexpr MenuItem kGoToItems[] = {
    {kCmdJumpForwardMinute, "Jump Forward(1min)\tUP", {}},
    {kCmdJumpBackwardMinute, "Jump Backward(1min)\tDOWN", {}},
    {0, "", {}},
    {kCmdGoToStart, "Start\tHome", {}},
    {0, "", {}},
    {kCmdGoToPercent + 1, "10%\t1", {}},
    {kCmdGoToPercent + 2, "20%\t2", {}},
    {kCmdGoToPercent + 3, "30%\t3", {}},
    {kCmdGoToPercent + 4, "40%\t4", {}},
    {kCmdGoToPercent + 5, "50%\t5", {}},
    {kCmdGoToPercent + 6, "60%\t6", {}},
    {kCmdGoToPercent + 7, "70%\t7", {}},
    {kCmdGoToPercent + 8, "80%\t8", {}},
    {kCmdGoToPercent + 9, "90%\t9", {}},
};

constexpr MenuItem kSpeedItems[] = {
    {kCmdFaster, "Faster\t]", {}},
    {kCmdSlower, "Slower\t[", {}},
    {kCmdNormalSpeed, "Normal Speed\tBackspace", {}},
};

constexpr MenuItem kPlayerContext[] = {
    {kCmdOpen, "Open...\tCtrl+O", {}},
    {kCmdRecentFiles, "Recent Files", {}},
    {kCmdNextFile, "Next File in Folder\tPgDown", {}},
    {kCmdPreviousFile, "Previous File in Folder\tPgUp", {}},
    {0, "", {}},
    {kCmdPlayPause, "Play/Pause\tSpace", {}},
    {kCmdJumpForward, "Jump Forward(5s)\tCtrl+RIGHT", {}},
    {kCmdJumpBackward, "Jump Backward(5s)\tCtrl+LEFT", {}},
    {0, "Go To", kGoToItems},
    {kCmdNextFrame, "Next Frame\t.", {}},
    {kCmdPreviousFrame, "Previous Frame\t,", {}},
    {0, "Speed", kSpeedItems},
    {0, "", {}},
    {kCmdMute, "Mute", {}},
    {kCmdVolumeUp, "Increase Volume\tCtrl+UP", {}},
    {kCmdVolumeDown, "Decrease Volume\tCtrl+DOWN", {}},
    {0, "", {}},
    {0, "Aspect Ratio", kAspectItems},
    {kCmdZoom50, "50%\tAlt+1", {}},
    {kCmdZoom100, "100%\tAlt+2", {}},
    {kCmdZoom200, "200%\tAlt+3", {}},
    {kCmdFullScreen, "Full Screen\tAlt+Enter", {}},
    {0, "", {}},
    {kCmdScreenshot, "Save Screenshot\tS", {}},
    {kCmdExtractMp3, "Extract MP3...\tCtrl+E", {}},
    {kCmdInformation, "Information...\tCtrl+I", {}},
    {0, "", {}},
    {kCmdRememberPositions, "Remember Positions", {}},
    {kCmdSetAsDefault, "Set as Default ZAZ Uzeraz", {}},
    {kCmdAlwaysOnTop, "Always on Top", {}},
    {0, "", {}},
    {kCmdAbout, "About...\tCtrl+A", {}},
};

constexpr Accelerator kPlayerAccelerators[] = {
    {Qt::Key_A, Qt::ControlModifier, false, kCmdAbout},
    {Qt::Key_Down, Qt::ControlModifier, false, kCmdVolumeDown},
    {Qt::Key_E, Qt::ControlModifier, false, kCmdExtractMp3},
    {Qt::Key_Return, Qt::AltModifier, false, kCmdFullScreen},
    {Qt::Key_Up, Qt::ControlModifier, false, kCmdVolumeUp},
    {Qt::Key_Left, Qt::ControlModifier, false, kCmdJumpBackward},
    {Qt::Key_Right, Qt::ControlModifier, false, kCmdJumpForward},
    {Qt::Key_O, Qt::ControlModifier, false, kCmdOpen},
    {Qt::Key_Space, Qt::NoModifier, false, kCmdPlayPause},
    {Qt::Key_I, Qt::ControlModifier, false, kCmdInformation},
    {Qt::Key_Escape, Qt::NoModifier, false, kCmdEscape},
    {Qt::Key_2, Qt::AltModifier, false, kCmdZoom100},
    {Qt::Key_3, Qt::AltModifier, false, kCmdZoom200},
    {Qt::Key_1, Qt::AltModifier, true, kCmdZoom50},
    // The keys of other players, beside the table above.
    {Qt::Key_Right, Qt::NoModifier, false, kCmdJumpForward},
    {Qt::Key_Left, Qt::NoModifier, false, kCmdJumpBackward},
    {Qt::Key_Up, Qt::NoModifier, false, kCmdJumpForwardMinute},
    {Qt::Key_Down, Qt::NoModifier, false, kCmdJumpBackwardMinute},
    {Qt::Key_Home, Qt::NoModifier, false, kCmdGoToStart},
    {Qt::Key_0, Qt::NoModifier, true, kCmdGoToStart},
    {Qt::Key_1, Qt::NoModifier, true, kCmdGoToPercent + 1},
    {Qt::Key_2, Qt::NoModifier, true, kCmdGoToPercent + 2},
    {Qt::Key_3, Qt::NoModifier, true, kCmdGoToPercent + 3},
    {Qt::Key_4, Qt::NoModifier, true, kCmdGoToPercent + 4},
    {Qt::Key_5, Qt::NoModifier, true, kCmdGoToPercent + 5},
    {Qt::Key_6, Qt::NoModifier, true, kCmdGoToPercent + 6},
    {Qt::Key_7, Qt::NoModifier, true, kCmdGoToPercent + 7},
    {Qt::Key_8, Qt::NoModifier, true, kCmdGoToPercent + 8},
    {Qt::Key_9, Qt::NoModifier, true, kCmdGoToPercent + 9},
    {Qt::Key_Period, Qt::NoModifier, true, kCmdNextFrame},
    {Qt::Key_Comma, Qt::NoModifier, true, kCmdPreviousFrame},
    {Qt::Key_BracketRight, Qt::NoModifier, true, kCmdFaster},
    {Qt::Key_BracketLeft, Qt::NoModifier, true, kCmdSlower},
    {Qt::Key_Backspace, Qt::NoModifier, false, kCmdNormalSpeed},
    {Qt::Key_PageDown, Qt::NoModifier, false, kCmdNextFile},
    {Qt::Key_PageUp, Qt::NoModifier, false, kCmdPreviousFile},
    {Qt::Key_S, Qt::NoModifier, false, kCmdScreenshot},
};

} // namespace

std::span<const MenuItem> FindMenuPopup(int id)
{
    if (id == kMenuPlayerContext)
        return kPlayerContext;
    return {};
}

std::span<const Accelerator> FindAcceleratorTable(int id)
{
    if (id == kAccelPlayer)
        return kPlayerAccelerators;
    return {};
}

} // namespace res
