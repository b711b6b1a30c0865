#include "windows/player/TrackArt.h"

#include "flv/io/FlvFileReader.h"
#include "flv/jobs/FlvJobOutput.h"
#include "flv/media/PngFile.h"
#include "flv/media/ThumbnailJob.h"
#include "flv/media/VideoKeyFrames.h"
#include "platform/desktop/ThumbnailCache.h"

#include <QFile>

namespace {

// The cache's normal size, which the shell's player controls draw at most.
constexpr int kNormalSize = 128;

bool HasVideo(const std::string& file, const flv::JobControl& control)
{
    flv::FlvFileReader reader;
    flv::media::VideoKeyFrames keys;
    return flv::OpenJobInput(file, reader).ok() &&
           flv::media::FindVideoKeyFrames(reader, keys, control, {0, 1}).ok();
}

QString ArtOf(const std::string& file, const flv::JobControl& control)
{
    desktop::ThumbnailKey key;
    if (!desktop::ThumbnailKeyOf(QFile::decodeName(QByteArray::fromStdString(file)), key))
        return {};
    const QString cached = desktop::NormalThumbnailPath(key.uri);
    // A file manager's picture of it, current: taken as it is, for a file
    // with video only (the start of the file tells).
    if (desktop::ThumbnailCurrent(cached, key))
        return HasVideo(file, control) ? cached : QString();
    flv::media::ThumbnailOptions options;
    options.size = kNormalSize;
    flv::media::KeyPicture picture;
    std::vector<std::uint8_t> png;
    if (!flv::media::MakeThumbnail(file, options, picture, control).ok() ||
        !flv::media::EncodePng(picture.picture, png).ok())
        return {};
    const QByteArray marked = desktop::WithThumbnailText(
        QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size())), key);
    QString stored;
    return desktop::StoreThumbnail(marked, key, stored) ? stored : QString();
}

} // namespace

TrackArt::TrackArt(Ready ready, QObject* parent) : QObject(parent), m_ready(std::move(ready)) {}

TrackArt::~TrackArt()
{
    if (m_cancel)
        *m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

void TrackArt::Make(const std::string& file)
{
    // The picture of the file before stops where it is.
    if (m_cancel)
        *m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
    m_asked = file;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_worker = std::thread([this, file, cancel = m_cancel] {
        flv::JobControl control;
        control.cancel = cancel.get();
        const QString picture = ArtOf(file, control);
        if (*cancel)
            return;
        // Queued to this object: dropped if it went meanwhile (it joins
        // this thread first), and for a file no longer the one asked.
        QMetaObject::invokeMethod(
            this,
            [this, file, picture] {
                if (file == m_asked && m_ready)
                    m_ready(file, picture);
            },
            Qt::QueuedConnection);
    });
}
