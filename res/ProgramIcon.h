// The program's own icon, for every window and, installed, for the desktop entry.
#pragma once

#include <QIcon>

namespace res {

// The icon with every rendered size (16 to 256 pixels) and the scalable source.
QIcon ProgramIcon();

} // namespace res
