// The open file's picture for the desktop's player controls: made off the
// window's thread into the shared thumbnail cache, taken from there when
// current, none for sound alone, and only for the file asked last.
#include "PlayerWindow.h"

#include "platform/desktop/ThumbnailCache.h"
#include "support/FfmpegFixture.h"
#include "support/ScopedEnv.h"
#include "windows/player/TrackArt.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <utime.h>
#include <vector>

using playertest::Settle;
using playertest::WaitFor;

namespace {

struct Answer
{
    std::string file;
    QString picture;
};

std::string MakeClip(const testsupport::TempDir& dir, const std::string& name)
{
    const std::string path = dir.File(name);
    EXPECT_TRUE(
        testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=4",
                                "-g", "25", "-c:v", "flv", path})
            .ok());
    return path;
}

QString CachePathOf(const std::string& file)
{
    desktop::ThumbnailKey key;
    EXPECT_TRUE(desktop::ThumbnailKeyOf(QString::fromStdString(file), key));
    return desktop::NormalThumbnailPath(key.uri);
}

class TrackArtTest : public ::testing::Test
{
protected:
    testsupport::TempDir m_dir;
    testsupport::ScopedEnv m_cache{"XDG_CACHE_HOME", m_dir.File("cache")};
    std::vector<Answer> m_answers;
    TrackArt m_art{[this](const std::string& file, const QString& picture) {
        m_answers.push_back({file, picture});
    }};
};

TEST_F(TrackArtTest, IsTheFilesThumbnailPutInTheSharedCache)
{
    const std::string clip = MakeClip(m_dir, "a clip.flv");
    m_art.Make(clip);
    ASSERT_TRUE(WaitFor([&] { return !m_answers.empty(); }));
    ASSERT_EQ(m_answers[0].file, clip);
    EXPECT_EQ(m_answers[0].picture, CachePathOf(clip));
    desktop::ThumbnailKey key;
    ASSERT_TRUE(desktop::ThumbnailKeyOf(QString::fromStdString(clip), key));
    EXPECT_TRUE(desktop::ThumbnailCurrent(m_answers[0].picture, key));
    const QImage picture(m_answers[0].picture);
    EXPECT_EQ(picture.width(), 128);
    EXPECT_EQ(picture.height(), 96);
}

TEST_F(TrackArtTest, TakesACurrentOneAsItIsAndReplacesAStaleOne)
{
    const std::string clip = MakeClip(m_dir, "a.flv");
    desktop::ThumbnailKey key;
    ASSERT_TRUE(desktop::ThumbnailKeyOf(QString::fromStdString(clip), key));
    // Another program's picture of it, current: one grey square.
    QImage grey(64, 64, QImage::Format_RGB888);
    grey.fill(Qt::gray);
    {
        QFile out(m_dir.File("grey.png").c_str());
        ASSERT_TRUE(grey.save(&out, "png"));
    }
    QFile in(m_dir.File("grey.png").c_str());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString stored;
    ASSERT_TRUE(
        desktop::StoreThumbnail(desktop::WithThumbnailText(in.readAll(), key), key, stored));
    m_art.Make(clip);
    ASSERT_TRUE(WaitFor([&] { return m_answers.size() == 1; }));
    EXPECT_EQ(m_answers[0].picture, stored);
    EXPECT_EQ(QImage(stored).width(), 64) << "a current picture made again";
    // The file changed since: its picture is made anew.
    utimbuf later{key.mtime + 60, key.mtime + 60};
    ASSERT_EQ(::utime(clip.c_str(), &later), 0);
    m_art.Make(clip);
    ASSERT_TRUE(WaitFor([&] { return m_answers.size() == 2; }));
    EXPECT_EQ(m_answers[1].picture, stored);
    EXPECT_EQ(QImage(stored).width(), 128);
}

TEST_F(TrackArtTest, SoundAloneHasNoneAndOnlyTheFileAskedLastIsAnswered)
{
    const std::string sound = m_dir.File("sound.flv");
    ASSERT_TRUE(testsupport::RunFfmpeg(
                    {"-f", "lavfi", "-i", "sine=duration=2", "-c:a", "libmp3lame", sound})
                    .ok());
    const std::string clip = MakeClip(m_dir, "a.flv");
    m_art.Make(sound);
    ASSERT_TRUE(WaitFor([&] { return m_answers.size() == 1; }));
    EXPECT_EQ(m_answers[0].file, sound);
    EXPECT_TRUE(m_answers[0].picture.isEmpty());
    EXPECT_FALSE(QFile::exists(CachePathOf(sound)));
    // Asked again and again, the file changing each time: one answer, the
    // last file's.
    m_answers.clear();
    for (int i = 0; i < 20; ++i)
        m_art.Make(i % 2 ? sound : clip);
    m_art.Make(clip);
    ASSERT_TRUE(WaitFor([&] { return !m_answers.empty(); }));
    Settle(200);
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].file, clip);
    EXPECT_EQ(m_answers[0].picture, CachePathOf(clip));
}

} // namespace
