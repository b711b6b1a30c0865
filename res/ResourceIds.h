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
inline constexpr unsigned kReqSeekToPercent = 160;
inline constexpr unsigned kReqStepFrame = 161;
inline constexpr unsigned kReqChangeSpeed = 162;
inline constexpr unsigned kReqSaveScreenshot = 163;
inline constexpr unsigned kReqSetMeasuredDuration = 164;
inline constexpr unsigned kReqResumeAt = 165;
inline constexpr unsigned kReqGetPosition = 166;
inline constexpr unsigned kReqShowMessage = 167;
inline constexpr unsigned kReqLoadSubtitles = 200;
inline constexpr unsigned kReqSelectSubtitles = 201;
inline constexpr unsigned kReqToggleSubtitles = 202;
inline constexpr unsigned kReqShiftSubtitles = 203;
inline constexpr unsigned kReqGetSubtitles = 204;
inline constexpr unsigned kReqAbLoop = 205;
inline constexpr unsigned kReqSeekTo = 168;
inline constexpr unsigned kReqShowPreview = 230;
inline constexpr unsigned kReqSetChapters = 206;
inline constexpr unsigned kReqSetClip = 207;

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

// What the user is told when a file cannot be opened or played: the message
// and the reasons that complete it.
inline constexpr unsigned kMsgOpenFailed = 170;
inline constexpr unsigned kStrNoSuchFile = 171;
inline constexpr unsigned kStrCannotRead = 172;
inline constexpr unsigned kStrEmptyFile = 173;
inline constexpr unsigned kStrTooShort = 174;
inline constexpr unsigned kStrNotFlv = 175;
inline constexpr unsigned kStrBadVersion = 176;
inline constexpr unsigned kMsgPlayFailed = 177;
inline constexpr unsigned kStrFolder = 178;
inline constexpr unsigned kStrNotRegularFile = 179;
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
// The clip, saved as cut writes it.
inline constexpr unsigned kMsgSaveClipSucceeded = 188;
inline constexpr unsigned kMsgSaveClipFailed = 189;
inline constexpr unsigned kStrSaveClipProgress = 190;
// What a copy's progress says while it runs.
inline constexpr unsigned kStrExtractMp3Progress = 196;
inline constexpr unsigned kStrExtractAudioProgress = 197;
inline constexpr unsigned kStrRepairProgress = 198;

// Embedded movies.
inline constexpr int kMovieAbout = 105;
inline constexpr int kMoviePlayer = 106;
inline constexpr int kMovieInfo = 107;

} // namespace res
