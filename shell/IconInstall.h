// The program's icon in the user's hicolor theme, so that desktop entries can
// name it with Icon=.
#pragma once

#include <QString>
#include <string>

namespace shell {

// Copies <source>/uzeraz.svg to scalable/apps/<iconName>.svg and
// <source>/uzeraz-<N>.png to <N>x<N>/apps/<iconName>.png (N = 16 ... 256)
// under <dataHome>/icons/hicolor, for those that exist. `source` is a Qt
// resource prefix (":/icons") or a folder. Returns how many were installed.
int InstallIcons(const QString& source, const std::string& dataHome, const std::string& iconName);

} // namespace shell
