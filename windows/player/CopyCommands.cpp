#include "windows/player/CopyCommands.h"

#include "flv/audio/FlvAudioTargets.h"
#include "flv/io/FlvPaths.h"
#include "flv/jobs/AudioExtraction.h"
#include "flv/jobs/FlvRepair.h"
#include "flv/media/MediaJobs.h"
#include "host/ResString.h"
#include "res/ResourceIds.h"
#include "windows/player/CopyFlow.h"
#include "windows/player/PlayerFiles.h"

namespace {

std::vector<SaveType> TypesOf(const std::vector<std::string>& extensions)
{
    std::vector<SaveType> types;
    for (const std::string& extension : extensions)
        types.push_back({TypeLabel(extension), extension});
    return types;
}

std::vector<SaveType> AudioTypesFor(unsigned soundFormat)
{
    std::vector<std::string> extensions;
    for (const flv::AudioTarget& target : flv::AudioTargetsFor(soundFormat))
        extensions.push_back(target.extension);
    return TypesOf(extensions);
}

} // namespace

CopyRun* RunExtractMp3Flow(QWidget* owner, const std::string& filePath, const flv::FlvInfo& info,
                           int progressDelayMs)
{
    const std::string extension = LoadResString(res::kStrMp3Extension);
    CopyRequest request{
        filePath,
        "ExtractMp3SaveDialog",
        flv::ReplaceExtension(filePath, extension),
        TypesOf({extension}),
        [input = info.path](const std::string& output, const flv::JobControl& control) {
            return flv::ExtractMp3(input, output, control);
        },
        res::kStrExtractMp3Progress,
        res::kMsgExtractSucceeded,
        res::kMsgExtractFailed,
        progressDelayMs};
    return RunCopyFlow(owner, std::move(request));
}

CopyRun* RunExtractAudioFlow(QWidget* owner, const std::string& filePath, unsigned soundFormat,
                             int progressDelayMs)
{
    CopyRequest request{filePath,
                        "ExtractAudioSaveDialog",
                        {},
                        AudioTypesFor(soundFormat),
                        [filePath](const std::string& output, const flv::JobControl& control) {
                            return flv::media::ExtractAudio(filePath, output, control);
                        },
                        res::kStrExtractAudioProgress,
                        res::kMsgExtractAudioSucceeded,
                        res::kMsgExtractAudioFailed,
                        progressDelayMs};
    if (request.types.empty()) {
        // Audio with no way out (SoundFormat 15, unknown): the plan's own words
        // say so. Only planned, never run: a job would write beside the file
        // unasked if the file had changed since it was opened.
        flv::AudioPlan plan;
        const flv::JobResult planned = flv::PlanAudioExtraction(filePath, {}, plan);
        if (!planned.ok()) {
            ShowCopyMessage(owner, request, planned);
            return nullptr;
        }
        request.types = AudioTypesFor(plan.header >> 4);
    }
    request.defaultPath = flv::ReplaceExtension(filePath, request.types.front().extension);
    return RunCopyFlow(owner, std::move(request));
}

CopyRun* RunSaveCopyFlow(QWidget* owner, const std::string& filePath, int progressDelayMs)
{
    CopyRequest request{filePath,
                        "SaveCopySaveDialog",
                        {},
                        {},
                        [filePath](const std::string& output, const flv::JobControl& control) {
                            return flv::media::Remux(filePath, output, control);
                        },
                        res::kStrSaveCopyProgress,
                        res::kMsgSaveCopySucceeded,
                        res::kMsgSaveCopyFailed,
                        progressDelayMs};
    std::vector<std::string> extensions;
    const flv::JobResult planned = flv::media::RemuxExtensions(filePath, extensions);
    if (!planned.ok() || extensions.empty()) {
        ShowCopyMessage(owner, request, planned);
        return nullptr;
    }
    request.types = TypesOf(extensions);
    request.defaultPath = flv::ReplaceExtension(filePath, extensions.front());
    return RunCopyFlow(owner, std::move(request));
}

CopyRun* RunRepairFlow(QWidget* owner, const std::string& filePath, int progressDelayMs)
{
    CopyRequest request{filePath,
                        "RepairSaveDialog",
                        flv::ReplaceExtension(filePath, LoadResString(res::kStrRepairExtension)),
                        {{"FLV Files", "flv"}},
                        [filePath](const std::string& output, const flv::JobControl& control) {
                            flv::JobResult r = flv::RepairFile(filePath, output, control);
                            if (r.ok() && r.notes.empty())
                                r.notes.push_back("nothing: the file was sound.");
                            return r;
                        },
                        res::kStrRepairProgress,
                        res::kMsgRepairSucceeded,
                        res::kMsgRepairFailed,
                        progressDelayMs};
    return RunCopyFlow(owner, std::move(request));
}

void CopyCommands::ExtractMp3()
{
    RunExtractMp3Flow(m_owner, m_files.path(), m_files.info());
}

void CopyCommands::ExtractAudio()
{
    RunExtractAudioFlow(m_owner, m_files.path(), m_files.condition().soundFormat);
}

void CopyCommands::SaveCopyAs()
{
    RunSaveCopyFlow(m_owner, m_files.path());
}

void CopyCommands::SaveRepairedCopy()
{
    RunRepairFlow(m_owner, m_files.path());
}
