// The files and the folder: the file that is open with what is known of it
// (its record, and what the check pass found), the files opened last, and
// the FLV files beside it in its folder.
#pragma once

#include "flv/facts/FlvInfo.h"
#include "windows/player/FileCondition.h"
#include "windows/player/PlayList.h"
#include "windows/player/RecentFiles.h"

#include <QObject>

#include <cstddef>
#include <optional>
#include <string>
#include <thread>

class QMenu;

class PlayerFiles
{
public:
    PlayerFiles() = default;
    ~PlayerFiles();
    PlayerFiles(const PlayerFiles&) = delete;
    PlayerFiles& operator=(const PlayerFiles&) = delete;

    // The file the window has open, as last handed to the movie; before the
    // run, the one start-up names (opened then). Its folder is known even
    // when it did not play.
    const std::string& path() const { return m_path; }
    void SetPath(const std::string& path) { m_path = path; }
    // What is known of the file last accepted.
    const flv::FlvInfo& info() const { return m_info; }
    // What the movie reports of it as it plays.
    void SetVideoSize(int width, int height);
    void AppendMetaInfo(const std::string& line);

    // What the check pass found when it opened. The pass runs off the
    // window's thread (it reads every tag, and metadata can be huge); until
    // it answers, what the scan knows stands (its audio) and nothing is
    // offered for repair.
    const FileCondition& condition() const { return m_condition; }
    bool conditionKnown() const { return m_conditionKnown; }

    // path, accepted by the scanner as `scanned`, is the open file now, and
    // its check pass starts. context receives the pass's answer (on its
    // thread); this goes with it.
    void Take(const std::string& path, flv::FlvInfo scanned, QObject* context);

    // The FLV files of the open file's folder after (direction > 0) or
    // before it, nearest first, in natural order.
    std::vector<std::string> Neighbours(int direction) const;

    void LoadRecent();
    // path goes first in the recent files, which are saved.
    void AddRecent(const std::string& path);
    // A file that could not be played leaves them.
    void ForgetRecent(const std::string& path);
    void ClearRecent();
    // Turns the menu's Recent Files place into the sub-menu of them.
    void AddRecentFilesMenu(QMenu& menu) const;
    std::optional<std::string> RecentFile(std::size_t index) const;
    const RecentFiles& recent() const { return m_recent; }

    // The files to play one after the other, when several came together.
    PlayList& list() { return m_list; }
    const PlayList& list() const { return m_list; }
    // Turns the menu's Playlist place into its files, the playing one ticked.
    void AddPlaylistMenu(QMenu& menu) const;

private:
    void ExamineInBackground(const std::string& path, QObject* context);

    std::string m_path;
    flv::FlvInfo m_info;
    FileCondition m_condition;
    bool m_conditionKnown = false;
    unsigned m_examination = 0; // which open the running pass belongs to
    std::jthread m_examiner;
    RecentFiles m_recent;
    PlayList m_list;
};
