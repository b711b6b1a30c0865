#include "ArchiveRun.h"

#include "Commands.h"
#include "FileWalk.h"
#include "JsonText.h"
#include "ProgressLine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

constexpr unsigned kMaxJobs = 1024;
// How far the workers may run ahead of the file printed next: results wait
// in a ring of this many slots, so memory stays bounded however large the
// archive, and a slow file holds the others up only this far behind it.
constexpr std::size_t kWindow = 4096;

bool ParseJobs(const std::string& text, unsigned& jobs)
{
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    unsigned long n = std::stoul(text);
    if (n < 1 || n > kMaxJobs)
        return false;
    jobs = static_cast<unsigned>(n);
    return true;
}

struct Slot
{
    FileOutcome outcome;
    bool skipped = false;
    bool ready = false;
};

// Prints the outcomes, in order, in the run's shape.
class OutcomePrinter
{
public:
    explicit OutcomePrinter(const ArchiveOptions& options) : m_options(options)
    {
        m_stdoutIsTerminal = isatty(STDOUT_FILENO) == 1;
        if (m_options.shape == OutputShape::JsonArray)
            Out("[");
    }

    void Print(const std::string& path, const Slot& slot)
    {
        if (slot.skipped)
            return;
        const FileOutcome& o = slot.outcome;
        m_status = std::max(m_status, o.status);
        switch (m_options.shape) {
        case OutputShape::Text:
            if (!o.text.empty()) {
                Out((m_printedAny ? m_options.textSeparator : "") + o.text);
                m_printedAny = true;
            }
            Error(path, o.error);
            break;
        case OutputShape::JsonArray:
            if (!o.json.empty()) {
                Out((m_printedAny ? ",\n  " : "\n  ") + o.json);
                m_printedAny = true;
            }
            Error(path, o.error);
            break;
        case OutputShape::JsonLines:
            // The stream is the whole record: errors are in it, not on stderr.
            if (!o.json.empty())
                Out(o.json + "\n");
            else if (!o.error.empty())
                Out("{\"path\": " + JsonString(path) + ", \"error\": " + JsonString(o.error) +
                    "}\n");
            break;
        }
    }

    // On a terminal, what is pending goes out before the progress line is
    // drawn again; into a pipe, at least every 100 ms, so that a program
    // reading the lines as they come is not kept waiting for a full buffer.
    void Flush()
    {
        auto now = std::chrono::steady_clock::now();
        if (m_stdoutIsTerminal || now - m_lastFlush >= std::chrono::milliseconds(100)) {
            std::fflush(stdout);
            m_lastFlush = now;
        }
    }

    int Finish()
    {
        if (m_options.shape == OutputShape::JsonArray)
            Out(m_printedAny ? "\n]\n" : "]\n");
        m_progress.Clear();
        return m_status;
    }

    ProgressLine& progress() { return m_progress; }
    // Standard output failed (a closed pipe, a full disk): what is left
    // would go nowhere, so the run stops and says so at its end.
    bool outputFailed() const { return std::ferror(stdout) != 0; }

private:
    void Out(const std::string& s)
    {
        if (m_stdoutIsTerminal)
            m_progress.Clear();
        std::fwrite(s.data(), 1, s.size(), stdout);
    }

    void Error(const std::string& path, const std::string& error)
    {
        if (error.empty())
            return;
        m_progress.Clear();
        // What went to standard output before the message is shown before it.
        if (m_stdoutIsTerminal)
            std::fflush(stdout);
        PrintFileError(path, error);
    }

    const ArchiveOptions& m_options;
    ProgressLine m_progress;
    bool m_stdoutIsTerminal = false;
    std::chrono::steady_clock::time_point m_lastFlush = std::chrono::steady_clock::now();
    bool m_printedAny = false;
    int m_status = 0;
};

class ArchiveRunner
{
public:
    ArchiveRunner(std::vector<WalkEntry> entries, const ArchiveOptions& options,
                  const FileFunction& run)
        : m_entries(std::move(entries)), m_options(options), m_run(run), m_printer(options),
          m_slots(std::min(m_entries.size(), kWindow))
    {
    }

