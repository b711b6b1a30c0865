// The open file's picture for the desktop's player controls (MPRIS
// mpris:artUrl): its thumbnail in the desktop's shared cache, taken as it is
// when current, else made on a thread of its own (the key frame a file
// manager shows) and put there. Never one for a file without video. The
// window never waits: the answer comes later through the event loop.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class TrackArt : public QObject
{
    Q_OBJECT
public:
    // ready(file, picture) runs on this object's thread once for each file
    // asked for that is still the last one asked: picture is the
    // thumbnail's path, empty when the file has none.
    using Ready = std::function<void(const std::string& file, const QString& picture)>;
    explicit TrackArt(Ready ready, QObject* parent = nullptr);
    ~TrackArt() override;

    // The picture of file, in place of the one asked before.
    void Make(const std::string& file);

private:
    Ready m_ready;
    std::string m_asked;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::thread m_worker;
};
