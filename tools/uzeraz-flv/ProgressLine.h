// The progress line of a run over many files, on standard error while it is
// a terminal: "uzeraz-flv: 120/10000 files, 85.3 MB/s", redrawn in place at
// most ten times a second. Runs shorter than a quarter of a second never show
// it. Clear() takes it away before anything else is printed.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

class ProgressLine
{
public:
    // Shown only when standard error is a terminal.
    ProgressLine();
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Update(std::size_t done, std::size_t total, std::uint64_t bytes);
    void Clear();
    bool shown() const { return m_shown; }

private:
    using Clock = std::chrono::steady_clock;
    bool m_enabled = false;
    bool m_shown = false;
    Clock::time_point m_start;
    Clock::time_point m_lastDraw;
};
