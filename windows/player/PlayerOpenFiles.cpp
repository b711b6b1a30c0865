// The ways a file reaches the player; all of them end in OpenFile.
#include "windows/player/PlayerDialog.h"

#include "host/AppMessage.h"
#include "host/MovieRequest.h"
#include "host/PathText.h"
#include "host/ResString.h"
#include "platform/desktop/HandOffRecord.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"
#include "windows/player/FileFilter.h"
#include "windows/player/OpenFailureText.h"
#include "windows/player/PlayerProfile.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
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

flv::ScanResult PlayerDialog::TryOpenFile(const std::string& path, std::int64_t& size, bool recent)
{
    // The file's header gates every open: the movie goes on with what it had
    // when the file is turned away, the record of it included. The file
    // plays as soon as its header says FLV; its tags are walked meanwhile.
    const flv::ScanResult why = PlayerFiles::Accept(path, size);
    if (!why.accepted())
        return why;
    // What plays now is left behind: keep where it was.
    m_positions.Remember();
    m_files.Take(path, size, this, [this] {
        // What the file holds, for a seek bar that spans it even when its
        // metadata tells another length.
        const std::int64_t durationMs = m_files.info().durationMs;
        m_positions.SetDuration(durationMs);
        m_movie.Send(BuildNumberRequest(res::kReqSetMeasuredDuration,
                                        int(std::min<std::int64_t>(durationMs, INT_MAX))));
        // The seek bar's pictures start from where the walk found the key
        // frames, with no second walk of a sound file.
        m_previews.Listed(m_files.TakeKeyFrames());
        m_chapters.Set(m_files.condition().chapters);
    });
    m_previews.Open(path, true);
    m_movie.Send(BuildTextRequest(res::kReqOpenFLV, path));
    // Neither the chapters nor the clip of the file before are this one's.
    m_chapters.Set({});
    m_clip.Forget();
    m_positions.Begin(path, 0);
    if (recent)
        m_files.AddRecent(path);
    m_files.list().Playing(path);
    ShowTitle(path);
    return why;
}

void PlayerDialog::ShowTitle(const std::string& path)
{
    // A second start finds this window through its socket, not by its
    // title, so the title is free to name the file (its name is the
    // caption's, after the last slash).
    QString title = QString::fromUtf8(contract::kPlayerWindowTitle);
    if (!path.empty())
        title += QStringLiteral(" - ") + QFileInfo(PathText(path)).fileName();
    setWindowTitle(title);
}

bool PlayerDialog::OpenFirstOf(const std::vector<std::string>& candidates, bool recent)
{
    for (const std::string& path : candidates) {
        std::int64_t size = 0;
        if (TryOpenFile(path, size, recent).accepted())
            return true;
    }
    return false;
}

void PlayerDialog::OpenList(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    m_files.list().Set(paths);
    std::string first;
    flv::ScanResult firstWhy;
    std::int64_t firstSize = 0;
    for (const std::string& path : paths) {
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
    // None could be opened: there is no list to play.
    m_files.list().Clear();
    SayCannotOpen(first, firstWhy, firstSize);
}

void PlayerDialog::OnPlayedToEnd()
{
    if (m_files.list().active()) {
        // A list plays once through; at its end the last file stays.
        OpenFirstOf(m_files.list().From(1), true);
        return;
    }
    if (m_playFolder)
        OpenFirstOf(m_files.Neighbours(1), false);
}

void PlayerDialog::OpenPlaylistItem(std::size_t index)
{
    const std::vector<std::string>& paths = m_files.list().paths();
    if (index < paths.size())
        OpenFile(std::string(paths[index]));
}

void PlayerDialog::TogglePlayFolder()
{
    m_playFolder = !m_playFolder;
    SavePlayFolder(m_playFolder);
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
    // One dialog at a time: the portal's is not modal to this process.
    if (m_portalChooser.isBusy())
        return;
    std::vector<desktop::PortalFileChooser::Filter> filters;
    for (const FilterEntry& entry : SplitFilter(LoadResString(res::kStrOpenFilter))) {
        desktop::PortalFileChooser::Filter filter{QString::fromUtf8(entry.description), {}};
        for (const std::string& pattern : entry.patterns)
            filter.patterns.append(QString::fromUtf8(pattern));
        filters.push_back(filter);
    }
    // Several chosen together play one after the other.
    if (!m_portalChooser.OpenFiles(PortalWindowHandle(), QStringLiteral("Open"), filters, true,
                                   OpenFolder()))
        OpenWithOwnDialog();
}

QString PlayerDialog::OpenFolder() const
{
    // Where the open file is: its neighbours are the likely next choice.
    if (m_files.path().empty())
        return {};
    const QFileInfo playing(PathText(m_files.path()));
    return playing.absoluteDir().exists() ? playing.absolutePath() : QString();
}

QString PlayerDialog::PortalWindowHandle() const
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return QStringLiteral("x11:") + QString::number(quintptr(winId()), 16);
    return {};
}

