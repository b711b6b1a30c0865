#include "res/StringTable.h"

#include "res/MovieContract.h"
#include "res/ResourceIds.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace res {
namespace {

struct Entry
{
    unsigned id;
    const char* text;
};

// Sorted by id. Request templates must stay exact: the movies match them.
constexpr Entry kStrings[] = {
    {kReqOpenFLV, "<invoke name=\"OpenFLV\"><arguments><string>%s</string></arguments></invoke>"},
    {kReqPausePlay, "<invoke name=\"PausePlay\"></invoke>"},
    {kReqResetLayout, "<invoke name=\"ResetLayout\"></invoke>"},
    {kReqMovieSeeking,
     "<invoke name=\"MovieSeeking\"><arguments><number>%d</number></arguments></invoke>"},
    {kReqMute, "<invoke name=\"Mute\"></invoke>"},
    {kReqVolumeText,
     "<invoke name=\"VolumeChanging\"><arguments><string>%s</string></arguments></invoke>"},
    {kMsgDirectoryInvalid, "Directory \"%s\" is not valid!"},
    {kMsgDirectoryMissing, "Directory \"%s\" does not exist. Would you like to create it now?"},
    {kMsgDirectoryCreateFailed, "Failed to create directory:\r\n%s"},
    {kReqPtInRect, "<invoke name=\"ptInRect\"><arguments><number>%d</number><number>%d</number>"
                   "</arguments></invoke>"},
    {kReqSetWindowActive,
     "<invoke name=\"SetWindowActive\"><arguments><number>%d</number></arguments></invoke>"},
    {kReqVolumeNumber,
     "<invoke name=\"VolumeChanging\"><arguments><number>%d</number></arguments></invoke>"},
    {kReqSetZoomRate,
     "<invoke name=\"SetZoomRate\"><arguments><number>%d</number></arguments></invoke>"},
    {kStrOpenFilter, "Flash Video Files|*.flv|All Files|*.*||"},
    {kStrMp3Filter, "MP3 Files(*.mp3)|*.mp3||"},
    {kStrMp3Extension, "mp3"},
    {kMsgExtractSucceeded, "Extract MP3 from %s successed."},
    {kMsgExtractFailed, "Extract MP3 from %s failed."},
    {kMsgRuntimeTooOld, "Tavrin ZAZ Uzeraz can't run because the version of the movie runtime on "
                        "your system is too old.\r\nDo you want to get the latest movie runtime?"},
    // Where the user is sent to get the runtime; a setting, kept with the texts.
    {kStrRuntimeAddress, "https://www.tavrin-digital.com/uzeraz/runtime"},
    {kReqAppMessage,
     "<invoke name=\"onAppMessage\"><arguments><string>%s</string></arguments></invoke>"},
    {kReqSeekToPercent,
     "<invoke name=\"SeekToPercent\"><arguments><number>%d</number></arguments></invoke>"},
    {kReqStepFrame,
     "<invoke name=\"StepFrame\"><arguments><number>%d</number></arguments></invoke>"},
    {kReqChangeSpeed,
     "<invoke name=\"ChangeSpeed\"><arguments><string>%s</string></arguments></invoke>"},
    {kReqSaveScreenshot,
     "<invoke name=\"SaveScreenshot\"><arguments><string>%s</string></arguments></invoke>"},
    {kReqSetMeasuredDuration,
     "<invoke name=\"SetMeasuredDuration\"><arguments><number>%d</number></arguments></invoke>"},
    {kReqResumeAt, "<invoke name=\"ResumeAt\"><arguments><number>%d</number></arguments></invoke>"},
    {kReqGetPosition, "<invoke name=\"GetPosition\"></invoke>"},
    {kReqShowMessage,
     "<invoke name=\"ShowMessage\"><arguments><string>%s</string></arguments></invoke>"},
    {kReqSeekTo, "<invoke name=\"SeekTo\"><arguments><number>%d</number></arguments></invoke>"},
    {kMsgOpenFailed, "\"%s\" cannot be opened: %s"},
    {kStrNoSuchFile, "there is no such file."},
    {kStrCannotRead, "it cannot be read (%s)."},
    {kStrEmptyFile, "the file is empty."},
    {kStrTooShort, "it is too short to be an FLV file."},
    {kStrNotFlv, "it is not an FLV file."},
    {kStrBadVersion, "it is an FLV file of version %d, and only version 1 can be played."},
    {kMsgPlayFailed, "\"%s\" cannot be played: %s."},
    {kStrFolder, "it is a folder, not a file."},
    {kStrNotRegularFile, "it is not a file that can be read from its start (a pipe or a device)."},
    {kMsgExtractAudioSucceeded, "The audio of %s was saved as %s."},
    {kMsgExtractAudioFailed, "The audio of %s could not be saved: %s."},
    {kMsgSaveCopySucceeded, "A copy of %s was saved as %s."},
    {kMsgSaveCopyFailed, "A copy of %s could not be saved: %s."},
    {kStrSaveCopyProgress, "Saving a copy of %s..."},
    {kMsgRepairSucceeded, "A repaired copy of %s was saved as %s.\r\nMended:\r\n%s"},
    {kMsgRepairFailed, "A repaired copy of %s could not be saved: %s."},
    {kStrRepairExtension, "fixed.flv"},
    {kMsgSaveClipSucceeded, "The clip of %s was saved as %s."},
    {kMsgSaveClipFailed, "The clip of %s could not be saved: %s."},
    {kStrSaveClipProgress, "Saving the clip of %s..."},
    {kStrExtractMp3Progress, "Extracting MP3 from %s..."},
    {kStrExtractAudioProgress, "Saving the audio of %s..."},
    {kStrRepairProgress, "Saving a repaired copy of %s..."},
    {kReqLoadSubtitles,
     "<invoke name=\"LoadSubtitles\"><arguments><string>%s</string></arguments></invoke>"},
    {kReqSelectSubtitles,
     "<invoke name=\"SelectSubtitles\"><arguments><number>%d</number></arguments></invoke>"},
    {kReqToggleSubtitles, "<invoke name=\"ToggleSubtitles\"></invoke>"},
    {kReqShiftSubtitles,
     "<invoke name=\"ShiftSubtitles\"><arguments><number>%d</number></arguments></invoke>"},
    {kReqGetSubtitles, "<invoke name=\"GetSubtitles\"></invoke>"},
    {kReqAbLoop, "<invoke name=\"AbLoop\"></invoke>"},
    {kReqSetChapters,
     "<invoke name=\"SetChapters\"><arguments><string>%s</string></arguments></invoke>"},
    {kReqSetClip, "<invoke name=\"SetClip\"><arguments><number>%d</number><number>%d</number>"
                  "</arguments></invoke>"},
    {kReqShowPreview,
     "<invoke name=\"ShowPreview\"><arguments><number>%d</number><string>%s</string>"
     "</arguments></invoke>"},
};

static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }));

