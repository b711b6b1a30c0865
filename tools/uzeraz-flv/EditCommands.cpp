// uzeraz-flv cut IN OUT --from T [--to T] [--exact] and join IN1 IN2 [IN...]
// OUT: an .flv output is written here, .mp4 and .mkv by the companion (the
// remux), and so is every exact cut (its first pictures are encoded anew).
#include "CommandLine.h"
#include "Commands.h"
#include "JobConsole.h"
#include "MediaCompanion.h"

#include "flv/audio/FlvAudioTargets.h"
#include "flv/jobs/FlvEdit.h"

namespace {

bool IsFlvOutput(const std::string& path)
{
    return flv::LowerExtension(path) == "flv";
}

} // namespace

int RunCutCommand(const CommandArgs& args)
{
    flv::CutSpan span;
    if (!CutSpanFrom(args, span))
        return kExitUsage;
    const std::string& in = args.operands[0];
    const std::string& out = args.operands[1];
    if (!IsFlvOutput(out) || span.exact)
        return RunMediaCompanion("cut", args.given);
    flv::JobResult r;
    {
        JobConsole console("cut " + NameText(in));
        r = flv::CutFlv(in, out, span, console.control());
    }
    return ReportJob(in, out, r);
}

int RunJoinCommand(const CommandArgs& args)
{
    const std::string& out = args.operands.back();
    if (!IsFlvOutput(out))
        return RunMediaCompanion("join", args.given);
    const std::vector<std::string> ins(args.operands.begin(), args.operands.end() - 1);
    flv::JobResult r;
    {
        JobConsole console("join " + NameText(out));
        r = flv::JoinFlv(ins, out, console.control());
    }
    return ReportJob(out, out, r);
}
