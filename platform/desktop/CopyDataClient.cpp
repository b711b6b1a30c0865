#include "CopyDataClient.h"

#include "RuntimeDirectory.h"
#include "WireMessage.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

class Connection
{
public:
    ~Connection()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    bool open(const std::string& path, Clock::time_point deadline)
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (path.empty() || path.size() >= sizeof addr.sun_path)
            return false;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_fd < 0)
            return false;
        // A local connect completes at once or, with the listener's backlog
        // full, fails with EAGAIN: try again until the deadline.
        for (;;) {
            if (connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
                return true;
            if ((errno != EAGAIN && errno != EINTR) || Clock::now() >= deadline)
                return false;
            usleep(10000);
        }
    }

    bool writeAll(const std::vector<std::uint8_t>& bytes, Clock::time_point deadline)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            if (!waitFor(POLLOUT, deadline))
                return false;
            const ssize_t n = send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    std::optional<WireMessage> readMessage(Clock::time_point deadline)
    {
        std::vector<std::uint8_t> buffer;
        std::uint8_t chunk[512];
        for (;;) {
            WireMessage message;
            const WireParse parse = ParseWireMessage(buffer.data(), buffer.size(), message);
            if (parse.status == WireStatus::Complete)
                return message;
            if (parse.status == WireStatus::Malformed || !waitFor(POLLIN, deadline))
                return std::nullopt;
            const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0)
                return std::nullopt;
            buffer.insert(buffer.end(), chunk, chunk + n);
        }
    }

private:
    bool waitFor(short events, Clock::time_point deadline)
    {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{m_fd, events, 0};
            const int r = poll(&p, 1, static_cast<int>(left.count()));
            if (r < 0 && errno == EINTR)
                continue;
            return r > 0 && (p.revents & (events | POLLHUP));
        }
    }

    int m_fd = -1;
};

// One request, one answer of the expected type.
std::optional<WireMessage> Ask(const WireMessage& request, WireType answerType,
                               std::chrono::milliseconds timeout, const std::string& socketPath)
{
    const std::vector<std::uint8_t> frame = SerializeWireMessage(request);
    if (frame.empty())
        return std::nullopt;
    const auto deadline = Clock::now() + timeout;
    Connection connection;
    if (!connection.open(socketPath.empty() ? DefaultSocketPath() : socketPath, deadline) ||
        !connection.writeAll(frame, deadline))
        return std::nullopt;
    std::optional<WireMessage> answer = connection.readMessage(deadline);
    if (!answer || answer->type != answerType)
        return std::nullopt;
    return answer;
}

} // namespace

WindowId FindWindowByTitle(const std::string& title, std::chrono::milliseconds timeout,
                           const std::string& socketPath)
{
    const auto answer =
        Ask({WireType::FindWindow, 0, title}, WireType::WindowFound, timeout, socketPath);
    return answer ? answer->value : 0;
}

bool SendCopyData(WindowId windowId, const std::string& bytes, std::chrono::milliseconds timeout,
                  const std::string& socketPath)
{
    return Ask({WireType::CopyData, windowId, bytes}, WireType::CopyDataDone, timeout, socketPath)
        .has_value();
}

bool ActivateWindow(WindowId windowId, std::chrono::milliseconds timeout,
                    const std::string& socketPath)
{
    const auto answer =
        Ask({WireType::Activate, windowId, {}}, WireType::ActivateDone, timeout, socketPath);
    return answer && answer->value == 1;
}

} // namespace desktop
