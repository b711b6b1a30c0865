// The pictures over the seek bar: for a time under the pointer, the key
// frame nearest it, about 160 pixels wide, made on a thread of its own (the
// key frames where the walk at open found them, or, in a damaged file, by a
// walk of its own that finds its way past the damage; then one decode a
// picture)
// and kept for the open file in a bounded cache of PNG files in a private
// folder. Playback and the window never wait for it: a request returns at
// once, only the last one asked is made, and the answer comes later through
// the event loop.
#pragma once

#include "flv/media/VideoKeyFrames.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SeekPreviews : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWidth = 160;
    static constexpr std::size_t kKept = 48; // pictures kept for the open file

    // ready(keyMs, path) runs on this object's thread for each picture made
    // or found for the file open at the time it is called.
    using Ready = std::function<void(std::int64_t keyMs, const std::string& path)>;
    explicit SeekPreviews(Ready ready, QObject* parent = nullptr);
    ~SeekPreviews() override;

    // A file is open: what was made of the last one is dropped. Its key
    // frames are found by a walk of the previews' own, or with listComing
    // they come through Listed (requests wait for them).
    void Open(const std::string& path, bool listComing = false);
    // The open file's key frames as its walk at open found them; none when
    // that walk could not place them (damage): the previews walk it then.
    void Listed(std::optional<std::vector<flv::media::KeyFrameTag>> tags);
    // The picture nearest ms of the open file.
    void Request(std::int64_t ms);

    // How many pictures are on disk now (for tests of the bound).
    std::size_t KeptCount() const;
    const std::string& folder() const { return m_folder; }

private:
    struct Work;
    void Run();

    Ready m_ready;
    std::string m_folder;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_path;
    std::uint64_t m_generation = 0; // bumped by each Open
    std::int64_t m_wanted = -1;
    bool m_listComing = false; // the open file's key frames are still to come
    std::optional<std::vector<flv::media::KeyFrameTag>> m_listed;
    bool m_stop = false;
    std::atomic<bool> m_cancelWalk{false};
    std::size_t m_kept = 0;
    std::thread m_worker;
};
