// The commands that write a copy out of the open file: any audio, the whole
// file as MP4 or Matroska, the repaired copy.
#include "windows/player/PlayerDialog.h"

#include "res/CommandIds.h"
#include "windows/player/ExtractAudioFlow.h"
#include "windows/player/RepairFlow.h"
#include "windows/player/SaveCopyFlow.h"

void PlayerDialog::OnExtractAudio()
{
    if (IsCommandDisabled(res::kCmdExtractAudio))
        return;
    RunExtractAudioFlow(this, m_filePath, m_fileCondition.soundFormat);
}

void PlayerDialog::OnSaveCopyAs()
{
    if (IsCommandDisabled(res::kCmdSaveCopyAs))
        return;
    RunSaveCopyFlow(this, m_filePath);
}

void PlayerDialog::OnSaveRepairedCopy()
{
    if (IsCommandDisabled(res::kCmdSaveRepairedCopy))
        return;
    RunRepairFlow(this, m_filePath);
}
