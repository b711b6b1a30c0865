// Where the player keeps its one setting: the application profile.
#pragma once

#include <QSettings>

#include <memory>

inline constexpr char kProfileOrganization[] = "Tavrin Digital";
inline constexpr char kProfileApplication[] = "Tavrin ZAZ Uzeraz";
inline constexpr char kProfileVolume[] = "Volume";
inline constexpr int kDefaultVolume = 70;

// The profile, or nothing when one of the files it would read is there but
// not a regular file (a pipe would stop the program the moment the profile
// read it, a device or folder is no profile). Without it the player runs on
// the defaults and keeps nothing, and the odd file is left as it is.
std::unique_ptr<QSettings> OpenProfile();
