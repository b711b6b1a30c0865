// The shared thumbnail cache: named as the desktop's other programs name
// it, the picture's text read by any PNG reader, written whole and private,
// stale once the file changes.
#include "ThumbnailCache.h"

#include "support/FfmpegFixture.h"
#include "support/ScopedEnv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <utime.h>

using desktop::ThumbnailKey;

namespace {

QByteArray SomePng()
{
    QImage picture(32, 24, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 8, y * 10, 90));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    return png;
}

// The types of a PNG's chunks, in order.
std::vector<std::string> ChunkTypes(const QByteArray& png)
{
    std::vector<std::string> types;
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(png.constData() + at);
        const quint32 length = quint32(p[0]) << 24 | quint32(p[1]) << 16 | p[2] << 8 | p[3];
        types.push_back(png.mid(at + 4, 4).toStdString());
        at += 12 + qsizetype(length);
    }
    return types;
}

int Mode(const QString& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return int(st.st_mode & 07777);
}

class ThumbnailCache : public ::testing::Test
{
protected:
    testsupport::TempDir m_dir;
    testsupport::ScopedEnv m_cache{"XDG_CACHE_HOME", m_dir.File("cache")};
};

TEST_F(ThumbnailCache, IsNamedByTheMd5OfTheUri)
{
    EXPECT_EQ(desktop::NormalThumbnailPath(QStringLiteral("file:///tmp/a%20b.flv")),
              QString::fromStdString(m_dir.File("cache")) +
                  QStringLiteral("/thumbnails/normal/084bc63d05c3314d75492b068e45d615.png"));
    ThumbnailKey key;
    const std::string file = m_dir.File("a b#1.flv");
    std::ofstream(file) << "x";
    ASSERT_TRUE(desktop::ThumbnailKeyOf(QString::fromStdString(file), key));
    EXPECT_EQ(key.uri, QStringLiteral("file://") + QString::fromStdString(m_dir.path()) +
                           QStringLiteral("/a%20b%231.flv"));
    EXPECT_FALSE(desktop::ThumbnailKeyOf(QString::fromStdString(m_dir.File("none.flv")), key));
}

TEST_F(ThumbnailCache, KeepsTheUriAndTimeInTextChunksAPngReaderReads)
{
    const ThumbnailKey key{QStringLiteral("file:///films/a%20b.flv"), 1700000000};
    const QByteArray png = SomePng();
    const QByteArray marked = desktop::WithThumbnailText(png, key);
    const std::vector<std::string> types = ChunkTypes(marked);
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types[0], "IHDR");
    EXPECT_EQ(types[1], "tEXt");
    EXPECT_EQ(types[2], "tEXt");
    EXPECT_EQ(types.back(), "IEND");
    // The picture itself is the same (its reader checks every chunk's CRC).
    const QImage read = QImage::fromData(marked, "png");
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.text(QStringLiteral("Thumb::URI")), key.uri);
    EXPECT_EQ(read.text(QStringLiteral("Thumb::MTime")), QStringLiteral("1700000000"));
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB888),
              QImage::fromData(png).convertToFormat(QImage::Format_RGB888));
    EXPECT_TRUE(desktop::WithThumbnailText("GIF89a and more bytes than a header", key).isEmpty());
}

TEST_F(ThumbnailCache, StoresItPrivatelyAndKnowsWhenTheFileChanged)
{
    const std::string file = m_dir.File("film.flv");
    std::ofstream(file) << "x";
    utimbuf times{1600000000, 1600000000};
    ASSERT_EQ(::utime(file.c_str(), &times), 0);
    ThumbnailKey key;
    ASSERT_TRUE(desktop::ThumbnailKeyOf(QString::fromStdString(file), key));
    EXPECT_EQ(key.mtime, 1600000000);
    QString stored;
    ASSERT_TRUE(desktop::StoreThumbnail(desktop::WithThumbnailText(SomePng(), key), key, stored));
    EXPECT_EQ(stored, desktop::NormalThumbnailPath(key.uri));
    EXPECT_EQ(Mode(stored), 0600);
    EXPECT_EQ(Mode(QString::fromStdString(m_dir.File("cache/thumbnails"))), 0700);
    EXPECT_EQ(Mode(QString::fromStdString(m_dir.File("cache/thumbnails/normal"))), 0700);
    EXPECT_TRUE(desktop::ThumbnailCurrent(stored, key));
    // Nothing of the writing is left beside it.
    EXPECT_EQ(QDir(QString::fromStdString(m_dir.File("cache/thumbnails/normal")))
                  .entryList(QDir::Files | QDir::Hidden)
                  .size(),
              1);
    // The file changed: the picture is stale.
    times = {1600000100, 1600000100};
    ASSERT_EQ(::utime(file.c_str(), &times), 0);
    ThumbnailKey now;
    ASSERT_TRUE(desktop::ThumbnailKeyOf(QString::fromStdString(file), now));
    EXPECT_FALSE(desktop::ThumbnailCurrent(stored, now));
    EXPECT_FALSE(desktop::ThumbnailCurrent(QString::fromStdString(m_dir.File("none.png")), key));
}

} // namespace
