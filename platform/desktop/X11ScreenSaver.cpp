#include "X11ScreenSaver.h"

#include <QGuiApplication>

// Xlib's macros (None, Bool, Status) clash with Qt's names: its headers last.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace desktop {

namespace {

Display* X11Display()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

bool CanSuspendX11ScreenSaver()
{
    Display* display = X11Display();
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Suspension came with version 1.1 of the extension.
    return display && XScreenSaverQueryExtension(display, &eventBase, &errorBase) &&
           XScreenSaverQueryVersion(display, &major, &minor) &&
           (major > 1 || (major == 1 && minor >= 1));
}

bool SuspendX11ScreenSaver(bool suspend)
{
    if (!CanSuspendX11ScreenSaver())
        return false;
    Display* display = X11Display();
    XScreenSaverSuspend(display, suspend ? True : False);
    // A screen saver already on goes off now, as it would at a key press.
    if (suspend)
        XResetScreenSaver(display);
    XFlush(display);
    return true;
}

} // namespace desktop
