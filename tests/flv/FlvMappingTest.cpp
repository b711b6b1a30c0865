// The mapping's SIGBUS handler takes only faults inside our own mappings and
// leaves every other SIGBUS to whoever had it before, as a program that
// links the core (the player, with its own libraries) needs. Each case runs
// in a child process, so that the signal state it sets up is its own.
#include "flv/io/FlvFileReader.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::FlvWriter;
using testsupport::TempDir;

namespace {

constexpr int kTheirs = 42; // the exit status of the program's own handler

void TheirHandler(int, siginfo_t*, void*)
{
    _exit(kTheirs);
}

void InstallTheirs()
{
    struct sigaction a = {};
    a.sa_sigaction = TheirHandler;
    a.sa_flags = SA_SIGINFO;
    sigemptyset(&a.sa_mask);
    sigaction(SIGBUS, &a, nullptr);
}

// Runs body in a child; its exit status, or 128 + the signal it died of.
int InChild(const std::function<int()>& body)
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class FlvMapping : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.File("a.flv");
        // Larger than a chunk: smaller files are read, not mapped.
        ASSERT_TRUE(FlvWriter().Raw(FlvWriter::Pattern(3 << 20, 1)).WriteFile(m_path));
        ASSERT_TRUE(FlvWriter().Raw(FlvWriter::Pattern(1 << 16, 2)).WriteFile(m_dir.File("b")));
    }

    // Touches a page of a file mapped without our guard after cutting the
    // file: a SIGBUS that is not ours to take.
    int ForeignFault() const
    {
        int fd = open(m_dir.File("b").c_str(), O_RDONLY);
        void* p = mmap(nullptr, 1 << 16, PROT_READ, MAP_SHARED, fd, 0);
        if (p == MAP_FAILED || truncate(m_dir.File("b").c_str(), 0) != 0)
            return 1;
        return static_cast<const volatile std::uint8_t*>(p)[1 << 15] == 7 ? 2 : 3;
    }

    // Reads all of a.flv after cutting it under a reader: 0 when the reader
    // ended at the cut. A mapped reader touches pages that are gone.
    enum Mapped
    {
        kRead,
        kMapped,
        kEither, // our handler may already be in place, inherited
    };
    int OwnFault(Mapped want) const
    {
        flv::FlvFileReader reader;
        if (!reader.Open(m_path) || (want != kEither && reader.mapped() != (want == kMapped)))
            return 4;
        if (truncate(m_path.c_str(), 5000) != 0)
            return 1;
        std::vector<std::uint8_t> all(1 << 20);
        return reader.Read(all.data(), all.size()) == 5000 && reader.Size() == 5000 ? 0 : 5;
    }

    TempDir m_dir;
    std::string m_path;
};

TEST_F(FlvMapping, FaultsInOurMappingsEndTheReadAndNeverReachOthers)
{
    EXPECT_EQ(InChild([&] { return OwnFault(kMapped); }), 0);
    EXPECT_EQ(InChild([&] {
                  InstallTheirs();
                  return OwnFault(kEither);
              }),
              0);
}

TEST_F(FlvMapping, OtherFaultsGoToTheHandlerThatWasThere)
{
    EXPECT_EQ(InChild([&] {
                  InstallTheirs();
                  flv::FlvFileReader reader;
                  if (!reader.Open(m_path))
                      return 4;
                  return ForeignFault();
              }),
              kTheirs);
    // None of the program's own: the process ends as it would without us
    // (killed by the fault, or by a sanitizer's handler that reports it).
    int without = InChild([&] { return ForeignFault(); });
    EXPECT_GT(without, 128);
    EXPECT_EQ(InChild([&] {
                  flv::FlvFileReader reader;
                  if (!reader.Open(m_path) || !reader.mapped())
                      return 4;
                  return ForeignFault();
              }),
              without);
}

TEST_F(FlvMapping, SentSignalsAreLeftAsTheyWere)
{
    // Mapped when our handler goes in over what is there (always, when this
    // test is a process of its own).
    auto raiseAfterMapping = [&] {
        flv::FlvFileReader reader;
        if (!reader.Open(m_path))
            return 4;
        raise(SIGBUS);
        return 0;
    };
    int without = InChild([] {
        raise(SIGBUS);
        return 0;
    });
    EXPECT_GT(without, 128);
    EXPECT_EQ(InChild(raiseAfterMapping), without);
    EXPECT_EQ(InChild([&] {
                  signal(SIGBUS, SIG_IGN);
                  return raiseAfterMapping();
              }),
              0);
    EXPECT_EQ(InChild([&] {
                  InstallTheirs();
                  return raiseAfterMapping();
              }),
              kTheirs);
}

TEST_F(FlvMapping, WithoutTheHandlerFilesAreReadNotMapped)
{
    // Someone took SIGBUS over after our first mapping: we do not take it
    // back, and read instead.
    EXPECT_EQ(InChild([&] {
                  {
                      flv::FlvFileReader first;
                      if (!first.Open(m_path) || !first.mapped())
                          return 4;
                  }
                  InstallTheirs();
                  return OwnFault(kRead);
              }),
              0);
    // A fault while SIGBUS is blocked would end the process whatever the
    // handler.
    EXPECT_EQ(InChild([&] {
                  sigset_t bus;
                  sigemptyset(&bus);
                  sigaddset(&bus, SIGBUS);
                  pthread_sigmask(SIG_BLOCK, &bus, nullptr);
                  return OwnFault(kRead);
              }),
              0);
}

} // namespace
