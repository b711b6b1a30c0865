// What a long copy out of an FLV file shares with whoever started it: a
// progress callback, a flag that cancels it, and its result with the reason
// and notes in words, so the command line and the player say the same.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace flv {

enum class JobStatus
{
    Ok,
    Cancelled,
    CannotOpenInput, // errorNumber holds errno
    NotFlv,
    NoAudio,
    NothingToCopy,     // neither audio nor video
    UnsupportedFormat, // a codec with no way out (SoundFormat 15, unknown ids)
    WrongContainer,    // the output's extension names a container that can't carry it
    BadStream,         // the codec's set-up data is missing or invalid
    SameFile,          // the output names the input
    CannotCreateOutput,
    ReadFailed,
    WriteFailed,
    TooLong,     // more than the container's sizes can hold
    MediaFailed, // the decoder, encoder or muxer refused
};

struct JobResult
{
    JobStatus status = JobStatus::Ok;
    int errorNumber = 0;
    // One line, without the file's name: why it failed.
    std::string message;
    // What the user should know about an output that was written anyway:
    // what was left out, what was decoded.
    std::vector<std::string> notes;
    // The file written (the default name when none was given).
    std::string outputPath;
    bool ok() const { return status == JobStatus::Ok; }
};

struct JobControl
{
    // Called now and then with the bytes of the input read so far and its
    // size; from the thread that runs the job.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
    // Set from any thread to stop the job; it then leaves no output.
    const std::atomic<bool>* cancel = nullptr;

    bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

// Calls the progress callback each time another thousandth of the input is done.
class ProgressMeter
{
public:
    ProgressMeter(const JobControl& control, std::uint64_t total)
        : m_control(control), m_total(total)
    {
    }
    void Update(std::uint64_t done)
    {
        if (!m_control.progress || m_total == 0)
            return;
        std::uint64_t step = done >= m_total ? 1000 : done * 1000 / m_total;
        if (step != m_step) {
            m_step = step;
            m_control.progress(done < m_total ? done : m_total, m_total);
        }
    }

private:
    const JobControl& m_control;
    std::uint64_t m_total;
    std::uint64_t m_step = ~std::uint64_t{0};
};

JobResult JobFailure(JobStatus status, std::string message, int errorNumber = 0);

} // namespace flv
