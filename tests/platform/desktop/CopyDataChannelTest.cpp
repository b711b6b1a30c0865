#include "CopyDataClient.h"
#include "CopyDataServer.h"
#include "PeerCredentials.h"
#include "WireMessage.h"

#include "support/FfmpegFixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace desktop;
using namespace std::chrono_literals;

namespace {

// The client blocks, the server needs the UI thread's loop: run the client
// beside it and keep the loop turning until it is done.
template <class F> auto RunBeside(F f)
{
    auto result = std::async(std::launch::async, f);
    while (result.wait_for(0ms) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return result.get();
}

void Pump(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

int RawConnect(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// What the server did with a raw frame: the bytes it answered before closing,
// or -1 when it never closed.
ssize_t ReplyThenClose(int fd)
{
    char buffer[64];
    ssize_t total = 0;
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n == 0)
            return total;
        if (n < 0)
            return -1;
        total += n;
    }
}

std::vector<std::uint8_t> Be(std::uint64_t v, int count)
{
    std::vector<std::uint8_t> out;
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return out;
}

class CopyDataChannel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_socket = m_dir.File("copydata.socket");
        ASSERT_TRUE(m_server.listen(m_socket));
        m_window.setWindowTitle("Tavrin ZAZ Uzeraz");
        m_window.resize(320, 240);
        m_window.show();
        m_server.registerWindow(&m_window, "Tavrin ZAZ Uzeraz");
        m_server.setCopyDataHandler([this](quintptr dwData, const std::string& data) {
            m_received.push_back({dwData, data});
        });
    }

    WindowId id() const { return static_cast<WindowId>(m_window.winId()); }

    testsupport::TempDir m_dir;
    std::string m_socket;
    CopyDataServer m_server;
    QWidget m_window;
    std::vector<std::pair<quintptr, std::string>> m_received;
};

TEST_F(CopyDataChannel, FindsOnlyTheExactTitle)
{
    QWidget about; // registered windows without the title never match
    about.show();
    m_server.registerWindow(&about, "");
    const struct
    {
        std::string title;
        bool found;
    } cases[] = {
        {"Tavrin ZAZ Uzeraz", true},
        {"tavrin zaz uzeraz", false},
        {"Tavrin ZAZ", false},
        {"Tavrin ZAZ Uzeraz ", false},
        {"", true},
        {std::string("Tavrin\0", 7), false},
    };
    for (const auto& c : cases) {
        const WindowId found =
            RunBeside([&] { return FindWindowByTitle(c.title, 2000ms, m_socket); });
        const WindowId expected = c.title.empty() ? static_cast<WindowId>(about.winId()) : id();
        EXPECT_EQ(found, c.found ? expected : 0) << c.title;
    }
    EXPECT_NE(id(), 0u);
}

TEST_F(CopyDataChannel, AWindowThatIsGoneIsNotFound)
{
    auto* later = new QWidget;
    m_server.registerWindow(later, "Information");
    EXPECT_EQ(RunBeside([&] { return FindWindowByTitle("Information", 2000ms, m_socket); }), 0u)
        << "not shown yet";
    later->show();
    EXPECT_NE(RunBeside([&] { return FindWindowByTitle("Information", 2000ms, m_socket); }), 0u);
    delete later;
    EXPECT_EQ(RunBeside([&] { return FindWindowByTitle("Information", 2000ms, m_socket); }), 0u);
    m_server.unregisterWindow(&m_window);
    EXPECT_EQ(RunBeside([&] { return FindWindowByTitle("Tavrin ZAZ Uzeraz", 2000ms, m_socket); }),
              0u);
}

TEST_F(CopyDataChannel, AClosingWindowIsNotFound)
{
    ASSERT_EQ(RunBeside([&] { return FindWindowByTitle("Tavrin ZAZ Uzeraz", 2000ms, m_socket); }),
              id());
    m_window.hide(); // what closing does before the window goes away
    EXPECT_EQ(RunBeside([&] { return FindWindowByTitle("Tavrin ZAZ Uzeraz", 2000ms, m_socket); }),
              0u);
    m_window.showMinimized(); // a minimised window is still there to be found
    EXPECT_EQ(RunBeside([&] { return FindWindowByTitle("Tavrin ZAZ Uzeraz", 2000ms, m_socket); }),
              id());
}

