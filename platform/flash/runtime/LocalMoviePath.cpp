#include "LocalMoviePath.h"

#include <QFileInfo>
#include <QUrl>

namespace flash {

std::optional<QString> LocalMoviePath(const QString& argument)
{
    if (argument.isEmpty())
        return std::nullopt;
    QString path = argument;
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(argument);
        if (!url.isLocalFile())
            return std::nullopt;
        path = url.toLocalFile();
    } else {
        // "scheme:..." of any other kind is an address, not a path.
        const QUrl url(argument);
        if (url.isValid() && url.scheme().size() > 1)
            return std::nullopt;
    }
    return QFileInfo(path).absoluteFilePath();
}

bool LooksLikeFlv(QByteArrayView head)
{
    return head.size() >= 3 && head[0] == 'F' && head[1] == 'L' && head[2] == 'V';
}

} // namespace flash
