#include "LocalMoviePath.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace flash {

std::optional<QString> LocalMoviePath(const QString& argument)
{
    if (argument.isEmpty())
        return std::nullopt;
    // "scheme:" of two or more letters names an address, not a path; the
    // only one accepted is a file: URL without a host (a host would make it
    // a share somewhere else).
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QString path = argument;
    if (scheme.match(argument).hasMatch()) {
        const QUrl url(argument);
        if (!url.isLocalFile() || !url.host().isEmpty())
            return std::nullopt;
        path = url.toLocalFile();
    }
    return QFileInfo(path).absoluteFilePath();
}

bool LooksLikeFlv(QByteArrayView head)
{
    return head.size() >= 3 && head[0] == 'F' && head[1] == 'L' && head[2] == 'V';
}

std::optional<qint64> FlvFileSize(const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st
    {
    };
    char head[3];
    const bool flv = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                     ::pread(fd, head, sizeof head, 0) == sizeof head &&
                     LooksLikeFlv(QByteArrayView(head, sizeof head));
    ::close(fd);
    if (!flv)
        return std::nullopt;
    return static_cast<qint64>(st.st_size);
}

} // namespace flash
