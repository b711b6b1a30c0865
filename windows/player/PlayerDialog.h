// The player window: the movie that plays the file and draws the window, the
// context menu and keyboard table around it, and every way a file gets in.
#pragma once

#include <thread>

#include "flv/facts/FlvInfo.h"
#include "host/MovieHostDialog.h"
#include "windows/player/FileCondition.h"
#include "windows/player/RecentFiles.h"
#include "windows/player/ResumeStore.h"

#include <QIcon>
#include <QList>
#include <QUrl>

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

    // The file the window has open, as last handed to the movie. Start-up may
    // set it before the run; it is opened then.
    std::string m_filePath;
    // What is known of the file last given to the scanner.
    FlvInfo m_flvInfo;
    // What the check pass found in it when it opened. The pass runs off the
    // window's thread (it reads every tag, and metadata can be huge); until
    // it answers, what the scan knows stands (its audio) and nothing is
    // offered for repair.
    FileCondition m_fileCondition;
    bool FileConditionKnown() const { return m_fileConditionKnown; }

    // Opening (PlayerOpenFiles.cpp). A file the scanner turns away is
    // reported in a message box that names it and says why.
    int OpenFile(const std::string& path);
    void OnOpen();
    // A record from a second instance; acts only on one addressed to this
    // window that holds a NUL-terminated path.
    void OnCopyData(quintptr dwData, const std::string& data);
    // Opens the first of the dropped files that the scanner accepts.
    void OnDropFiles(const QList<QUrl>& urls);

    // Movie commands (PlayerMovieCommands.cpp).
    void OnFSCommand(const std::string& command, const std::string& args);
    void ToggleFullScreen();
    void LeaveFullScreen();

    // Commands and the context menu (PlayerCommands.cpp; the table of them is
    // PlayerCommand.h's).
    bool IsCommandDisabled(unsigned id);
    void OnCommand(unsigned id);
    void OnPlayPause();
    void OnJumpForward();
    void OnJumpBackward();
    void OnMute();
    void OnVolumeUp();
    void OnVolumeDown();
    void OnZoom50();
    void OnZoom100();
    void OnZoom200();
    void OnExtractMp3();
    void OnInformation();
    // Copies out of the file (PlayerCopyCommands.cpp).
    void OnExtractAudio();
    void OnSaveCopyAs();
    void OnSaveRepairedCopy();
    void OnSetAsDefault();
    void ToggleAlwaysOnTop();
    void OnAbout();
    void OnEscape();
    void OnJumpForwardMinute();
    void OnJumpBackwardMinute();
    void OnGoToStart();
    void OnNextFrame();
    void OnPreviousFrame();
    void OnFaster();
    void OnSlower();
    void OnNormalSpeed();

    // The files around the open one (PlayerFileCommands.cpp).
    void OnNextFile();
    void OnPreviousFile();
    void OnScreenshot();
    const RecentFiles& recentFiles() const { return m_recentFiles; }

    // Positions kept for the next open (PlayerResume.cpp).
    void ToggleRememberPositions();
    bool remembersPositions() const { return m_rememberPositions; }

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
    void ExamineInBackground(const std::string& path);
    bool m_fileConditionKnown = false;
    unsigned m_examination = 0; // which open the running pass belongs to
    std::jthread m_examiner;

    // Scans and, when the scanner accepts, hands the file to the movie;
    // says nothing either way. size: what the scan found (0 when empty).
    flv::ScanResult TryOpenFile(const std::string& path, std::int64_t& size);
    void SayCannotOpen(const std::string& path, const flv::ScanResult& why, std::int64_t size);
    // A message box once the current handler has returned, so a second
    // start's hand-off or a drop is not held up by it.
    void PostMessageBox(const std::string& text);
    void GoToPercent(int percent);
    void ChangeSpeed(const char* step);
    void StepFrame(int frames);
    void OpenNeighbour(int direction);
    void OpenRecentFile(std::size_t index);
    void AddRecentFilesMenu(QMenu& menu);
    void GreyUnavailable(QMenu& menu);
    void LoadPlayerLists();
    void RememberPosition();
    void ResumePosition();
    void ForgetPosition();
    int MoviePositionMs();
    void CentreOnScreen();
    void SendSavedVolume();
    void OnSize(int width, int height);
    void OnClose();
    void CreateShortcuts();
    void ZoomResize(const std::string& args);
    void SetZoomRate(int rate);
    void SetAspectRatio(int value);
    bool IsAlwaysOnTop() const;
    void PostClose();

    // The movie, through the control (throws flash::ControlError on failure).
    std::string GetVariable(const std::string& name);
    void SetVariable(const std::string& name, const std::string& value);
    std::string Send(const std::string& request);
    int PlayingState();
    bool IsFullScreen();

    QIcon m_hIcon;
    // The file that plays, as it was when opened: what its position is kept
    // under, and how long it is.
    ResumeKey m_playingKey;
    std::int64_t m_playingDurationMs = 0;
    ResumeStore m_positions;
    bool m_rememberPositions = true;
    RecentFiles m_recentFiles;
    // Wheel travel not yet turned into volume steps (touchpads send small
    // deltas; a step is one notch of 120).
    int m_wheelDelta = 0;
};

// Dispatches posted events and pending window-system events until none is
// left, so that what was queued before has taken effect when it returns.
void FlushPendingMessages();
