#include "windows/player/CopyFlow.h"

#include "flv/io/FlvPaths.h"
#include "host/AppMessage.h"
#include "host/EnsureDirectory.h"
#include "host/PathText.h"
#include "host/ResString.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTimer>

namespace {

constexpr int kSteps = 1000;
constexpr int kPollMs = 50;

int PlacesFor(const std::string& text)
{
    int places = 0;
    for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + 2))
        ++places;
    return places;
}

} // namespace

void ShowCopyMessage(QWidget* owner, const CopyRequest& request, const flv::JobResult& result)
{
    const char* file = request.filePath.c_str();
    if (!result.ok()) {
        const std::string text = LoadResString(request.failedText);
        ShowAppMessage(owner, QMessageBox::Warning,
                       PlacesFor(text) >= 2
                           ? FormatString(text.c_str(), file, flv::ReasonText(result).c_str())
                           : FormatString(text.c_str(), file) + "\r\n" + flv::ReasonText(result) +
                                 ".");
        return;
    }
    const std::string text = LoadResString(request.succeededText);
    std::string notes;
    for (const std::string& note : result.notes)
        notes += (notes.empty() ? "" : "\r\n") + note;
    if (PlacesFor(text) >= 3) {
        ShowAppMessage(owner, QMessageBox::Information,
                       FormatString(text.c_str(), file, result.outputPath.c_str(), notes.c_str()));
        return;
    }
    std::string shown = FormatString(text.c_str(), file, result.outputPath.c_str());
    for (const std::string& note : result.notes)
        shown += "\r\n" + note;
    ShowAppMessage(owner, QMessageBox::Information, shown);
}

CopyRun* RunCopyFlow(QWidget* owner, CopyRequest request)
{
    const std::string outputPath =
        AskSavePath(owner, request.dialogName, request.defaultPath, request.types);
    if (outputPath.empty())
        return nullptr;
    if (!EnsureDirectory(owner, flv::DirectoryOf(outputPath)))
        return nullptr;
    return new CopyRun(owner, std::move(request), outputPath);
}

CopyRun::CopyRun(QWidget* owner, CopyRequest request, std::string outputPath)
    : QObject(owner), m_owner(owner), m_request(std::move(request)),
      m_outputPath(std::move(outputPath))
{
    m_replacing = QFileInfo::exists(PathText(m_outputPath));
    // The pointer says the program is busy, not that the window is: it
    // answers input meanwhile.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    m_worker = std::thread([this] {
        flv::JobControl control;
        control.cancel = &m_cancel;
        control.progress = [this](std::uint64_t done, std::uint64_t total) {
            m_totalBytes.store(total);
            m_doneBytes.store(done);
        };
        m_result = m_request.job(m_outputPath, control);
        m_finished.store(true);
        // Dropped if the run is gone by then: its destructor joins first.
        QMetaObject::invokeMethod(this, &CopyRun::Finish, Qt::QueuedConnection);
    });
    // The progress comes up only for a copy that is still running by then;
    // it is made at that moment and taken down with the copy, so no timer of
    // its own can bring it up after the copy is over.
    QTimer::singleShot(m_request.progressDelayMs, this, &CopyRun::ShowProgress);
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, &CopyRun::Poll);
    poll->start(kPollMs);
}

CopyRun::~CopyRun()
{
    if (m_done)
        return;
    m_cancel.store(true);
    if (m_worker.joinable())
        m_worker.join();
    TakeBackCancelledOutput();
    m_progress.reset();
    QGuiApplication::restoreOverrideCursor();
}

void CopyRun::ShowProgress()
{
    if (m_done || m_finished.load())
        return;
    m_progress = std::make_unique<QProgressDialog>(
        QString::fromStdString(FormatString(LoadResString(m_request.progressText).c_str(),
                                            m_request.filePath.c_str())),
        QStringLiteral("Cancel"), 0, kSteps, m_owner);
    m_progress->setObjectName(QStringLiteral("CopyProgress"));
    m_progress->setWindowModality(Qt::NonModal);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // Shown now, by us; its own minimum-duration timer is not used.
    m_progress->setMinimumDuration(0);
    connect(m_progress.get(), &QProgressDialog::canceled, this, [this] { m_cancel.store(true); });
    Poll();
    m_progress->show();
}

void CopyRun::Poll()
{
    if (!m_progress)
        return;
    const std::uint64_t total = m_totalBytes.load();
    if (total != 0)
        m_progress->setValue(static_cast<int>(m_doneBytes.load() * kSteps / total));
}

void CopyRun::Finish()
{
    if (m_done)
        return;
    m_worker.join();
    m_done = true;
    m_progress.reset();
    QGuiApplication::restoreOverrideCursor();
    const bool cancelled = m_cancel.load();
    if (!cancelled || (m_result.ok() && !TakeBackCancelledOutput()))
        ShowCopyMessage(m_owner, m_request, m_result);
    emit Finished();
    deleteLater();
}

bool CopyRun::TakeBackCancelledOutput()
{
    if (!m_result.ok() || m_replacing)
        return false;
    return QFile::remove(PathText(m_outputPath));
}
