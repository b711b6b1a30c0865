// What the host shares with its movies: the names of the main timeline's
// variables that the host reads or writes, of the functions it calls and of
// the commands it handles, the codes both sides read, the request each
// template of the string table makes, and the player window's title.
// The movies' side is movies/common/Contract.js; ContractTest evaluates it
// and checks that every name and code there is the one here.
#pragma once

#include "res/ResourceIds.h"

#include <string_view>

namespace contract {

// A text or a code under the key that names it in Contract.js.
struct KeyedText
{
    std::string_view key;
    std::string_view text;
};
struct KeyedCode
{
    std::string_view key;
    int value;
};

// Main-timeline variables (Contract.js: Variable, each keyed by itself).
// The Information movie's fields are named by the field table.
namespace var {
inline constexpr char kFlashWidth[] = "FlashWidth";
inline constexpr char kFlashHeight[] = "FlashHeight";
inline constexpr char kPlayingState[] = "PlayingState";
inline constexpr char kIsFullScreen[] = "isFullScreen";
inline constexpr char kAspectRatio[] = "AspectRatio";
inline constexpr char kVideoWidth[] = "videoWidth";
inline constexpr char kVideoHeight[] = "videoHeight";
inline constexpr char kProductName[] = "product_name";
inline constexpr char kProductVersion[] = "product_version";
// The player's bar heights: what a window adds above and below the picture.
inline constexpr char kCaptionBarHeight[] = "CaptionBarHeight";
inline constexpr char kPlayToolsBarHeight[] = "PlayToolsBarHeight";
// The Information movie's lines of where the metadata and the file disagree,
// one a line; empty when they agree.
inline constexpr char kDisagreements[] = "Disagreements";
// What the player plays at: the volume its slider shows (0-100, whether or
// not muted), the mute flag ("true", "false"), the speed, the length in
// seconds (empty while unknown). The desktop's controls show them.
inline constexpr char kSoundVolume[] = "SoundVolume";
inline constexpr char kIsMuting[] = "isMuting";
inline constexpr char kPlaybackSpeed[] = "PlaybackSpeed";
inline constexpr char kVideoDuration[] = "videoDuration";
// The Information movie's plot of the file, sent once its walk is done:
// rows a line ("second,video_kbit,audio_kbit,keyframes,findings", each of
// PlotStep seconds), findings ("ms,e" errors, "ms,w" warnings) and gaps
// ("from_ms,to_ms"). PlotRows stays unset while the walk runs.
inline constexpr char kPlotRows[] = "PlotRows";
inline constexpr char kPlotStep[] = "PlotStep";
inline constexpr char kPlotMarks[] = "PlotMarks";
inline constexpr char kPlotGaps[] = "PlotGaps";
// The player's level meter of a file of sound alone: each channel's peak
// as the meter shows it, in whole dB of full scale, "," between ("-18,-19");
// empty while there is no meter or nothing plays.
inline constexpr char kAudioLevels[] = "AudioLevels";
inline constexpr std::string_view kAll[] = {
    kFlashWidth,         kFlashHeight,   kPlayingState, kIsFullScreen,   kAspectRatio,
    kVideoWidth,         kVideoHeight,   kProductName,  kProductVersion, kCaptionBarHeight,
    kPlayToolsBarHeight, kDisagreements, kSoundVolume,  kIsMuting,       kPlaybackSpeed,
    kVideoDuration,      kPlotRows,      kPlotStep,     kPlotMarks,      kPlotGaps,
    kAudioLevels,
};
} // namespace var

// Functions the host calls (Contract.js: Callback).
namespace callback {
inline constexpr char kOpenFLV[] = "OpenFLV";
inline constexpr char kPausePlay[] = "PausePlay";
inline constexpr char kResetLayout[] = "ResetLayout";
inline constexpr char kMovieSeeking[] = "MovieSeeking";
inline constexpr char kMute[] = "Mute";
inline constexpr char kVolumeChanging[] = "VolumeChanging";
inline constexpr char kPtInRect[] = "ptInRect";
inline constexpr char kSetWindowActive[] = "SetWindowActive";
inline constexpr char kSetZoomRate[] = "SetZoomRate";
inline constexpr char kOnAppMessage[] = "onAppMessage";
inline constexpr char kSeekToPercent[] = "SeekToPercent";
inline constexpr char kStepFrame[] = "StepFrame";
inline constexpr char kChangeSpeed[] = "ChangeSpeed";
inline constexpr char kSaveScreenshot[] = "SaveScreenshot";
inline constexpr char kSetMeasuredDuration[] = "SetMeasuredDuration";
inline constexpr char kResumeAt[] = "ResumeAt";
inline constexpr char kGetPosition[] = "GetPosition";
inline constexpr char kShowMessage[] = "ShowMessage";
inline constexpr char kLoadSubtitles[] = "LoadSubtitles";
inline constexpr char kSelectSubtitles[] = "SelectSubtitles";
inline constexpr char kToggleSubtitles[] = "ToggleSubtitles";
inline constexpr char kShiftSubtitles[] = "ShiftSubtitles";
inline constexpr char kGetSubtitles[] = "GetSubtitles";
inline constexpr char kAbLoop[] = "AbLoop";
// To a time in the file, in milliseconds.
inline constexpr char kSeekTo[] = "SeekTo";
// The seek bar's preview: the key frame's time in ms and its picture's path.
inline constexpr char kShowPreview[] = "ShowPreview";
// The open file's chapters, for the seek bar (kChapterList's lines).
inline constexpr char kSetChapters[] = "SetChapters";
// The clip's start and end in milliseconds, kClipUnset where not set.
inline constexpr char kSetClip[] = "SetClip";
inline constexpr std::string_view kAll[] = {
    kOpenFLV,         kPausePlay,      kResetLayout,     kMovieSeeking,   kMute,
    kVolumeChanging,  kPtInRect,       kSetWindowActive, kSetZoomRate,    kOnAppMessage,
    kSeekToPercent,   kStepFrame,      kChangeSpeed,     kSaveScreenshot, kSetMeasuredDuration,
    kResumeAt,        kGetPosition,    kShowMessage,     kLoadSubtitles,  kSelectSubtitles,
    kToggleSubtitles, kShiftSubtitles, kGetSubtitles,    kAbLoop,         kSeekTo,
    kShowPreview,     kSetChapters,    kSetClip,
};
} // namespace callback

// Commands the movies send (Contract.js: Command); the host ignores the last two.
namespace command {
inline constexpr char kCloseWindow[] = "CloseWindow";
inline constexpr char kMiniWindow[] = "MiniWindow";
inline constexpr char kOpenFLV[] = "OpenFLV";
inline constexpr char kFullScreen[] = "FullScreen";
inline constexpr char kSetZoom[] = "SetZoom";
inline constexpr char kOnDimension[] = "onDimension";
inline constexpr char kOnMetaInfo[] = "onMetaInfo";
inline constexpr char kOnDuration[] = "onDuration";
inline constexpr char kOnStatus[] = "onStatus";
// The file could not be opened or played on; the argument says why.
inline constexpr char kPlayFailed[] = "PlayFailed";
// The playing state, the volume, the mute flag or the speed changed.
inline constexpr char kOnPlayback[] = "onPlayback";
// The seek bar's pointer rests over a time (ms): a preview is wanted.
inline constexpr char kPreviewAt[] = "PreviewAt";
inline constexpr std::string_view kAll[] = {
    kCloseWindow, kMiniWindow, kOpenFLV,  kFullScreen, kSetZoom,    kOnDimension,
    kOnMetaInfo,  kOnDuration, kOnStatus, kPlayFailed, kOnPlayback, kPreviewAt,
};
} // namespace command

// The stream's status at the end of a file, and after a jump, as onStatus
// passes them on.
inline constexpr char kStatusPlayStop[] = "NetStream.Play.Stop";
inline constexpr char kStatusSeekNotify[] = "NetStream.Seek.Notify";

// The texts of onAppMessage, around the context menu (Contract.js: AppMessage).
inline constexpr char kShowMenu[] = "show_menu";
inline constexpr char kHideMenu[] = "hide_menu";
inline constexpr KeyedText kAppMessages[] = {{"ShowMenu", kShowMenu}, {"HideMenu", kHideMenu}};

// The texts of VolumeChanging (Contract.js: VolumeStep): a step up, a step
// down, or no change, for the answer.
inline constexpr char kVolumeUp[] = "+";
inline constexpr char kVolumeDown[] = "-";
inline constexpr char kVolumeQuery[] = "=";
inline constexpr KeyedText kVolumeSteps[] = {
    {"Up", kVolumeUp}, {"Down", kVolumeDown}, {"Query", kVolumeQuery}};

// The texts of ChangeSpeed (Contract.js: SpeedStep): a step faster, a step
// slower, or back to normal.
inline constexpr char kSpeedUp[] = "+";
inline constexpr char kSpeedDown[] = "-";
inline constexpr char kSpeedNormal[] = "1";
inline constexpr KeyedText kSpeedSteps[] = {
    {"Up", kSpeedUp}, {"Down", kSpeedDown}, {"Normal", kSpeedNormal}};

// PlayingState (Contract.js: Playing); 1 or more means a file is open.
enum PlayingState : int
{
    kNoFile = -1,
    kPlaying = 1,
    kPaused = 2
};
inline constexpr KeyedCode kPlayingStates[] = {
    {"NoFile", kNoFile}, {"Playing", kPlaying}, {"Paused", kPaused}};

// SetZoomRate's argument (Contract.js: Zoom).
enum ZoomRate : int
{
    kZoomHalf = 3,
    kZoomActual = 1,
    kZoomDouble = 2
};
inline constexpr KeyedCode kZoomRates[] = {
    {"Half", kZoomHalf}, {"Actual", kZoomActual}, {"Double", kZoomDouble}};

// AspectRatio (Contract.js: Aspect).
enum AspectRatio : int
{
    kAspectStretch = 0,
    kAspectOriginal = 1,
    kAspect4x3 = 2,
    kAspect16x9 = 3
};
inline constexpr KeyedCode kAspectRatios[] = {{"Stretch", kAspectStretch},
                                              {"Original", kAspectOriginal},
                                              {"Ratio4x3", kAspect4x3},
                                              {"Ratio16x9", kAspect16x9}};

// GetSubtitles' answer, one line a subtitle track: id, separator, "1" for
// the one shown (else "0"), separator, its name (Contract.js: SubtitleList).
// SelectSubtitles with kSubtitlesOff shows none.
inline constexpr char kSubtitleSeparator[] = "\t";
inline constexpr int kSubtitlesOff = 0;
inline constexpr KeyedText kSubtitleList[] = {{"Separator", kSubtitleSeparator}};
// (Contract.js: SubtitleTrack)
inline constexpr KeyedCode kSubtitleTracks[] = {{"Off", kSubtitlesOff}};

// SetChapters' text, one chapter a line in time order: its time in whole
// milliseconds, the separator, its name (Contract.js: ChapterList).
inline constexpr char kChapterSeparator[] = "\t";
inline constexpr KeyedText kChapterList[] = {{"Separator", kChapterSeparator}};
// SetClip's end that is not set (Contract.js: Clip): a clip from the start,
// or to the end, of the file.
inline constexpr int kClipUnset = -1;
inline constexpr KeyedCode kClipEnds[] = {{"Unset", kClipUnset}};

// ptInRect's answer: what a press at that point starts (Contract.js: Drag).
enum DragMode : int
{
    kDragNone = 0,
    kDragMove = 1,
    kDragResize = 2
};
inline constexpr KeyedCode kDragModes[] = {
    {"None", kDragNone}, {"Move", kDragMove}, {"Resize", kDragResize}};

// A second start finds the running player window by this title
// (Contract.js: PlayerWindowTitle, which the player's caption shows).
inline constexpr char kPlayerWindowTitle[] = "Tavrin ZAZ Uzeraz";

// The function each request template of the string table calls; the table
// checks its templates against this when it is compiled.
struct Request
{
    unsigned id;
    std::string_view callback;
};
inline constexpr Request kRequests[] = {
    {res::kReqOpenFLV, callback::kOpenFLV},
    {res::kReqPausePlay, callback::kPausePlay},
    {res::kReqResetLayout, callback::kResetLayout},
    {res::kReqMovieSeeking, callback::kMovieSeeking},
    {res::kReqMute, callback::kMute},
    {res::kReqVolumeText, callback::kVolumeChanging},
    {res::kReqPtInRect, callback::kPtInRect},
    {res::kReqSetWindowActive, callback::kSetWindowActive},
    {res::kReqVolumeNumber, callback::kVolumeChanging},
    {res::kReqSetZoomRate, callback::kSetZoomRate},
    {res::kReqAppMessage, callback::kOnAppMessage},
    {res::kReqSeekToPercent, callback::kSeekToPercent},
    {res::kReqStepFrame, callback::kStepFrame},
    {res::kReqChangeSpeed, callback::kChangeSpeed},
    {res::kReqSaveScreenshot, callback::kSaveScreenshot},
    {res::kReqSetMeasuredDuration, callback::kSetMeasuredDuration},
    {res::kReqResumeAt, callback::kResumeAt},
    {res::kReqGetPosition, callback::kGetPosition},
    {res::kReqShowMessage, callback::kShowMessage},
    {res::kReqLoadSubtitles, callback::kLoadSubtitles},
    {res::kReqSelectSubtitles, callback::kSelectSubtitles},
    {res::kReqToggleSubtitles, callback::kToggleSubtitles},
    {res::kReqShiftSubtitles, callback::kShiftSubtitles},
    {res::kReqGetSubtitles, callback::kGetSubtitles},
    {res::kReqAbLoop, callback::kAbLoop},
    {res::kReqSeekTo, callback::kSeekTo},
    {res::kReqShowPreview, callback::kShowPreview},
    {res::kReqSetChapters, callback::kSetChapters},
    {res::kReqSetClip, callback::kSetClip},
};

} // namespace contract
