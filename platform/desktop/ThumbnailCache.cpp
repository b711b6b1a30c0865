#include "ThumbnailCache.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace desktop {

namespace {

constexpr char kUriKey[] = "Thumb::URI";
constexpr char kMTimeKey[] = "Thumb::MTime";
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kSignatureSize = 8;
// The signature, then IHDR: length, type, 13 bytes, CRC.
constexpr int kAfterHeader = kSignatureSize + 4 + 4 + 13 + 4;

QString CacheRoot()
{
    // ~/.cache, or XDG_CACHE_HOME when set.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/thumbnails");
}

void PutU32(QByteArray& out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

QByteArray TextChunk(const QByteArray& key, const QByteArray& value)
{
    QByteArray body = "tEXt" + key;
    body.append('\0').append(value);
    QByteArray chunk;
    PutU32(chunk, quint32(body.size() - 4));
    chunk.append(body);
    PutU32(chunk,
           quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    return chunk;
}

bool MakeFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return ::mkdir(name.constData(), 0700) == 0 || errno == EEXIST;
}

} // namespace

bool ThumbnailKeyOf(const QString& path, ThumbnailKey& key)
{
    struct stat st
    {
    };
    const QFileInfo file(path);
    if (::stat(QFile::encodeName(file.absoluteFilePath()).constData(), &st) != 0)
        return false;
    key.uri = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
    key.mtime = st.st_mtime;
    return true;
}

QString NormalThumbnailPath(const QString& uri)
{
    const QByteArray md5 = QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex();
    return CacheRoot() + QStringLiteral("/normal/") + QString::fromLatin1(md5) +
           QStringLiteral(".png");
}

bool ThumbnailCurrent(const QString& path, const ThumbnailKey& key)
{
    // The picture's own text, as its reader keeps it; QImageReader's text()
    // would split "Thumb::URI" at its first colon.
    const QImage picture(path, "png");
    return !picture.isNull() && picture.text(QString::fromLatin1(kUriKey)) == key.uri &&
           picture.text(QString::fromLatin1(kMTimeKey)) == QString::number(key.mtime);
}

QByteArray WithThumbnailText(const QByteArray& png, const ThumbnailKey& key)
{
    if (png.size() < kAfterHeader || !png.startsWith(QByteArray(kPngSignature, kSignatureSize)) ||
        png.mid(kSignatureSize + 4, 4) != "IHDR")
        return {};
    QByteArray out = png.left(kAfterHeader);
    out.append(TextChunk(kUriKey, key.uri.toUtf8()));
    out.append(TextChunk(kMTimeKey, QByteArray::number(key.mtime)));
    out.append(png.mid(kAfterHeader));
    return out;
}

bool StoreThumbnail(const QByteArray& png, const ThumbnailKey& key, QString& path)
{
    const QString root = CacheRoot();
    if (!MakeFolder(QFileInfo(root).path()) || !MakeFolder(root) ||
        !MakeFolder(root + QStringLiteral("/normal")))
        return false;
    const QString target = NormalThumbnailPath(key.uri);
    QByteArray temp = QFile::encodeName(target) + ".XXXXXX";
    // mkstemp: a new file of our own, 0600.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < png.size()) {
        const ssize_t n = ::write(fd, png.constData() + done, size_t(png.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    const bool written = ::close(fd) == 0 && done == png.size();
    if (!written || ::rename(temp.constData(), QFile::encodeName(target).constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    path = target;
    return true;
}

} // namespace desktop
