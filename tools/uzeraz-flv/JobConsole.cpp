#include "JobConsole.h"

#include "Commands.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

std::atomic<bool> g_cancel{false};

void OnSignal(int)
{
    g_cancel.store(true);
}

} // namespace

JobConsole::JobConsole(std::string label) : m_label(std::move(label))
{
    m_terminal = isatty(STDERR_FILENO) == 1;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaction(s, &action, nullptr);
    m_control.cancel = &g_cancel;
    if (m_terminal)
        m_control.progress = [this](std::uint64_t done, std::uint64_t total) { Show(done, total); };
}

JobConsole::~JobConsole()
{
    if (m_shown)
        std::fputs("\r\033[K", stderr);
}

void JobConsole::Show(std::uint64_t done, std::uint64_t total)
{
    int percent = total ? static_cast<int>(done * 100 / total) : 0;
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    m_shown = true;
    std::fprintf(stderr, "\ruzeraz-flv: %s %3d %%", m_label.c_str(), percent);
    std::fflush(stderr);
}

int ReportJob(const std::string& input, const std::string& output, const flv::JobResult& result)
{
    for (const std::string& note : result.notes)
        PrintFileError(input, note);
    if (result.ok())
        return kExitOk;
    if (!result.aboutOutput())
        PrintFileError(input, flv::ReasonText(result));
    else if (output == "-")
        PrintError("standard output: " + flv::ReasonText(result));
    else
        PrintFileError(!output.empty()              ? output
                       : !result.outputPath.empty() ? result.outputPath
                                                    : input,
                       flv::ReasonText(result));
    return ExitStatusOf(result);
}
