// The player window: the movie that plays the file and draws the window, the
// context menu and keyboard table around it, and every way a file gets in.
// It is composed of parts with data of their own: the playback commands, the
// copy commands, the files and the folder, and the kept positions; what is
// the window's own (full screen, zoom, always on top, the dialogs it opens)
// stays here.
#pragma once

#include "host/MovieHostDialog.h"
#include "platform/desktop/PortalFileChooser.h"
#include "windows/player/ChapterCommands.h"
#include "windows/player/ClipCommands.h"
#include "windows/player/CopyCommands.h"
#include "windows/player/PlaybackCommands.h"
#include "windows/player/PlayerCommand.h"
#include "windows/player/PlayerFiles.h"
#include "windows/player/PlayerMovie.h"
#include "windows/player/PositionMemory.h"
#include "windows/player/SeekPreviews.h"
#include "windows/player/SubtitleCommands.h"

#include <QIcon>
#include <QList>
#include <QUrl>

#include <cstdint>
#include <string>

class QCloseEvent;
class QMenu;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QResizeEvent;
class QWheelEvent;

class PlayerDialog : public MovieHostDialog
{
    Q_OBJECT
public:
    explicit PlayerDialog(QWidget* parent = nullptr);
    ~PlayerDialog() override;

    // The file to open when the window opens (start-up's), or the one open.
    void SetFilePath(const std::string& path) { m_files.SetPath(path); }
    // Several files to play one after the other (start-up's command line);
    // the first is the file path's.
    void SetPlaylist(std::vector<std::string> paths) { m_files.list().Set(std::move(paths)); }
    const PlayList& playlist() const { return m_files.list(); }
    bool playsTheFolder() const { return m_playFolder; }
    const std::string& filePath() const { return m_files.path(); }
    const flv::FlvInfo& flvInfo() const { return m_files.info(); }
    const FileCondition& fileCondition() const { return m_files.condition(); }
    bool FileConditionKnown() const { return m_files.conditionKnown(); }
    const RecentFiles& recentFiles() const { return m_files.recent(); }
    const std::vector<Chapter>& chapters() const { return m_chapters.chapters(); }
    const ClipCommands& clip() const { return m_clip; }
    bool remembersPositions() const { return m_positions.on(); }

    // Opening (PlayerOpenFiles.cpp). A file the scanner turns away is
    // reported in a message box that names it and says why.
    int OpenFile(const std::string& path);
    // A record from a second instance; acts only on one addressed to this
    // window that holds NUL-terminated paths: one opens, several are the list.
    void OnCopyData(quintptr dwData, const std::string& data);
    // Dropped files: subtitle files go onto what plays; of the rest, the
    // first the scanner accepts opens, and several make the list.
    void OnDropFiles(const QList<QUrl>& urls);

    // What the movie asks (PlayerMovieCommands.cpp).
    void OnFSCommand(const std::string& command, const std::string& args);

    // Every command of the menu and the keys runs through here
    // (PlayerCommands.cpp; the table is PlayerCommand.h's): nothing happens
    // when its needs are not met.
    bool IsCommandDisabled(unsigned id);
    void OnCommand(unsigned id);
    // A command that carries a value (PlayerValueCommands()).
    void OnCommand(unsigned id, const std::string& value);

signals:
    // Every command of the movie, once the window has acted on it: what the
    // desktop follows of the playback.
    void MovieCommanded(const std::string& command, const std::string& args);

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A right press anywhere on the window: the context menu.
    void OnRButtonDown(const QPoint& point) override;
    // The wheel anywhere on the window steps the volume, as in other players.
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The table's rows reach the parts.
    friend std::span<const PlayerCommand> PlayerCommands();
    friend std::span<const PlayerValueCommand> PlayerValueCommands();
    // The desktop's side of the window reads the movie as the window does.
    friend class PlayerDesktop;

    CommandFacts Facts(CommandNeeds needs);

    // Opening (PlayerOpenFiles.cpp). The Open dialog is the desktop's own
    // through its portal where one answers on the session bus (the files
    // come later, as its answer), else the toolkit's.
    void OnOpen();
    void OpenWithOwnDialog();
    // What Open chose: one file opens, several are the list.
    void OpenChosen(const QStringList& chosen);
    // The folder the Open dialog starts in: the open file's; empty for none.
    QString OpenFolder() const;
    // This window as the portal names windows; empty where it has no name
    // for it (the Wayland portals want an exported surface handle).
    QString PortalWindowHandle() const;
    // Scans and, when the scanner accepts, hands the file to the movie;
    // says nothing either way. size: what the scan found (0 when empty).
    // recent: whether it goes into the recent files (paging through the
    // folder does not put it there).
    flv::ScanResult TryOpenFile(const std::string& path, std::int64_t& size, bool recent = true);
    // Several files chosen together: they become the list and the first the
    // scanner accepts opens; when none does, the user hears why of the first.
    void OpenList(const std::vector<std::string>& paths);
    // The first of candidates the scanner accepts; false when none.
    bool OpenFirstOf(const std::vector<std::string>& candidates, bool recent);
    // The end of a file: the next of the list, or with Play the Folder the
    // next of the folder; else it stays, as it always has.
    void OnPlayedToEnd();
    void OpenPlaylistItem(std::size_t index);
    void OpenSubtitleTrack(std::size_t index);
    void TogglePlayFolder();
    // The title names the file, as the caption does.
    void ShowTitle(const std::string& path);
    // Said over the picture when a key's command cannot run for a reason the
    // user cannot see (no MP3 track, nothing to mend); empty when none.
    std::string UnmetReason(unsigned id, CommandNeeds needs, const CommandFacts& facts);
    void SayCannotOpen(const std::string& path, const flv::ScanResult& why, std::int64_t size);
    // A message box once the current handler has returned, so a second
    // start's hand-off or a drop is not held up by it.
    void PostMessageBox(const std::string& text);
    void OpenNeighbour(int direction);
    void OpenRecentFile(std::size_t index);

    // The window's own commands (PlayerWindowCommands.cpp).
    void ToggleFullScreen();
    void LeaveFullScreen();
    void ZoomResize(const std::string& args);
    void SetZoomRate(int rate);
    bool IsAlwaysOnTop() const;
    void ToggleAlwaysOnTop();
    void OnInformation();
    void OnAbout();
    void OnEscape();
    void OnScreenshot();
    // Forward, and back from the task bar when minimised.
    void Raise();
    void GreyUnavailable(QMenu& menu);

    void CentreOnScreen();
    void SendSavedVolume();
    void OnSize(int width, int height);
    void OnClose();
    void CreateShortcuts();
    void PostClose();

    QIcon m_hIcon;
    PlayerMovie m_movie{m_flash};
    PlaybackCommands m_playback{m_movie};
    PlayerFiles m_files;
    PositionMemory m_positions{m_movie};
    CopyCommands m_copies{this, m_files};
    SubtitleCommands m_subtitles{m_movie};
    ChapterCommands m_chapters{m_movie};
    ClipCommands m_clip{m_movie};
    bool m_playFolder = false;
    desktop::PortalFileChooser m_portalChooser;
    // The seek bar's pictures; last, so that its thread ends first.
    SeekPreviews m_previews;
};

// Dispatches posted events and pending window-system events until none is
// left, so that what was queued before has taken effect when it returns.
void FlushPendingMessages();
