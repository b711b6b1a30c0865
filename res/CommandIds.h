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
inline constexpr unsigned kCmdJumpForwardMinute = 32830;
inline constexpr unsigned kCmdJumpBackwardMinute = 32831;
inline constexpr unsigned kCmdGoToStart = 32832;
inline constexpr unsigned kCmdNextFrame = 32833;
inline constexpr unsigned kCmdPreviousFrame = 32834;
inline constexpr unsigned kCmdFaster = 32835;
inline constexpr unsigned kCmdSlower = 32836;
inline constexpr unsigned kCmdNormalSpeed = 32837;
inline constexpr unsigned kCmdNextFile = 32838;
inline constexpr unsigned kCmdPreviousFile = 32839;
inline constexpr unsigned kCmdScreenshot = 32840;
inline constexpr unsigned kCmdRememberPositions = 32841;
// Where the recent files go in the Recent Files sub-menu.
inline constexpr unsigned kCmdRecentFiles = 32842;
// 10 % to 90 % of the file: kCmdGoToPercent + 1 to + 9.
inline constexpr unsigned kCmdGoToPercent = 32850;
// The recent files, the newest first: kCmdRecentFile + 0 to + 9.
inline constexpr unsigned kCmdRecentFile = 32860;
inline constexpr unsigned kCmdExtractAudio = 32870;
inline constexpr unsigned kCmdSaveCopyAs = 32871;
inline constexpr unsigned kCmdSaveRepairedCopy = 32872;
inline constexpr unsigned kCmdLoadSubtitles = 32880;
// Where the subtitle tracks go in the Subtitles sub-menu.
inline constexpr unsigned kCmdSubtitleTracks = 32881;
inline constexpr unsigned kCmdSubtitlesOff = 32882;
inline constexpr unsigned kCmdToggleSubtitles = 32883;
inline constexpr unsigned kCmdSubtitlesEarlier = 32884;
inline constexpr unsigned kCmdSubtitlesLater = 32885;
inline constexpr unsigned kCmdAbLoop = 32886;
inline constexpr unsigned kCmdClose = 32887;
inline constexpr unsigned kCmdClearRecentFiles = 32888;
inline constexpr unsigned kCmdPlayFolder = 32889;
// Where the files of the list go in the Playlist sub-menu.
inline constexpr unsigned kCmdPlaylist = 32890;
// The files of the list, in order: kCmdPlaylistItem + 0 to + 39.
inline constexpr unsigned kCmdPlaylistItem = 32920;
inline constexpr unsigned kMaxPlaylistItems = 40;
// The subtitle tracks, in the movie's order: kCmdSubtitleTrack + 0 to + 19.
inline constexpr unsigned kCmdSubtitleTrack = 32900;
inline constexpr unsigned kMaxSubtitleTracks = 20;
// What the media keys and the desktop's player controls ask for beside the
// menu's commands: play and pause apart, stop, bring the window forward; and
// with a value, a time, a volume, a speed, a file to open.
inline constexpr unsigned kCmdPlay = 32970;
inline constexpr unsigned kCmdPause = 32971;
inline constexpr unsigned kCmdStop = 32972;
inline constexpr unsigned kCmdRaise = 32973;
inline constexpr unsigned kCmdSeekTo = 32975;
inline constexpr unsigned kCmdSetVolume = 32976;
inline constexpr unsigned kCmdSetSpeed = 32977;
inline constexpr unsigned kCmdOpenPath = 32978;
// The open file's chapters and its clip.
inline constexpr unsigned kCmdNextChapter = 33101;
inline constexpr unsigned kCmdPreviousChapter = 33102;
// Where the chapters go in the Chapters sub-menu.
inline constexpr unsigned kCmdChapters = 33100;
// The chapters, in time order: kCmdChapter + 0 to + 99.
inline constexpr unsigned kCmdChapter = 33200;
inline constexpr unsigned kMaxChapterItems = 100;
inline constexpr unsigned kCmdClipStart = 33103;
inline constexpr unsigned kCmdClipEnd = 33104;
inline constexpr unsigned kCmdClearClip = 33105;
inline constexpr unsigned kCmdSaveClip = 33106;

// The player's context menu and its keyboard table.
inline constexpr int kMenuPlayerContext = 130;
inline constexpr int kAccelPlayer = 128;

} // namespace res
