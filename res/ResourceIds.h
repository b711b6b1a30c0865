// Ids of the string table and of the embedded movies.
#pragma once

namespace res {

// Invoke request templates (host to movie).
inline constexpr unsigned kReqOpenFLV = 132;
inline constexpr unsigned kReqPausePlay = 133;
inline constexpr unsigned kReqResetLayout = 134;
inline constexpr unsigned kReqMovieSeeking = 135;
inline constexpr unsigned kReqMute = 136;
inline constexpr unsigned kReqVolumeText = 137;
inline constexpr unsigned kReqPtInRect = 141;
inline constexpr unsigned kReqSetWindowActive = 142;
inline constexpr unsigned kReqVolumeNumber = 143;
inline constexpr unsigned kReqSetZoomRate = 144;
inline constexpr unsigned kReqAppMessage = 154;

// Messages and texts of audio extraction, opening files and start-up.
inline constexpr unsigned kMsgDirectoryInvalid = 138;
inline constexpr unsigned kMsgDirectoryMissing = 139;
inline constexpr unsigned kMsgDirectoryCreateFailed = 140;
inline constexpr unsigned kStrOpenFilter = 145;
inline constexpr unsigned kStrMp3Filter = 146;
inline constexpr unsigned kStrMp3Extension = 148;
inline constexpr unsigned kMsgExtractSucceeded = 150;
inline constexpr unsigned kMsgExtractFailed = 151;
inline constexpr unsigned kMsgRuntimeTooOld = 152;
inline constexpr unsigned kStrRuntimeAddress = 153;

// Messages and texts of the other copies out of a file: any audio, the whole
// file as MP4 or Matroska, the repaired copy.
inline constexpr unsigned kMsgExtractAudioSucceeded = 180;
inline constexpr unsigned kMsgExtractAudioFailed = 181;
inline constexpr unsigned kMsgSaveCopySucceeded = 182;
inline constexpr unsigned kMsgSaveCopyFailed = 183;
inline constexpr unsigned kStrSaveCopyProgress = 184;
inline constexpr unsigned kMsgRepairSucceeded = 185;
inline constexpr unsigned kMsgRepairFailed = 186;
inline constexpr unsigned kStrRepairExtension = 187;

// Embedded movies.
inline constexpr int kMovieAbout = 105;
inline constexpr int kMoviePlayer = 106;
inline constexpr int kMovieInfo = 107;

} // namespace res