void PlayerDialog::OpenWithOwnDialog()
{
    const std::string filter = ConvertFilterToQt(LoadResString(res::kStrOpenFilter));
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(QString::fromUtf8(filter).split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(QStringLiteral("flv"));
    if (const QString folder = OpenFolder(); !folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenChosen(dialog.selectedFiles());
}

void PlayerDialog::OpenChosen(const QStringList& chosen)
{
    if (chosen.isEmpty())
        return;
    if (chosen.size() == 1) {
        OpenFile(PathBytes(chosen.first()));
        return;
    }
    std::vector<std::string> paths;
    for (const QString& file : chosen)
        paths.push_back(PathBytes(file));
    OpenList(paths);
}

void PlayerDialog::OnCopyData(quintptr dwData, const std::string& data)
{
    // Only a record addressed to this window, holding NUL-terminated texts:
    // a second start's files, which become the list when there are several.
    if (dwData != quintptr(winId()))
        return;
    const std::vector<std::string> paths = desktop::HandOffPaths(data);
    if (paths.size() == 1)
        OpenFile(paths.front());
    else
        OpenList(paths);
}

void PlayerDialog::OnDropFiles(const QList<QUrl>& urls)
{
    std::vector<std::string> films;
    std::vector<std::string> subtitles;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const std::string path = PathBytes(url.toLocalFile());
        (IsSubtitleFileName(path) ? subtitles : films).push_back(path);
    }
    // Films first, so subtitles dropped with one go onto it.
    if (films.size() == 1) {
        OpenFile(films.front());
    } else {
        OpenList(films);
    }
    if (subtitles.empty())
        return;
    if (m_movie.PlayingState() < contract::kPlaying) {
        m_movie.ShowMessage("Subtitles need a file that plays");
        return;
    }
    for (const std::string& path : subtitles)
        m_subtitles.Load(path);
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
    // With a list, its files; else the folder's. Files the scanner turns
    // away are stepped over, as a list of them would not be in the way of
    // the next good one. Paging fills no recent files.
    if (m_files.list().active()) {
        if (!OpenFirstOf(m_files.list().From(direction), true))
            m_movie.ShowMessage(direction > 0 ? "No next file in the list"
                                              : "No previous file in the list");
        return;
    }
    if (!OpenFirstOf(m_files.Neighbours(direction), false))
        m_movie.ShowMessage(direction > 0 ? "No next file in the folder"
                                          : "No previous file in the folder");
}

void PlayerDialog::OpenRecentFile(std::size_t index)
{
    if (const std::optional<std::string> path = m_files.RecentFile(index))
        OpenFile(*path);
}

void PlayerDialog::OpenSubtitleTrack(std::size_t index)
{
    if (const int id = m_subtitles.TrackIdAt(index); id > 0)
        m_subtitles.Select(id);
}