    int Run()
    {
        unsigned jobs = m_options.jobs ? m_options.jobs : DefaultJobs();
        std::size_t wanted = std::min<std::size_t>(jobs, m_entries.size());
        std::vector<std::thread> workers;
        for (std::size_t k = 0; wanted > 1 && k < wanted; ++k) {
            try {
                workers.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break; // fewer threads than asked; they share the work all the same
            }
        }
        if (workers.empty()) {
            // One worker: this thread, with nothing to hand over.
            std::uint64_t bytes = 0;
            for (std::size_t i = 0; i < m_entries.size(); ++i) {
                Slot s = Compute(i);
                bytes += s.outcome.bytes;
                m_printer.Print(m_entries[i].path, s);
                m_printer.Flush();
                m_printer.progress().Update(i + 1, m_entries.size(), bytes);
                if (m_printer.outputFailed())
                    break;
            }
        } else {
            PrintInOrder();
            for (std::thread& t : workers)
                t.join();
        }
        return m_printer.Finish();
    }

private:
    Slot Compute(std::size_t i) const
    {
        const WalkEntry& e = m_entries[i];
        Slot s;
        if (e.errorNumber) {
            const std::string error =
                std::string(e.isFolder ? "cannot read folder: " : "cannot open: ") +
                std::strerror(e.errorNumber);
            if (m_options.unreadable) {
                s.outcome = m_options.unreadable(e.path, error);
            } else {
                s.outcome.status = kExitUnreadable;
                s.outcome.error = error;
            }
        } else if (!e.tryAlways && !HasFlvSignature(e.path)) {
            s.skipped = true;
        } else {
            s.outcome = m_run(e.path);
        }
        s.ready = true;
        return s;
    }

    void Work()
    {
        for (;;) {
            std::size_t i = m_next.fetch_add(1);
            if (i >= m_entries.size())
                return;
            {
                // The slot is free once the file kWindow before this one is printed.
                std::unique_lock<std::mutex> lock(m_mutex);
                m_roomCv.wait(lock, [&] { return m_stopped || i < m_printed + m_slots.size(); });
                if (m_stopped)
                    return;
            }
            Slot s = Compute(i);
            std::uint64_t bytes = s.outcome.bytes;
            bool next;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_slots[i % m_slots.size()] = std::move(s);
                ++m_done;
                m_doneBytes += bytes;
                // The printer waits for the file it prints next, and only that.
                next = i == m_printed;
            }
            if (next)
                m_readyCv.notify_one();
        }
    }

    void PrintInOrder()
    {
        std::vector<Slot> batch;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_printed < m_entries.size()) {
            // Wakes without a result too, to keep the progress line moving.
            m_readyCv.wait_for(lock, std::chrono::milliseconds(100),
                               [&] { return m_slots[m_printed % m_slots.size()].ready; });
            std::size_t first = m_printed;
            for (Slot* s;
                 m_printed < m_entries.size() && (s = &m_slots[m_printed % m_slots.size()])->ready;
                 ++m_printed) {
                batch.push_back(std::move(*s));
                *s = Slot();
            }
            std::size_t done = m_done;
            std::uint64_t bytes = m_doneBytes;
            lock.unlock();
            m_roomCv.notify_all();
            // A batch can be the whole window: what follows a failed write
            // is not printed either.
            for (std::size_t k = 0; k < batch.size() && !m_printer.outputFailed(); ++k)
                m_printer.Print(m_entries[first + k].path, batch[k]);
            batch.clear();
            m_printer.Flush();
            m_printer.progress().Update(done, m_entries.size(), bytes);
            lock.lock();
            if (m_printer.outputFailed()) {
                m_stopped = true;
                m_next = m_entries.size(); // no worker takes another file
                m_roomCv.notify_all();
                return;
            }
        }
    }

    const std::vector<WalkEntry> m_entries;
    const ArchiveOptions& m_options;
    const FileFunction& m_run;
    OutcomePrinter m_printer;

    std::atomic<std::size_t> m_next{0};
    std::mutex m_mutex;
    std::condition_variable m_readyCv;
    std::condition_variable m_roomCv;
    // Guarded by m_mutex:
    std::vector<Slot> m_slots;
    std::size_t m_printed = 0;
    std::size_t m_done = 0;
    std::uint64_t m_doneBytes = 0;
    bool m_stopped = false;
};

} // namespace

bool ArchiveOptionsFrom(const CommandArgs& args, ArchiveOptions& options)
{
    for (const auto& [name, value] : args.options) {
        if (name == "-r") {
            options.recursive = true;
        } else if (name == "--json") {
            options.shape = OutputShape::JsonArray;
        } else if (name == "--jsonl") {
            options.shape = OutputShape::JsonLines;
        } else if (name == "-j" && !ParseJobs(value, options.jobs)) {
            UsageError("workers must be a number from 1 to " + std::to_string(kMaxJobs) + ", not " +
                       value);
            return false;
        }
    }
    return true;
}

unsigned DefaultJobs()
{
    // The cores this process may use (taskset, cgroups), as nproc counts them.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    unsigned n = std::thread::hardware_concurrency();
    return n ? n : 1;
}

int RunArchive(const std::vector<std::string>& paths, const ArchiveOptions& options,
               const FileFunction& run)
{
    ArchiveRunner runner(WalkPaths(paths, options.recursive), options, run);
    return runner.Run();
}
