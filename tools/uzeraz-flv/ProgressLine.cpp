#include "ProgressLine.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr auto kFirstDraw = std::chrono::milliseconds(250);
constexpr auto kRedraw = std::chrono::milliseconds(100);

} // namespace

ProgressLine::ProgressLine()
    : m_enabled(isatty(STDERR_FILENO) == 1), m_start(Clock::now()), m_lastDraw(m_start)
{
}

void ProgressLine::Update(std::size_t done, std::size_t total, std::uint64_t bytes)
{
    if (!m_enabled)
        return;
    Clock::time_point now = Clock::now();
    if (now - m_start < kFirstDraw || (m_shown && now - m_lastDraw < kRedraw))
        return;
    m_lastDraw = now;
    double seconds = std::chrono::duration<double>(now - m_start).count();
    // One write, so the line never shows half drawn; "\033[K" erases what a
    // longer line before it left at the end.
    std::fprintf(stderr, "\ruzeraz-flv: %zu/%zu files, %.1f MB/s\033[K", done, total,
                 static_cast<double>(bytes) / 1e6 / seconds);
    std::fflush(stderr);
    m_shown = true;
}

void ProgressLine::Clear()
{
    if (!m_shown)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_shown = false;
}
