// Several real processes of the stand-in, sharing one runtime folder.
#include "app/SingleInstance.h"
#include "NamedMutex.h"

#include "support/FfmpegFixture.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// The record's bytes as the stand-in logs them.
std::string Hex(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes).toHex().toStdString();
}

struct Event
{
    std::string name;
    pid_t pid = 0;
    std::string details;
};

class HandOff : public ::testing::Test
{
protected:
    using Env = std::map<std::string, std::string>;

    void TearDown() override
    {
        for (pid_t pid : m_started) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    pid_t start(const std::vector<std::string>& args, const Env& env = {},
                const std::string& folder = {})
    {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("XDG_RUNTIME_DIR", m_runtime.path().c_str(), 1);
            setenv("UZERAZ_TEST_LOG", m_log.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            for (const auto& [k, v] : env)
                setenv(k.c_str(), v.c_str(), 1);
            if (!folder.empty() && chdir(folder.c_str()) != 0)
                _exit(126);
            std::vector<char*> argv{const_cast<char*>(UZERAZ_TEST_INSTANCE)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        m_started.push_back(pid);
        return pid;
    }

    // The exit status, or -1 when the process is still running after timeout.
    int waitExit(pid_t pid, std::chrono::milliseconds timeout = 15s)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        do {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::erase(m_started, pid);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < end);
        return -1;
    }

    std::vector<Event> events() const
    {
        std::vector<Event> out;
        std::ifstream in(m_log);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            Event e;
            fields >> e.name >> e.pid;
            std::getline(fields >> std::ws, e.details);
            out.push_back(e);
        }
        return out;
    }

    std::vector<Event> eventsNamed(const std::string& name) const
    {
        std::vector<Event> out;
        for (const Event& e : events())
            if (e.name == name)
                out.push_back(e);
        return out;
    }

    bool waitForEvent(const std::string& name, pid_t pid, std::chrono::milliseconds timeout = 15s)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        do {
            for (const Event& e : events())
                if (e.name == name && e.pid == pid)
                    return true;
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    // Index of the first event with this name and pid, -1 when none.
    int indexOf(const std::string& name, pid_t pid) const
    {
        const std::vector<Event> all = events();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].name == name && all[i].pid == pid)
                return static_cast<int>(i);
        return -1;
    }

    pid_t startInstance(const Env& env = {})
    {
        const pid_t pid = start({}, env);
        EXPECT_TRUE(waitForEvent("window", pid));
        return pid;
    }

    testsupport::TempDir m_runtime;
    testsupport::TempDir m_files;
    std::string m_log = m_files.File("events.log");
    std::vector<pid_t> m_started;
};

TEST_F(HandOff, ASecondStartHandsItsFilesOverAndWaitsUntilTheyWereOpened)
{
    const pid_t running = startInstance({{"UZERAZ_TEST_HANDLER_DELAY_MS", "700"}});
    const pid_t second = start({"/videos/clip & one.flv", "/videos/other.flv"});
    ASSERT_EQ(waitExit(second), 0);

    // Read at once: the record must have been handled before the sender ended.
    const std::vector<Event> copies = eventsNamed("copydata");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].pid, running);
    // All of them, in one record: together they are the window's list.
    EXPECT_EQ(copies[0].details,
              "self " + Hex(std::string("/videos/clip & one.flv\0/videos/other.flv\0", 41)));
    const int copied = indexOf("copydata", running);
    const int activated = indexOf("activate", running);
    const int ended = indexOf("handed-off", second);
    ASSERT_GE(activated, 0);
    EXPECT_LT(copied, activated);
    EXPECT_LT(activated, ended);
    EXPECT_EQ(indexOf("instance", second), -1);
    EXPECT_EQ(indexOf("window", second), -1);
}

TEST_F(HandOff, TheCommandLineDecidesWhatIsHandedOver)
{
    const pid_t running = startInstance();
    testsupport::TempDir here;
    const struct
    {
        std::vector<std::string> args;
        std::string expected; // empty: nothing handed over, only activated
    } cases[] = {
        {{"clip.flv"}, here.path() + "/clip.flv"},
        {{"sub/../b c.flv", "x.flv"},
         here.path() + "/sub/../b c.flv" + '\0' + here.path() + "/x.flv"},
        {{"/p/x.flv"}, "/p/x.flv"},
        {{"-p", "/v/printed.flv"}, ""},
        {{"/pt", "/v/printed.flv"}, ""},
        {{"-Embedding", "/v/e.flv"}, "/v/e.flv"},
        {{}, ""},
        {{"/" + std::string(4200, 'n') + ".flv"}, ""}, // over the path limit: never sent
        {{"/" + std::string(4200, 'n') + ".flv", "/v/b.flv"}, "/v/b.flv"},
    };
    for (const auto& c : cases) {
        const std::size_t copiesBefore = eventsNamed("copydata").size();
        const std::size_t activationsBefore = eventsNamed("activate").size();
        const pid_t second = start(c.args, {}, here.path());
        ASSERT_EQ(waitExit(second), 0);
        const std::vector<Event> copies = eventsNamed("copydata");
        if (c.expected.empty()) {
            EXPECT_EQ(copies.size(), copiesBefore);
        } else {
            ASSERT_EQ(copies.size(), copiesBefore + 1);
            EXPECT_EQ(copies.back().details, "self " + Hex(c.expected + '\0'));
        }
        EXPECT_EQ(eventsNamed("activate").size(), activationsBefore + 1);
        EXPECT_GE(indexOf("handed-off", second), 0);
    }
    EXPECT_EQ(eventsNamed("instance").size(), 1u);
    EXPECT_EQ(eventsNamed("instance")[0].pid, running);
}