constexpr std::string_view TextOf(unsigned id)
{
    for (const Entry& entry : kStrings)
        if (entry.id == id)
            return entry.text;
    return {};
}

// The function a request template calls: the name in its <invoke name="...">.
constexpr std::string_view InvokedName(std::string_view text)
{
    constexpr std::string_view open = "<invoke name=\"";
    if (!text.starts_with(open))
        return {};
    text.remove_prefix(open.size());
    return text.substr(0, text.find('"'));
}

// Every template is a request of the contract, and calls the function that
// the contract gives it.
constexpr bool RequestsFollowTheContract()
{
    std::size_t templates = 0;
    for (const Entry& entry : kStrings)
        if (std::string_view(entry.text).starts_with("<invoke"))
            ++templates;
    if (templates != std::size(contract::kRequests))
        return false;
    for (const contract::Request& request : contract::kRequests)
        if (InvokedName(TextOf(request.id)) != request.callback)
            return false;
    return true;
}
static_assert(RequestsFollowTheContract(), "a request template calls another function than "
                                           "res/MovieContract.h gives it");

} // namespace

const char* FindString(unsigned id)
{
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const Entry& e, unsigned key) { return e.id < key; });
    return it != std::end(kStrings) && it->id == id ? it->text : nullptr;
}

} // namespace res