TEST_F(CopyDataChannel, DeliversTheRawRecordAndAnswersAfterTheHandler)
{
    std::atomic<bool> handlerDone = false;
    m_server.setCopyDataHandler([&](quintptr dwData, const std::string& data) {
        std::this_thread::sleep_for(300ms); // the sender must still be waiting
        m_received.push_back({dwData, data});
        handlerDone = true;
    });
    const std::string records[] = {std::string("/tmp/a b&c.flv\0", 15), "", "no nul",
                                   std::string(kMaxCopyDataBytes, 'p')};
    for (const std::string& r : records) {
        handlerDone = false;
        const bool sent = RunBeside([&] {
            const bool ok = SendCopyData(id() + 1, r, 5000ms, m_socket);
            return ok && handlerDone.load();
        });
        EXPECT_TRUE(sent) << r.size();
    }
    ASSERT_EQ(m_received.size(), std::size(records));
    for (std::size_t i = 0; i < m_received.size(); ++i) {
        EXPECT_EQ(m_received[i].first, id() + 1);
        EXPECT_EQ(m_received[i].second, records[i]);
    }
}

TEST_F(CopyDataChannel, AHandlerThatRunsAnEventLoopStillAnswersItsSender)
{
    m_server.setIdleTimeout(100ms);
    m_server.setCopyDataHandler([this](quintptr dwData, const std::string& data) {
        QEventLoop loop; // as a modal window would
        QTimer::singleShot(400, &loop, &QEventLoop::quit);
        loop.exec();
        m_received.push_back({dwData, data});
    });
    EXPECT_TRUE(RunBeside([&] { return SendCopyData(id(), "a", 5000ms, m_socket); }));
    EXPECT_EQ(m_received.size(), 1u);
}

TEST_F(CopyDataChannel, ActivationRestoresAMinimisedWindow)
{
    QWidget::connect(&m_server, &CopyDataServer::windowActivated, &m_window, [this](QWidget* w) {
        m_received.push_back({w->winId(), "activated"});
    });
    m_window.showMinimized();
    ASSERT_TRUE(m_window.isMinimized());
    EXPECT_TRUE(RunBeside([&] { return ActivateWindow(id(), 2000ms, m_socket); }));
    EXPECT_FALSE(m_window.isMinimized());
    EXPECT_TRUE(m_window.isVisible());
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].first, id());

    EXPECT_FALSE(RunBeside([&] { return ActivateWindow(id() + 1, 2000ms, m_socket); }));
    EXPECT_EQ(m_received.size(), 1u);
}

TEST_F(CopyDataChannel, RejectsOversizedAndMalformedFramesWithoutAnswering)
{
    const std::vector<std::vector<std::uint8_t>> frames = {
        // a record one byte over the path limit, announced in the header
        [] {
            auto f = Be(1 + 12 + kMaxCopyDataBytes + 1, 4);
            f.push_back(0x02);
            auto rest = Be(1, 8);
            f.insert(f.end(), rest.begin(), rest.end());
            rest = Be(kMaxCopyDataBytes + 1, 4);
            f.insert(f.end(), rest.begin(), rest.end());
            f.resize(f.size() + 100, 'x');
            return f;
        }(),
        {0, 0, 0, 1, 0x7f},                         // unknown type
        {0, 0, 0, 9, 0x81, 0, 0, 0, 0, 0, 0, 0, 0}, // a reply sent as a request
        {0xff, 0xff, 0xff, 0xff},                   // absurd length
    };
    for (const auto& frame : frames) {
        const int fd = RawConnect(m_socket);
        ASSERT_GE(fd, 0);
        const ssize_t answered = RunBeside([&] {
            send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
            return ReplyThenClose(fd);
        });
        close(fd);
        EXPECT_EQ(answered, 0) << frame.size();
    }
    EXPECT_TRUE(m_received.empty());
}

TEST_F(CopyDataChannel, ASilentPeerBlocksNobodyAndIsDroppedWhenIdle)
{
    m_server.setIdleTimeout(300ms);
    const int silent = RawConnect(m_socket);
    const int half = RawConnect(m_socket);
    ASSERT_GE(silent, 0);
    ASSERT_GE(half, 0);
    const std::uint8_t partial[] = {0, 0, 0, 20, 0x01, 'T'};
    send(half, partial, sizeof partial, MSG_NOSIGNAL);
    Pump(50ms);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunBeside([&] { return FindWindowByTitle("Tavrin ZAZ Uzeraz", 2000ms, m_socket); }),
              id());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1000ms);

    for (int fd : {silent, half}) {
        EXPECT_EQ(RunBeside([&] { return ReplyThenClose(fd); }), 0);
        close(fd);
    }
}