TEST_F(HandOff, ASecondStartWithoutAFileOnlyRestoresTheWindow)
{
    const pid_t running = startInstance({{"UZERAZ_TEST_MINIMIZED", "1"}});
    ASSERT_EQ(eventsNamed("window")[0].details, "minimized=1");
    const pid_t second = start({});
    ASSERT_EQ(waitExit(second), 0);
    EXPECT_TRUE(eventsNamed("copydata").empty());
    const std::vector<Event> activations = eventsNamed("activate");
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].pid, running);
    EXPECT_EQ(activations[0].details, "minimized=0");
}

TEST_F(HandOff, AKilledInstanceLeavesNothingThatBlocksTheNextStart)
{
    const pid_t killed = startInstance();
    kill(killed, SIGKILL);
    ASSERT_EQ(waitExit(killed), 128 + SIGKILL);

    const pid_t next = startInstance(); // lock file and socket are still there
    const std::vector<Event> instances = eventsNamed("instance");
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[1].pid, next);
    EXPECT_EQ(instances[1].details, "lock=1");
    EXPECT_EQ(indexOf("listen-failed", next), -1);

    const pid_t third = start({"/v/after.flv"});
    ASSERT_EQ(waitExit(third), 0);
    const std::vector<Event> copies = eventsNamed("copydata");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].pid, next);
}

TEST_F(HandOff, AnInstanceThatClosesDuringTheHandOffLeavesTheFileToTheNewStart)
{
    const pid_t closing = startInstance({{"UZERAZ_TEST_EXIT_ON_COPYDATA", "1"}});
    const pid_t next = start({"/v/late.flv"});
    ASSERT_TRUE(waitForEvent("window", next)) << "the file was lost with the closing window";
    ASSERT_EQ(waitExit(closing), 0);
    EXPECT_GE(indexOf("gone", closing), 0);
    EXPECT_EQ(indexOf("handed-off", next), -1);
    const std::vector<Event> instances = eventsNamed("instance");
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[1].pid, next);
    EXPECT_EQ(instances[1].details, "lock=1");
}

TEST_F(HandOff, AStartWhileTheInstanceIsStillStartingWaitsForItsWindow)
{
    const pid_t starting = start({}, {{"UZERAZ_TEST_WINDOW_DELAY_MS", "1500"}});
    ASSERT_TRUE(waitForEvent("instance", starting));
    const pid_t second = start({"/v/early.flv"});
    ASSERT_EQ(waitExit(second), 0);
    EXPECT_GE(indexOf("handed-off", second), 0);
    const std::vector<Event> copies = eventsNamed("copydata");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].pid, starting);
    EXPECT_EQ(eventsNamed("window").size(), 1u);
}

TEST_F(HandOff, TenStartsAtOnceEndWithOneInstance)
{
    std::vector<pid_t> pids;
    for (int i = 0; i < 10; ++i)
        pids.push_back(start({"/v/" + std::to_string(i) + ".flv"}));
    // Nine end; the one instance stays.
    int ended = 0;
    for (pid_t pid : pids)
        ended += waitExit(pid, 15s) == 0 ? 1 : 0;
    EXPECT_EQ(ended, 9);
    const std::vector<Event> instances = eventsNamed("instance");
    ASSERT_EQ(instances.size(), 1u);
    EXPECT_EQ(instances[0].details, "lock=1");
    EXPECT_EQ(eventsNamed("handed-off").size(), 9u);
    const std::vector<Event> copies = eventsNamed("copydata");
    EXPECT_EQ(copies.size(), 9u);
    for (const Event& e : copies)
        EXPECT_EQ(e.pid, instances[0].pid);
}

TEST_F(HandOff, AHolderThatNeverAnswersLetsTheStartGoOnAsTheInstance)
{
    desktop::NamedMutex holder(kInstanceMutexName, m_runtime.path());
    ASSERT_TRUE(holder.create());
    const pid_t second = start({"/v/lonely.flv"});
    ASSERT_TRUE(waitForEvent("instance", second, 20s));
    EXPECT_EQ(eventsNamed("instance")[0].details, "lock=0");
    EXPECT_EQ(indexOf("handed-off", second), -1);
}

TEST(AbsoluteHandOffPath, ResolvesAgainstThisProcessFolder)
{
    char folder[4096];
    ASSERT_TRUE(getcwd(folder, sizeof folder));
    const std::string here = folder;
    EXPECT_EQ(AbsoluteHandOffPath(""), "");
    EXPECT_EQ(AbsoluteHandOffPath("/a/b.flv"), "/a/b.flv");
    EXPECT_EQ(AbsoluteHandOffPath("b.flv"), here + "/b.flv");
    EXPECT_EQ(AbsoluteHandOffPath("./x/../b.flv"), here + "/./x/../b.flv");
}

} // namespace
