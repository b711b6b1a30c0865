// What every copy out of an FLV file (the MP3 copy, any audio, the repaired
// copy, the remux, and the copies to come) shares with whoever started it: a
// progress callback and a flag that cancels it going in, one result coming
// out, with one status and one reason text (ReasonText), so the command line
// and the player say the same.
#pragma once

#include "flv/io/FlvScanResult.h"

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
    CannotOpenInput, // input and errorNumber say why
    NotFlv,          // input says why
    NoAudio,
    NothingToCopy,     // neither audio nor video
    UnsupportedFormat, // a codec with no way out (SoundFormat 15, unknown ids)
    WrongContainer,    // the output's extension names a container that can't carry it
    BadStream,         // the codec's set-up data is missing or invalid
    SameFile,          // the output names the input
    CannotCreateOutput,
    ReadFailed,
    WriteFailed,
    InputChanged, // the input changed while it was read
    TooLong,      // more than the container's sizes can hold
    MediaFailed,  // the decoder, encoder or muxer refused
    PartsDiffer,  // parts to join hold streams that cannot follow each other
};

struct JobResult
{
    JobStatus status = JobStatus::Ok;
    int errorNumber = 0;
    ScanResult input; // CannotOpenInput, NotFlv: the input's refusal
    // The job's own words for a failure that its status does not say by
    // itself ("ADPCM audio cannot be written as .mp3: use .wav"); part of
    // ReasonText, never shown alone.
    std::string detail;
    // What the user should know about an output that was written anyway:
    // what was left out, what was decoded.
    std::vector<std::string> notes;
    // The file written (the default name when none was given).
    std::string outputPath;
    bool ok() const { return status == JobStatus::Ok; }
    // The failure is the input's (named by its path).
    bool aboutInput() const;
    // The failure is the output's (named by its path, not the input's).
    bool aboutOutput() const;
};

// The one line, without the file's name, that tells why a job failed:
// "version 2", "output is the input", "write failed: No space left on device",
// "cancelled", or the job's own words.
std::string ReasonText(const JobResult& result);

struct JobControl
{
    // Called now and then with the bytes of the input read so far and its
    // size; from the thread that runs the job.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
    // Set from any thread to stop the job: it then leaves no output, and
    // never takes back an output it has already put in place.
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

JobResult JobFailure(JobStatus status, std::string detail = {}, int errorNumber = 0);
// An input refused before or at its header (missing, not a regular file, not
// FLV), with the refusal's reason.
JobResult InputRefused(JobStatus status, const ScanResult& refusal);

} // namespace flv
