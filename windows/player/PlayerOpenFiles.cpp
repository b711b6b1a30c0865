// The ways a file reaches the player; all of them end in OpenFile.
#include "windows/player/PlayerDialog.h"

#include "host/MovieRequest.h"
#include "host/ResString.h"
#include "res/ResourceIds.h"
#include "windows/player/FileFilter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>

int PlayerDialog::OpenFile(const std::string& path)
{
    // The scanner gates every open: a file it rejects is dropped silently
    // and the movie goes on with what it had, the record of it included.
    FlvInfo scanned;
    if (!scanned.Scan(path))
        return 0;
    m_flvInfo = std::move(scanned);
    m_filePath = path;
    m_fileCondition = ExamineFile(path);
    Send(BuildTextRequest(res::kReqOpenFLV, m_filePath));
    return 1;
}

void PlayerDialog::OnOpen()
{
    const std::string filter = ConvertFilterToQt(LoadResString(res::kStrOpenFilter));
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(QString::fromUtf8(filter).split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(QStringLiteral("flv"));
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
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        if (OpenFile(QFile::encodeName(url.toLocalFile()).toStdString()) == 1)
            break;
    }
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
