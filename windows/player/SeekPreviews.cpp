#include "windows/player/SeekPreviews.h"

#include "flv/io/FlvFileReader.h"
#include "flv/jobs/FlvJobOutput.h"
#include "flv/media/KeyFrameDecoder.h"
#include "flv/media/PngFile.h"
#include "flv/media/VideoKeyFrames.h"

#include <QDir>

#include <cstdlib>
#include <list>
#include <map>
#include <unistd.h>

namespace {

std::string MakePreviewFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/uzeraz-previews-XXXXXX";
    // mkdtemp makes it ours alone (0700); nothing else can be put in it.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

} // namespace

// What the worker holds of the open file; touched by the worker only.
struct SeekPreviews::Work
{
    std::uint64_t generation = ~std::uint64_t{0};
    bool usable = false;
    flv::FlvFileReader file;
    flv::media::VideoKeyFrames keys;
    flv::media::KeyFrameDecoder decoder;
    std::list<std::size_t> order; // most recent first
    std::map<std::size_t, std::pair<std::string, std::list<std::size_t>::iterator>> made;
};

SeekPreviews::SeekPreviews(Ready ready, QObject* parent)
    : QObject(parent), m_ready(std::move(ready)), m_folder(MakePreviewFolder())
{
    m_worker = std::thread([this] { Run(); });
}

SeekPreviews::~SeekPreviews()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cancelWalk = true;
    m_wake.notify_all();
    m_worker.join();
    if (!m_folder.empty())
        QDir(QString::fromLocal8Bit(m_folder)).removeRecursively();
}

void SeekPreviews::Open(const std::string& path, bool listComing)
{
    {
        std::lock_guard lock(m_mutex);
        m_path = path;
        ++m_generation;
        m_wanted = -1;
        m_listComing = listComing;
        m_listed.reset();
        // A walk of the last file stops where it is.
        m_cancelWalk = true;
    }
    m_wake.notify_all();
}

void SeekPreviews::Listed(std::optional<std::vector<flv::media::KeyFrameTag>> tags)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_listComing)
            return;
        m_listComing = false;
        m_listed = std::move(tags);
    }
    m_wake.notify_all();
}

void SeekPreviews::Request(std::int64_t ms)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_path.empty() || m_folder.empty())
            return;
        m_wanted = ms < 0 ? 0 : ms;
    }
    m_wake.notify_all();
}

std::size_t SeekPreviews::KeptCount() const
{
    std::lock_guard lock(m_mutex);
    return m_kept;
}

void SeekPreviews::Run()
{
    auto work = std::make_unique<Work>();
    auto drop = [&] {
        for (auto& [index, entry] : work->made)
            ::unlink(entry.first.c_str());
        work->made.clear();
        work->order.clear();
        std::lock_guard lock(m_mutex);
        m_kept = 0;
    };
    while (true) {
        std::string path;
        std::uint64_t generation = 0;
        std::int64_t wanted = -1;
        std::optional<std::vector<flv::media::KeyFrameTag>> listed;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || (m_wanted >= 0 && !m_listComing); });
            if (m_stop)
                break;
            path = m_path;
            generation = m_generation;
            wanted = m_wanted;
            m_wanted = -1;
            if (generation != work->generation) {
                listed = std::move(m_listed);
                m_cancelWalk = false;
            }
        }
        if (generation != work->generation) {
            drop();
            work = std::make_unique<Work>();
            work->generation = generation;
            flv::JobControl control;
            control.cancel = &m_cancelWalk;
            work->usable =
                flv::OpenJobInput(path, work->file).ok() &&
                (listed ? flv::media::KeyFramesFromTags(work->file, *listed, work->keys, control)
                        : flv::media::FindVideoKeyFrames(work->file, work->keys, control))
                    .ok() &&
                work->decoder.Open(work->keys).ok();
            if (m_cancelWalk) {
                // Another file came meanwhile: start again for it.
                work->generation = ~std::uint64_t{0};
                continue;
            }
        }
        if (!work->usable)
            continue;
        const std::size_t index = work->keys.Nearest(wanted);
        auto found = work->made.find(index);
        std::string picture;
        if (found != work->made.end()) {
            work->order.splice(work->order.begin(), work->order, found->second.second);
            picture = found->second.first;
        } else {
            std::vector<std::uint8_t> payload;
            flv::media::Picture scaled;
            const flv::media::KeyFrame& key = work->keys.frames[index];
            if (!flv::media::ReadKeyFrame(work->file, key, payload) ||
                !work->decoder.Decode(payload, key).ok())
                continue;
            const AVFrame* f = work->decoder.frame();
            int w = 0, h = 0;
            flv::media::FitInto(f->width, f->height, f->sample_aspect_ratio.num,
                                f->sample_aspect_ratio.den, 1 << 20, w, h);
            const int height = std::max(1, h * kWidth / std::max(w, 1));
            picture =
                m_folder + "/" + std::to_string(generation) + "-" + std::to_string(index) + ".png";
            if (!work->decoder.ScaleTo(kWidth, height, scaled).ok() ||
                !flv::media::WritePng(scaled, -1, picture).ok())
                continue;
            work->order.push_front(index);
            work->made[index] = {picture, work->order.begin()};
            // The bound: the picture asked for longest ago goes.
            while (work->made.size() > kKept) {
                auto oldest = work->made.find(work->order.back());
                ::unlink(oldest->second.first.c_str());
                work->made.erase(oldest);
                work->order.pop_back();
            }
            std::lock_guard lock(m_mutex);
            m_kept = work->made.size();
        }
        const std::int64_t keyMs = work->keys.frames[index].pts();
        // Answered on the window's thread, for the file still open only; the
        // destructor joins this thread first, and drops what is still posted.
        QMetaObject::invokeMethod(
            this,
            [this, generation, keyMs, picture] {
                bool current = false;
                {
                    std::lock_guard lock(m_mutex);
                    current = generation == m_generation;
                }
                if (current && m_ready)
                    m_ready(keyMs, picture);
            },
            Qt::QueuedConnection);
    }
    drop();
}
