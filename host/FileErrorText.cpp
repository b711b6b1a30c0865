#include "host/FileErrorText.h"
#include "host/PathText.h"

#include <cerrno>

namespace host {

QString FileErrorText(int errorCode, const std::string& path)
{
    QString name = path.empty() ? QStringLiteral("an unnamed file") : PathText(path);
    QString text;
    switch (errorCode) {
    case ENOENT:
    case ENOTDIR:
        text = QStringLiteral("%1 was not found.");
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        text = QStringLiteral("Access to %1 was denied.");
        break;
    case ENOSPC:
    case EDQUOT:
        text = QStringLiteral("Disk full while accessing %1.");
        break;
    case ENAMETOOLONG:
    case EINVAL:
        text = QStringLiteral("%1 contains an incorrect path.");
        break;
    case EMFILE:
    case ENFILE:
        text = QStringLiteral("Too many open files while accessing %1.");
        break;
    case EEXIST:
        text = QStringLiteral("No free name was left for %1.");
        break;
    default:
        text = QStringLiteral("An unexpected error occurred while accessing %1.");
        break;
    }
    text = text.arg(name);
    text[0] = text[0].toUpper();
    return text;
}

} // namespace host
