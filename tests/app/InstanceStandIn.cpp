// Starts as the player does, through the same calls (command line, the
// single-instance rule, the instance service) with a bare window in place of
// the player's, and logs what reaches it. Every process appends to the file named by
// UZERAZ_TEST_LOG, one event a line: "<event> <pid> <details>".
//   UZERAZ_TEST_WINDOW_DELAY_MS   show the window this late (still starting)
//   UZERAZ_TEST_HANDLER_DELAY_MS  take this long to "open" a handed-off file
//   UZERAZ_TEST_MINIMIZED         show the window minimised
#include "app/CommandLine.h"
#include "app/InstanceService.h"
#include "app/SingleInstance.h"
#include "res/MovieContract.h"

#include <QApplication>
#include <QByteArray>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void Log(const std::string& event, const std::string& details = {})
{
    const char* path = std::getenv("UZERAZ_TEST_LOG");
    if (!path)
        return;
    const std::string line = event + " " + std::to_string(getpid()) + " " + details + "\n";
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        (void)!write(fd, line.data(), line.size()); // one write: lines never interleave
        close(fd);
    }
}

int EnvInt(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const CommandLineInfo info = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    const std::vector<std::string> files = info.m_nShellCommand == CommandLineInfo::FileOpen
                                               ? info.m_fileNames
                                               : std::vector<std::string>();
    if (HandOffToRunningInstance(files)) {
        Log("handed-off");
        return 0;
    }
    Log("instance", HoldsInstanceLock() ? "lock=1" : "lock=0");

    QWidget window;
    window.setWindowTitle(contract::kPlayerWindowTitle);
    std::unique_ptr<InstanceService> service;
    const auto onCopyData = [&window](quintptr dwData, const std::string& data) {
        if (EnvInt("UZERAZ_TEST_EXIT_ON_COPYDATA")) {
            Log("gone");
            _exit(0); // closing between the sender's question and its record
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(EnvInt("UZERAZ_TEST_HANDLER_DELAY_MS")));
        Log("copydata", std::string(dwData == window.winId() ? "self " : "other ") +
                            QByteArray::fromStdString(data).toHex().toStdString());
    };
    QTimer::singleShot(EnvInt("UZERAZ_TEST_WINDOW_DELAY_MS"), [&] {
        if (EnvInt("UZERAZ_TEST_MINIMIZED"))
            window.showMinimized();
        else
            window.show();
        service = std::make_unique<InstanceService>(window, onCopyData);
        if (HoldsInstanceLock() && !service->isServing())
            Log("listen-failed");
        QObject::connect(
            &service->server(), &desktop::CopyDataServer::windowActivated,
            [](QWidget* w) { Log("activate", w->isMinimized() ? "minimized=1" : "minimized=0"); });
        Log("window", window.isMinimized() ? "minimized=1" : "minimized=0");
    });
    return app.exec();
}
