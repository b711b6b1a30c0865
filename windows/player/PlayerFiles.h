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
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

    // What the walk at open found. It runs off the window's thread (it reads
    // every tag, and metadata can be huge); until it answers, the record
    // holds the path and size only and nothing that needs the audio or the
    // damage is offered.
    const FileCondition& condition() const { return m_condition; }
    bool conditionKnown() const { return m_conditionKnown; }
    // Where the walk found the key frames, when the file has no damage
    // (handed over once, to what makes pictures of them).
    std::optional<std::vector<flv::media::KeyFrameTag>> TakeKeyFrames()
    {
        return std::exchange(m_keyFrames, std::nullopt);
    }

    // Whether path can be opened: a regular file that starts as FLV does,
    // from its header alone (size: the file's, 0 when empty). The walk of
    // its tags comes after, off the window's thread.
    static flv::ScanResult Accept(const std::string& path, std::int64_t& size);
    // path, accepted, is the open file now, and its walk starts. context
    // receives the walk's answer (on its thread), then known() runs there;
    // this goes with the context.
    void Take(const std::string& path, std::int64_t size, QObject* context,
              std::function<void()> known);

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
    void WalkInBackground(const std::string& path, QObject* context, std::function<void()> known);

    std::string m_path;
    flv::FlvInfo m_info;
    bool m_sizeReported = false; // the movie's size stands over the walk's
    FileCondition m_condition;
    std::optional<std::vector<flv::media::KeyFrameTag>> m_keyFrames;
    bool m_conditionKnown = false;
    unsigned m_examination = 0; // which open the running pass belongs to
    std::jthread m_examiner;
    RecentFiles m_recent;
    PlayList m_list;
};
