#include "windows/player/ExtractAudioFlow.h"

#include "flv/audio/FlvAudioTargets.h"
#include "flv/io/FlvPaths.h"
#include "flv/jobs/FlvTrackExtractor.h"
#include "flv/media/MediaJobs.h"
#include "host/EnsureDirectory.h"
#include "res/ResourceIds.h"
#include "windows/player/JobMessage.h"
#include "windows/player/SaveDialog.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

std::vector<SaveType> TypesFor(unsigned soundFormat)
{
    std::vector<SaveType> types;
    for (const flv::AudioTarget& target : flv::AudioTargetsFor(soundFormat))
        types.push_back({TypeLabel(target.extension), target.extension});
    return types;
}

} // namespace

void RunExtractAudioFlow(QWidget* owner, const std::string& filePath, unsigned soundFormat)
{
    std::vector<SaveType> types = TypesFor(soundFormat);
    if (types.empty()) {
        // Audio with no way out (SoundFormat 15, unknown): the plan's own words
        // say so. Only planned, never run: a job would write beside the file
        // unasked if the file had changed since it was opened.
        flv::AudioPlan plan;
        const flv::JobResult planned = flv::PlanAudioExtraction(filePath, {}, plan);
        if (!planned.ok()) {
            ShowJobMessage(owner, planned, filePath, res::kMsgExtractAudioSucceeded,
                           res::kMsgExtractAudioFailed);
            return;
        }
        types = TypesFor(plan.header >> 4);
    }
    const std::string outputPath =
        AskSavePath(owner, "ExtractAudioSaveDialog",
                    ReplaceExtension(filePath, types.front().extension), types);
    if (outputPath.empty())
        return;
    if (!EnsureDirectory(owner, DirectoryOf(outputPath)))
        return;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const flv::JobResult result = flv::media::ExtractAudio(filePath, outputPath);
    QGuiApplication::restoreOverrideCursor();

    ShowJobMessage(owner, result, filePath, res::kMsgExtractAudioSucceeded,
                   res::kMsgExtractAudioFailed);
}
