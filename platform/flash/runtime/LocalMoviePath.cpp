#include "LocalMoviePath.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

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

} // namespace flash
