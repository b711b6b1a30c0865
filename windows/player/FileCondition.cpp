#include "windows/player/FileCondition.h"

#include "flv/check/CheckReport.h"
#include "flv/facts/FlvDisagreements.h"

FileCondition ExamineFile(const std::string& path, std::stop_token stop)
{
    FileCondition condition;
    const flv::CheckReport report = flv::CheckFile(path, false, stop);
    if (!report.readable() || report.stopped)
        return condition;
    const flv::FlvFacts& facts = report.facts;
    condition.repairable = !report.sound() || !facts.declared.keyframes.present;
    condition.hasAudio = facts.measured.hasAudio();
    condition.soundFormat = facts.record.audioHeader >> 4;
    condition.disagreements = flv::DisagreementLines(facts);
    return condition;
}