TEST_F(CopyDataChannel, APeerThatLeavesBeforeTheAnswerHurtsNobody)
{
    for (std::uint8_t type : {0x01, 0x02}) {
        std::vector<std::uint8_t> frame = {0, 0, 0, 0, type};
        if (type == 0x02) {
            const auto fields = Be(id(), 8);
            frame.insert(frame.end(), fields.begin(), fields.end());
            const auto size = Be(2, 4);
            frame.insert(frame.end(), size.begin(), size.end());
            frame.insert(frame.end(), {'x', 0});
        } else {
            frame.insert(frame.end(), {'T', 'a'});
        }
        frame[3] = static_cast<std::uint8_t>(frame.size() - 4);
        const int fd = RawConnect(m_socket);
        ASSERT_GE(fd, 0);
        send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        close(fd);
        Pump(100ms); // the answer goes to a closed socket
    }
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].second, std::string("x\0", 2));
    EXPECT_EQ(RunBeside([&] { return FindWindowByTitle("Tavrin ZAZ Uzeraz", 2000ms, m_socket); }),
              id());
}

TEST_F(CopyDataChannel, NoListenerMeansNoWindow)
{
    const std::string nowhere = m_dir.File("none.socket");
    EXPECT_EQ(FindWindowByTitle("Tavrin ZAZ Uzeraz", 500ms, nowhere), 0u);
    EXPECT_FALSE(SendCopyData(1, std::string("x\0", 2), 500ms, nowhere));
    EXPECT_FALSE(ActivateWindow(1, 500ms, nowhere));
    // Too long to frame: not sent at all.
    EXPECT_FALSE(RunBeside([&] {
        return SendCopyData(id(), std::string(kMaxCopyDataBytes + 1, 'x'), 500ms, m_socket);
    }));
    EXPECT_TRUE(m_received.empty());
}

TEST(CopyDataServerListen, ReplacesAStaleSocketOrFile)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("copydata.socket");
    {
        CopyDataServer killed; // its socket file outlives it, as after kill -9
        ASSERT_TRUE(killed.listen(path));
    }
    {
        FILE* f = std::fopen(dir.File("plain").c_str(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
    }
    for (const std::string& target : {path, dir.File("plain")}) {
        CopyDataServer next;
        ASSERT_TRUE(next.listen(target)) << target;
        QWidget window;
        window.show();
        next.registerWindow(&window, "Tavrin ZAZ Uzeraz");
        EXPECT_EQ(RunBeside([&] { return FindWindowByTitle("Tavrin ZAZ Uzeraz", 2000ms, target); }),
                  static_cast<WindowId>(window.winId()));
    }
}

TEST(PeerCredentials, AcceptsOnlyTheGivenUser)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(PeerHasUid(pair[0], geteuid()));
    EXPECT_FALSE(PeerHasUid(pair[0], geteuid() + 1));
    close(pair[0]);
    close(pair[1]);
    EXPECT_FALSE(PeerHasUid(-1, geteuid()));
}

TEST(PeerCredentials, AnotherUsersRecordIsIgnored)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a peer as another user";
    testsupport::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string path = dir.File("copydata.socket");
    CopyDataServer server;
    ASSERT_TRUE(server.listen(path));
    ASSERT_EQ(chmod(path.c_str(), 0777), 0); // let the other user reach it at all
    QWidget window;
    window.show();
    server.registerWindow(&window, "Tavrin ZAZ Uzeraz");
    int received = 0;
    server.setCopyDataHandler([&](quintptr, const std::string&) { ++received; });
    const WindowId id = static_cast<WindowId>(window.winId());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        const WindowId found = FindWindowByTitle("Tavrin ZAZ Uzeraz", 2000ms, path);
        const bool sent = SendCopyData(id, std::string("/tmp/x.flv\0", 11), 2000ms, path);
        _exit(found == 0 && !sent ? 0 : 1);
    }
    int status = 0;
    RunBeside([&] { return waitpid(child, &status, 0); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(received, 0);
    // The owner is still served.
    EXPECT_EQ(RunBeside([&] { return FindWindowByTitle("Tavrin ZAZ Uzeraz", 2000ms, path); }), id);
}

} // namespace
