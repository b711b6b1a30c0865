#include "windows/player/ClipCommands.h"

#include "flv/io/FlvPaths.h"
#include "flv/media/EditJobs.h"
#include "flv/media/MediaJobs.h"
#include "host/MovieRequest.h"
#include "res/ResourceIds.h"
#include "windows/player/CopyFlow.h"
#include "windows/player/PlayerMovie.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kUnset = contract::kClipUnset;

// "01m20s", "1h02m03s".
std::string NameTime(int ms)
{
    const int seconds = std::max(ms, 0) / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%dh%02dm%02ds", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%02dm%02ds", seconds / 60, seconds % 60);
    return text;
}

// "01:20", as the seek bar's times are.
std::string ShownTime(int ms)
{
    const int seconds = (std::max(ms, 0) + 500) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

} // namespace

std::string ClipFileName(int startMs, int endMs, const std::string& extension)
{
    // A file whose length is not known yet: its end by name.
    const std::string end = endMs == kUnset ? "end" : NameTime(endMs);
    return "clip_" + NameTime(startMs == kUnset ? 0 : startMs) + "-" + end + "." + extension;
}

std::string ClipMessage(int startMs, int endMs)
{
    if (startMs == kUnset && endMs == kUnset)
        return "Clip cleared";
    if (endMs == kUnset)
        return "Clip from " + ShownTime(startMs) + " to the end";
    if (startMs == kUnset)
        return "Clip from the start to " + ShownTime(endMs);
    return "Clip " + ShownTime(startMs) + " - " + ShownTime(endMs);
}

CopyRun* RunSaveClipFlow(QWidget* owner, const std::string& filePath, int startMs, int endMs,
                         int fileEndMs, int progressDelayMs)
{
    flv::CutSpan span;
    span.from = startMs == kUnset ? 0 : startMs / 1000.0;
    if (endMs != kUnset)
        span.to = endMs / 1000.0;
    // FLV always: the packets as they are; MP4 or Matroska where the streams fit.
    std::vector<SaveType> types{{TypeLabel("flv"), "flv"}};
    std::vector<std::string> extensions;
    if (flv::media::RemuxExtensions(filePath, extensions).ok())
        for (const std::string& extension : extensions)
            types.push_back({TypeLabel(extension), extension});
    const int end = endMs != kUnset ? endMs : fileEndMs > 0 ? fileEndMs : kUnset;
    const std::string name = ClipFileName(startMs, end, types.front().extension);
    CopyRequest request{
        filePath,
        "SaveClipSaveDialog",
        flv::DirectoryOf(filePath) + "/" + name,
        std::move(types),
        [filePath, span](const std::string& output, const flv::JobControl& control) {
            return flv::media::Cut(filePath, output, span, control);
        },
        res::kStrSaveClipProgress,
        res::kMsgSaveClipSucceeded,
        res::kMsgSaveClipFailed,
        progressDelayMs};
    return RunCopyFlow(owner, std::move(request));
}

void ClipCommands::SetStart()
{
    const int at = m_movie.PositionMs();
    if (at < 0)
        return;
    m_startMs = at;
    if (m_endMs != kUnset && m_endMs <= at)
        m_endMs = kUnset;
    Show();
}

void ClipCommands::SetEnd()
{
    const int at = m_movie.PositionMs();
    if (at < 0)
        return;
    m_endMs = at;
    if (m_startMs != kUnset && m_startMs >= at)
        m_startMs = kUnset;
    Show();
}

void ClipCommands::Clear()
{
    m_startMs = m_endMs = kUnset;
    Show();
}

void ClipCommands::Forget()
{
    m_startMs = m_endMs = kUnset;
    m_movie.Send(BuildNumbersRequest(res::kReqSetClip, m_startMs, m_endMs));
}

void ClipCommands::Show()
{
    m_movie.Send(BuildNumbersRequest(res::kReqSetClip, m_startMs, m_endMs));
    m_movie.ShowMessage(ClipMessage(m_startMs, m_endMs));
}

void ClipCommands::Save(QWidget* owner, const std::string& filePath, int fileEndMs)
{
    RunSaveClipFlow(owner, filePath, m_startMs, m_endMs, fileEndMs);
}
