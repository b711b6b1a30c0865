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

constexpr MenuItem kPlayerContext[] = {
    {kCmdOpen, "Open...\tCtrl+O", {}},
    {kCmdPlayPause, "Play/Pause\tSpace", {}},
    {kCmdJumpForward, "Jump Forward(5s)\tCtrl+RIGHT", {}},
    {kCmdJumpBackward, "Jump Backward(5s)\tCtrl+LEFT", {}},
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
    {kCmdExtractMp3, "Extract MP3...\tCtrl+E", {}},
    {kCmdInformation, "Information...\tCtrl+I", {}},
    {0, "", {}},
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
