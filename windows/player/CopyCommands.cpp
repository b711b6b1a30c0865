#include "windows/player/CopyCommands.h"

#include "windows/player/ExtractAudioFlow.h"
#include "windows/player/ExtractMp3Flow.h"
#include "windows/player/PlayerFiles.h"
#include "windows/player/RepairFlow.h"
#include "windows/player/SaveCopyFlow.h"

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
