// The player window as the desktop sees it: its media controls (MPRIS on the
// session bus: media keys, the shell's player controls, playerctl) and the
// screen kept on while a film plays. Everything a control asks for runs
// through the window's command table, as keys and menu items do.
#pragma once

#include "platform/desktop/IdleInhibitor.h"
#include "platform/desktop/MprisService.h"
#include "windows/player/TrackArt.h"

#include <QObject>

#include <string>
#include <vector>

class PlayerDialog;

// What the screen-saver rule reads of the playback.
struct PlaybackFacts
{
    bool playing = false; // a file plays: not paused, not at its end, not none
    bool minimised = false;
    bool visible = true;
    bool hasAudio = false;
    bool muted = false;
    double volume = 0; // 0-100
};

// Whether the session must stay awake. A minimised window keeps the screen
// on only while it still plays sound someone listens to: a film heard from
// a minimised window is still being watched or listened to, a silent or
// muted one hidden away is not.
bool KeepsSessionAwake(const PlaybackFacts& facts);

// The commands the desktop's controls run, one for each kind of request.
std::vector<unsigned> DesktopCommandIds();

class PlayerDesktop : public QObject
{
    Q_OBJECT
public:
    // Follows the window from now on; registers the media-player service
    // when there is a session bus.
    explicit PlayerDesktop(PlayerDialog& window);
    ~PlayerDesktop() override;

    // The service's name on the bus; empty without one.
    QString busName() const { return m_mpris.busName(); }
    desktop::IdleInhibitor::Way inhibition() const { return m_inhibitor.way(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnMovieCommand(const std::string& command, const std::string& args);
    // Changes come in bursts (a new file changes everything): read once
    // they have settled, after the current handler.
    void ScheduleUpdate();
    void Update();
    void OnRequest(desktop::MprisRequest request, const QVariant& value);
    qlonglong PositionUs();

    PlayerDialog& m_window;
    desktop::IdleInhibitor m_inhibitor;
    desktop::MprisService m_mpris;
    bool m_updateQueued = false;
    // The track id names an opening: a new one for every file opened.
    std::string m_trackPath;
    unsigned m_trackNumber = 0;
    // The open file's picture, once made (of m_artFile; empty: none).
    TrackArt m_art;
    std::string m_artFile;
    QString m_artPicture;
};
