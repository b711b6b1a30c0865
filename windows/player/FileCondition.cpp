#include "windows/player/FileCondition.h"

#include "flv/check/CheckReport.h"
#include "flv/facts/FlvDisagreements.h"

OpenWalk WalkAtOpen(const std::string& path, std::stop_token stop)
{
    OpenWalk walk;
    const flv::CheckReport report = flv::CheckFile(path, false, stop);
    if (report.stopped)
        return walk;
    walk.done = true;
    walk.record = report.facts.record;
    if (!report.readable())
        return walk;
    const flv::FlvFacts& facts = report.facts;
    FileCondition& condition = walk.condition;
    condition.repairable = !report.sound() || !facts.declared.keyframes.present;
    condition.hasAudio = facts.measured.hasAudio();
    condition.soundFormat = facts.record.audioHeader >> 4;
    condition.disagreements = flv::DisagreementLines(facts);
    return walk;
}
