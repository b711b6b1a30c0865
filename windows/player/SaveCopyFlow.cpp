#include "windows/player/SaveCopyFlow.h"

#include "flv/io/FlvPaths.h"
#include "flv/media/MediaJobs.h"
#include "host/EnsureDirectory.h"
#include "host/ResString.h"
#include "res/ResourceIds.h"
#include "windows/player/JobMessage.h"
#include "windows/player/SaveDialog.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <thread>

namespace {

// What the copy's thread shares with the window's.
struct CopyState
{
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    flv::JobResult result; // read only once finished is set
};

constexpr int kSteps = 1000;

int Step(const CopyState& state)
{
    const std::uint64_t total = state.total.load();
    return total == 0 ? 0 : static_cast<int>(state.done.load() * kSteps / total);
}

} // namespace

void RunSaveCopyFlow(QWidget* owner, const std::string& filePath, const SaveCopyOptions& options)
{
    std::vector<std::string> extensions;
    const flv::JobResult planned = flv::media::RemuxExtensions(filePath, extensions);
    if (!planned.ok() || extensions.empty()) {
        ShowJobMessage(owner, planned, filePath, res::kMsgSaveCopySucceeded,
                       res::kMsgSaveCopyFailed);
        return;
    }
    std::vector<SaveType> types;
    for (const std::string& extension : extensions)
        types.push_back({TypeLabel(extension), extension});
    const std::string outputPath = AskSavePath(
        owner, "SaveCopySaveDialog", ReplaceExtension(filePath, extensions.front()), types);
    if (outputPath.empty())
        return;
    if (!EnsureDirectory(owner, DirectoryOf(outputPath)))
        return;

    const QString output = QFile::decodeName(QByteArray::fromStdString(outputPath));
    const bool replacing = QFileInfo::exists(output);
    CopyState state;
    QEventLoop loop;
    std::thread worker([&state, &loop, filePath, outputPath] {
        flv::JobControl control;
        control.cancel = &state.cancel;
        control.progress = [&state](std::uint64_t done, std::uint64_t total) {
            state.total.store(total);
            state.done.store(done);
        };
        state.result = flv::media::Remux(filePath, outputPath, control);
        state.finished.store(true);
        // Wakes the window's loop; the loop outlives the thread (joined below).
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });

    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    QProgressDialog progress(
        QString::fromStdString(
            FormatString(LoadResString(res::kStrSaveCopyProgress).c_str(), filePath.c_str())),
        QStringLiteral("Cancel"), 0, kSteps, owner);
    progress.setObjectName(QStringLiteral("SaveCopyProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(options.progressDelayMs);
    progress.setValue(0);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress,
                     [&state] { state.cancel.store(true); });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &progress, [&] {
        if (progress.wasCanceled())
            state.cancel.store(true);
        else
            progress.setValue(Step(state));
    });
    tick.start(50);
    while (!state.finished.load())
        loop.exec();
    worker.join();
    tick.stop();
    progress.hide();
    QGuiApplication::restoreOverrideCursor();

    const bool cancelled = state.cancel.load() || progress.wasCanceled();
    if (cancelled && !state.result.ok())
        return;
    // A Cancel pressed after the copy was put in place still means no copy,
    // unless the copy replaced a file: taking it away would leave neither.
    if (cancelled && !replacing) {
        QFile::remove(output);
        return;
    }
    ShowJobMessage(owner, state.result, filePath, res::kMsgSaveCopySucceeded,
                   res::kMsgSaveCopyFailed);
}
