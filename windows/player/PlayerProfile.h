// Where the player keeps its settings: the application profile, and beside
// it the file of kept positions.
#pragma once

#include "windows/player/RecentFiles.h"
#include "windows/player/ResumeStore.h"

#include <QSettings>
#include <QString>

#include <memory>

inline constexpr char kProfileOrganization[] = "Tavrin Digital";
inline constexpr char kProfileApplication[] = "Tavrin ZAZ Uzeraz";
inline constexpr char kProfileVolume[] = "Volume";
inline constexpr int kDefaultVolume = 70;
inline constexpr char kProfileRememberPositions[] = "RememberPositions";
inline constexpr char kProfileRecentFiles[] = "RecentFiles";
inline constexpr char kProfilePlayFolder[] = "PlayFolder";

// The profile, or nothing when one of the files it would read is there but
// not a regular file (a pipe would stop the program the moment the profile
// read it, a device or folder is no profile). Without it the player runs on
// the defaults and keeps nothing, and the odd file is left as it is.
std::unique_ptr<QSettings> OpenProfile();

RecentFiles LoadRecentFiles();
void SaveRecentFiles(const RecentFiles& files);

// On unless the user turned it off.
bool LoadRememberPositions();
void SaveRememberPositions(bool on);
// Whether the end of a file goes on to the next FLV file of its folder; off
// unless saved on.
bool LoadPlayFolder();
void SavePlayFolder(bool on);

// The kept positions live in the profile's folder, in a file of their own.
QString PositionsFilePath();
// Nothing when the file is missing, or is there but no regular file (a
// pipe would stop the player the moment it was read).
ResumeStore LoadPositions(const QString& path);
// Written whole to a new file that then replaces the old one, so a crash
// or a full disk never leaves half a list; false when that failed.
bool SavePositions(const ResumeStore& store, const QString& path);
