#include "windows/player/FileCondition.h"

#include "flv/check/CheckReport.h"
#include "flv/facts/FlvDisagreements.h"

OpenWalk WalkAtOpen(const std::string& path, std::stop_token stop)
{
    OpenWalk walk;
    std::vector<flv::media::KeyFrameTag> keyFrames;
    const flv::CheckReport report =
        flv::CheckFile(path, false, stop, [&keyFrames](const flv::CheckedTag& tag) {
            keyFrames.push_back({tag.offset, tag.header.timestamp});
        });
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
    condition.chapters = ChaptersOf(facts.cuePoints);
    // Damage, or a codec that changes, puts tags where a walk that plays
    // the file would not take them.
    if (!report.damaged() &&
        report.counts[static_cast<std::size_t>(flv::FindingKind::CodecChange)] == 0)
        walk.keyFrames = std::move(keyFrames);
    return walk;
}
