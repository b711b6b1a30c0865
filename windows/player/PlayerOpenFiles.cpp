// The ways a file reaches the player; all of them end in OpenFile.
#include "windows/player/PlayerDialog.h"

#include "host/AppMessage.h"
#include "host/MovieRequest.h"
#include "host/PathText.h"
#include "host/ResString.h"
#include "res/ResourceIds.h"
#include "windows/player/FileFilter.h"
#include "windows/player/OpenFailureText.h"
#include "windows/player/PlayerProfile.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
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
    flv::FlvInfo scanned;
    const flv::ScanResult why = scanned.ScanFile(path);
    size = scanned.fileSize;
    if (!why.accepted())
        return why;
    // What plays now is left behind: keep where it was.
    m_positions.Remember();
    const std::int64_t durationMs = scanned.durationMs;
    m_files.Take(path, std::move(scanned), this);
    m_movie.Send(BuildTextRequest(res::kReqOpenFLV, path));
    // What the file holds, for a seek bar that spans it even when its
    // metadata tells another length.
    m_movie.Send(BuildNumberRequest(res::kReqSetMeasuredDuration,
                                    int(std::min<std::int64_t>(durationMs, INT_MAX))));
    m_positions.Begin(path, durationMs);
    m_files.AddRecent(path);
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
    if (!m_files.path().empty()) {
        const QFileInfo playing(PathText(m_files.path()));
        if (playing.absoluteDir().exists())
            dialog.setDirectory(playing.absolutePath());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenFile(PathBytes(dialog.selectedFiles().first()));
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
        const std::string path = PathBytes(url.toLocalFile());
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

void PlayerDialog::OpenNeighbour(int direction)
{
    // Files the scanner turns away are stepped over, as a list of them
    // would not be in the way of the next good one.
    for (const std::string& path : m_files.Neighbours(direction)) {
        std::int64_t size = 0;
        if (TryOpenFile(path, size).accepted())
            return;
    }
    m_movie.ShowMessage(direction > 0 ? "No next file in the folder"
                                      : "No previous file in the folder");
}

void PlayerDialog::OpenRecentFile(std::size_t index)
{
    if (const std::optional<std::string> path = m_files.RecentFile(index))
        OpenFile(*path);
}
