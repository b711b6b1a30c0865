// Command ids of the player window: what menu items and shortcuts carry, and
// what the window's command table is keyed by.
#pragma once

namespace res {

inline constexpr unsigned kCmdExtractMp3 = 32771;
inline constexpr unsigned kCmdFullScreen = 32774;
inline constexpr unsigned kCmdOpen = 32784;
inline constexpr unsigned kCmdSetAsDefault = 32788;
inline constexpr unsigned kCmdAbout = 32789;
inline constexpr unsigned kCmdZoom50 = 32790;
inline constexpr unsigned kCmdZoom100 = 32791;
inline constexpr unsigned kCmdZoom200 = 32792;
inline constexpr unsigned kCmdInformation = 32794;
inline constexpr unsigned kCmdJumpForward = 32796;
inline constexpr unsigned kCmdJumpBackward = 32797;
inline constexpr unsigned kCmdMute = 32798;
inline constexpr unsigned kCmdVolumeUp = 32799;
inline constexpr unsigned kCmdVolumeDown = 32800;
inline constexpr unsigned kCmdAlwaysOnTop = 32801;
inline constexpr unsigned kCmdAspectStretch = 32804;
inline constexpr unsigned kCmdAspect16x9 = 32807;
inline constexpr unsigned kCmdAspectOriginal = 32809;
inline constexpr unsigned kCmdAspect4x3 = 32810;
inline constexpr unsigned kCmdPlayPause = 32814;
inline constexpr unsigned kCmdEscape = 32825;
inline constexpr unsigned kCmdExtractAudio = 32870;
inline constexpr unsigned kCmdSaveCopyAs = 32871;
inline constexpr unsigned kCmdSaveRepairedCopy = 32872;

// The player's context menu and its keyboard table.
inline constexpr int kMenuPlayerContext = 130;
inline constexpr int kAccelPlayer = 128;

} // namespace res
