// cut's times, read the same by uzeraz-flv and its companion.
#include "CommandLine.h"
#include "Commands.h"

#include "flv/jobs/FlvEdit.h"

bool CutSpanFrom(const CommandArgs& args, flv::CutSpan& span)
{
    const std::string* from = args.Value("--from");
    if (!from) {
        UsageError("cut needs --from");
        return false;
    }
    for (const char* name : {"--from", "--to"}) {
        const std::string* text = args.Value(name);
        if (!text)
            continue;
        const std::optional<double> t = flv::ParseCutTime(*text);
        if (!t) {
            UsageError("not a time: " + *text + " (seconds, or [hh:]mm:ss[.mmm])");
            return false;
        }
        if (text == from)
            span.from = *t;
        else
            span.to = *t;
    }
    span.exact = args.Has("--exact");
    if (span.to && *span.to <= span.from) {
        UsageError("--to must come after --from");
        return false;
    }
    return true;
}
