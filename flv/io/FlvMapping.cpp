#include "flv/io/FlvMapping.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <limits>
#include <mutex>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace flv {

namespace {

// One mapping the handler answers for. The handler only reads these, and
// only lock-free atomics, so it may run at any moment on any thread.
struct GuardedRange
{
    std::atomic<std::uintptr_t> begin{0}; // 0: not in use by the handler
    std::atomic<std::uintptr_t> end{0};
    std::atomic<int> faulted{0};
    std::atomic<bool> taken{false};
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

// A reader maps one file at a time; a few readers at once is all a process
// has (a scan, an extraction, tests on several threads).
constexpr int kRanges = 32;
GuardedRange g_ranges[kRanges];

std::mutex g_installMutex;
bool g_installed = false;
struct sigaction g_previous;
std::uintptr_t g_pageSize = 4096;

void PassOn(int sig, siginfo_t* info, void* context)
{
    const struct sigaction& previous = g_previous;
    bool sent = info->si_code <= 0; // by kill() or raise(), not by a fault
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(sig, info, context);
        return;
    }
    if (previous.sa_handler == SIG_IGN && sent)
        return;
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
        return;
    }
    // What would have happened without us: the process ends by the signal.
    // A fault happens again when this returns; a sent signal is sent again.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGBUS, &fallback, nullptr);
    if (sent)
        raise(sig);
}

void OnBus(int sig, siginfo_t* info, void* context)
{
    int savedErrno = errno;
    auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    bool fault = info->si_code > 0;
    for (GuardedRange& range : g_ranges) {
        std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
        if (!fault || begin == 0 || at < begin || at >= range.end.load(std::memory_order_relaxed))
            continue;
        // Zeros in place of the page that is gone, so the access completes.
        void* page = reinterpret_cast<void*>(at & ~(g_pageSize - 1));
        if (mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
            MAP_FAILED)
            break;
        range.faulted.store(1, std::memory_order_relaxed);
        errno = savedErrno;
        return;
    }
    errno = savedErrno;
    PassOn(sig, info, context);
}

bool IsOurs(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == OnBus;
}

// The handler is installed once, over whatever was there, which it then
// passes other faults to. Should someone else install theirs later, mapping
// stops rather than taking SIGBUS back from them (theirs may pass on to ours).
bool HandlerInPlace()
{
    std::lock_guard<std::mutex> lock(g_installMutex);
    struct sigaction current;
    if (sigaction(SIGBUS, nullptr, &current) != 0)
        return false;
    if (g_installed)
        return IsOurs(current);
    long page = sysconf(_SC_PAGESIZE);
    if (page > 0)
        g_pageSize = static_cast<std::uintptr_t>(page);
    g_previous = current;
    struct sigaction ours = {};
    ours.sa_sigaction = OnBus;
    ours.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    struct sigaction replaced;
    if (sigaction(SIGBUS, &ours, &replaced) != 0)
        return false;
    if (replaced.sa_handler != current.sa_handler)
        g_previous = replaced; // changed by another thread in between
    g_installed = true;
    return true;
}

// A fault while SIGBUS is blocked ends the process whatever the handler.
bool BusBlockedHere()
{
    sigset_t mask;
    return pthread_sigmask(SIG_BLOCK, nullptr, &mask) != 0 || sigismember(&mask, SIGBUS) == 1;
}

int TakeSlot()
{
    for (int k = 0; k < kRanges; ++k) {
        bool expected = false;
        if (g_ranges[k].taken.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
            return k;
    }
    return -1;
}

} // namespace

bool FlvMapping::Map(int fd, std::uint64_t length)
{
    Unmap();
    if (length == 0 || length > std::numeric_limits<std::size_t>::max() || BusBlockedHere() ||
        !HandlerInPlace())
        return false;
    int slot = TakeSlot();
    if (slot < 0)
        return false;
    void* p = mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        g_ranges[slot].taken.store(false, std::memory_order_release);
        return false;
    }
    GuardedRange& range = g_ranges[slot];
    auto begin = reinterpret_cast<std::uintptr_t>(p);
    range.faulted.store(0, std::memory_order_relaxed);
    range.end.store(begin + length, std::memory_order_relaxed);
    range.begin.store(begin, std::memory_order_release);
    m_data = static_cast<const std::uint8_t*>(p);
    m_length = length;
    m_slot = slot;
    m_fault = &range.faulted;
    return true;
}

void FlvMapping::Unmap()
{
    if (!m_data)
        return;
    GuardedRange& range = g_ranges[m_slot];
    // The handler lets go of the range before its addresses can be reused.
    range.begin.store(0, std::memory_order_release);
    munmap(const_cast<std::uint8_t*>(m_data), static_cast<std::size_t>(m_length));
    range.taken.store(false, std::memory_order_release);
    m_data = nullptr;
    m_length = 0;
    m_slot = -1;
    m_fault = nullptr;
}

} // namespace flv
