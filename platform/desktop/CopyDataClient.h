// The sending side of the copy-data channel: what a starting process uses to
// reach the running instance's window. Each call opens its own connection to
// the socket, asks one thing and waits for the answer, at most timeout long.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace desktop {

using WindowId = std::uint64_t;

inline constexpr std::chrono::milliseconds kDefaultQueryTimeout{2000};
// The receiver opens the file before it answers; a large file takes a while.
inline constexpr std::chrono::milliseconds kDefaultCopyDataTimeout{30000};

// The id of the registered window with exactly this title; 0 when there is
// none yet, no one listens, or no answer came in time. socketPath defaults to
// DefaultSocketPath().
WindowId FindWindowByTitle(const std::string& title,
                           std::chrono::milliseconds timeout = kDefaultQueryTimeout,
                           const std::string& socketPath = {});

// Sends the record (dwData = windowId, cbData = bytes.size(), the bytes) and
// waits until the receiver's handler has returned. False when the record could
// not be sent (too long, no listener) or no answer came in time.
bool SendCopyData(WindowId windowId, const std::string& bytes,
                  std::chrono::milliseconds timeout = kDefaultCopyDataTimeout,
                  const std::string& socketPath = {});

// Asks the window to restore itself if minimised and come to the front.
// True when the receiver found the window.
bool ActivateWindow(WindowId windowId, std::chrono::milliseconds timeout = kDefaultQueryTimeout,
                    const std::string& socketPath = {});

} // namespace desktop
