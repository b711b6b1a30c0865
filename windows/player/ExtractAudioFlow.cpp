#include "windows/player/ExtractAudioFlow.h"

#include "flv/FlvAudioTargets.h"
#include "flv/FlvPaths.h"
#include "flv/media/MediaJobs.h"
#include "res/ResourceIds.h"
#include "windows/player/ExtractMp3Flow.h"
#include "windows/player/JobMessage.h"
#include "windows/player/SaveDialog.h"

#include <QCursor>
#include <QGuiApplication>

void RunExtractAudioFlow(QWidget* owner, const std::string& filePath, unsigned soundFormat)
{
    std::vector<SaveType> types;
    for (const flv::AudioTarget& target : flv::AudioTargetsFor(soundFormat))
        types.push_back({TypeLabel(target.extension), target.extension});
    if (types.empty()) {
        // Audio with no way out (SoundFormat 15, unknown): the job's own words say so.
        ShowJobMessage(owner, flv::media::ExtractAudio(filePath, {}), filePath,
                       res::kMsgExtractAudioSucceeded, res::kMsgExtractAudioFailed);
        return;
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
