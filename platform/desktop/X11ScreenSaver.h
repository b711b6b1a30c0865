// The X server's own screen saver, for sessions with no service on the bus
// to ask: suspended for as long as this process wants it so, as video
// players do under X11.
#pragma once

namespace desktop {

// Whether the display this process shows its windows on is an X server
// that can suspend its screen saver (the MIT-SCREEN-SAVER extension).
bool CanSuspendX11ScreenSaver();

// Suspends the server's screen saver and its power saving (suspend true), or
// lets them run again. The server drops a suspension when its client goes,
// so a killed player never leaves the screen on. False when not possible.
bool SuspendX11ScreenSaver(bool suspend);

} // namespace desktop
