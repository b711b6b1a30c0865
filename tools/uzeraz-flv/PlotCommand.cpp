// uzeraz-flv plot IN OUT.svg|OUT.png|OUT.csv: the SVG and the numbers need
// nothing but the core's walk; the PNG is painted in the companion.
#include "Commands.h"
#include "JobConsole.h"
#include "MediaCompanion.h"

#include "flv/jobs/BitRatePlot.h"

#include <cctype>

namespace {

// The extension of a path in lower case, without the dot ("" none).
std::string LowerExtension(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

} // namespace

int RunPlotCommand(const CommandArgs& args)
{
    int width = 0, height = 0;
    if (const int status = ReadPlotSize(args, width, height); status >= 0)
        return status;
    const std::string& in = args.operands[0];
    const std::string& out = args.operands[1];
    const std::string ext = LowerExtension(out);
    if (ext == "png")
        return RunMediaCompanion("plot", args.given);
    if (ext != "svg" && ext != "csv")
        return UsageError("plot writes OUT.svg, OUT.png or OUT.csv, not " + NameText(out));
    flv::JobResult result;
    {
        JobConsole console("plot " + NameText(in));
        result = flv::WriteBitRatePlot(in, out,
                                       ext == "csv" ? flv::PlotFormat::Csv : flv::PlotFormat::Svg,
                                       width, height, console.control());
    }
    return ReportJob(in, out, result);
}
