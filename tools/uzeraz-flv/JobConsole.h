// What a long job shows and takes from the terminal: a progress line on
// standard error while it is a terminal, and Ctrl+C (or SIGTERM, SIGHUP)
// as a cancel, so an interrupted copy removes its unfinished output.
#pragma once

#include "flv/jobs/FlvJob.h"

#include <string>

class JobConsole
{
public:
    // label: what the line shows before the percentage.
    explicit JobConsole(std::string label);
    ~JobConsole();
    JobConsole(const JobConsole&) = delete;
    JobConsole& operator=(const JobConsole&) = delete;

    const flv::JobControl& control() const { return m_control; }

private:
    void Show(std::uint64_t done, std::uint64_t total);

    std::string m_label;
    bool m_terminal = false;
    bool m_shown = false;
    int m_lastPercent = -1;
    flv::JobControl m_control;
};

// Prints a job's notes and its failure as "uzeraz-flv: FILE: text" lines,
// naming the output for a failure of the output ("-": standard output, an
// empty name: the one the job chose, else the input); the exit status of
// its result.
int ReportJob(const std::string& input, const std::string& output, const flv::JobResult& result);
