// The ways a file reaches the player; all of them end in OpenFile.
#include "windows/player/PlayerDialog.h"

#include "host/AppMessage.h"
#include "host/MovieRequest.h"
#include "host/ResString.h"
#include "res/ResourceIds.h"
#include "windows/player/FileFilter.h"
#include "windows/player/OpenFailureText.h"
#include "windows/player/PlayerProfile.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <climits>

int PlayerDialog::OpenFile(const std::string& path)
{
    std::int64_t size = 0;
    const flv::ScanResult why = TryOpenFile(path, size);
    if (why.accepted())
        return 1;
    SayCannotOpen(path, why, size);
    return 0;
}

flv::ScanResult PlayerDialog::TryOpenFile(const std::string& path, std::int64_t& size)
{
    // The scanner gates every open: the movie goes on with what it had when
    // the scanner turns the file away, the record of it included.
    FlvInfo scanned;
    const flv::ScanResult why = scanned.ScanFile(path);
    size = scanned.fileSize;
    if (!why.accepted())
        return why;
    // What plays now is left behind: keep where it was.
    RememberPosition();
    m_flvInfo = std::move(scanned);
    m_filePath = path;
    ExamineInBackground(path);
    Send(BuildTextRequest(res::kReqOpenFLV, m_filePath));
    // What the file holds, for a seek bar that spans it even when its
    // metadata tells another length.
    Send(BuildNumberRequest(res::kReqSetMeasuredDuration,
                            int(std::min<std::int64_t>(m_flvInfo.durationMs, INT_MAX))));
    const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(path)));
    m_playingKey = {QFile::encodeName(file.absoluteFilePath()).toStdString(), file.size(),
                    file.lastModified().toMSecsSinceEpoch()};
    m_playingDurationMs = m_flvInfo.durationMs;
    ResumePosition();
    m_recentFiles.Add(m_playingKey.path);
    SaveRecentFiles(m_recentFiles);
    return why;
}

void PlayerDialog::SayCannotOpen(const std::string& path, const flv::ScanResult& why,
                                 std::int64_t size)
{
    PostMessageBox(OpenFailureText(path, why, size));
}

void PlayerDialog::PostMessageBox(const std::string& text)
{
    QMetaObject::invokeMethod(
        this, [this, text] { ShowAppMessage(this, QMessageBox::Warning, text); },
        Qt::QueuedConnection);
}

void PlayerDialog::OnOpen()
{
    const std::string filter = ConvertFilterToQt(LoadResString(res::kStrOpenFilter));
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(QString::fromUtf8(filter).split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(QStringLiteral("flv"));
    // Where the open file is: its neighbours are the likely next choice.
    if (!m_filePath.empty()) {
        const QFileInfo playing(QFile::decodeName(QByteArray::fromStdString(m_filePath)));
        if (playing.absoluteDir().exists())
            dialog.setDirectory(playing.absolutePath());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenFile(QFile::encodeName(dialog.selectedFiles().first()).toStdString());
}

void PlayerDialog::OnCopyData(quintptr dwData, const std::string& data)
{
    // Only a record addressed to this window, holding a NUL-terminated text.
    if (dwData != quintptr(winId()) || data.empty() || data.back() != '\0')
        return;
    OpenFile(std::string(data.c_str()));
}

void PlayerDialog::OnDropFiles(const QList<QUrl>& urls)
{
    // The first file the scanner accepts is opened; only when none is does
    // the user hear why (of the first one).
    std::string first;
    flv::ScanResult firstWhy;
    std::int64_t firstSize = 0;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const std::string path = QFile::encodeName(url.toLocalFile()).toStdString();
        std::int64_t size = 0;
        const flv::ScanResult why = TryOpenFile(path, size);
        if (why.accepted())
            return;
        if (first.empty()) {
            first = path;
            firstWhy = why;
            firstSize = size;
        }
    }
    if (!first.empty())
        SayCannotOpen(first, firstWhy, firstSize);
}

void PlayerDialog::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PlayerDialog::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    OnDropFiles(event->mimeData()->urls());
}

void PlayerDialog::ExamineInBackground(const std::string& path)
{
    m_fileCondition = FileCondition{};
    m_fileCondition.hasAudio = !m_flvInfo.audioCodec.empty();
    m_fileCondition.soundFormat = m_flvInfo.audioHeader >> 4;
    m_fileConditionKnown = false;
    const unsigned examination = ++m_examination;
    QPointer<PlayerDialog> self(this);
    // Assigning asks the pass of the file before to stop, and joins it: it
    // ends within a few thousand tags, however large its file.
    m_examiner =
        std::jthread([self = std::move(self), path, examination](std::stop_token stop) mutable {
            // A pass stopped early is dropped below: another file opened, or the
            // window went.
            FileCondition found = ExamineFile(path, stop);
            QMetaObject::invokeMethod(
                qApp,
                [self = std::move(self), examination, found = std::move(found)]() mutable {
                    if (!self || self->m_examination != examination)
                        return; // another file opened meanwhile, or the window went
                    self->m_fileCondition = std::move(found);
                    self->m_fileConditionKnown = true;
                },
                Qt::QueuedConnection);
        });
}
