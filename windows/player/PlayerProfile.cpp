#include "windows/player/PlayerProfile.h"

#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A missing file is fine (the profile starts empty); a file there must be a
// regular one. The test itself never waits: the open does not block.
bool MayBeRead(const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return true; // missing, or unreadable: either way nothing waits on it
    struct stat st
    {
    };
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

} // namespace

std::unique_ptr<QSettings> OpenProfile()
{
    // The files the profile reads: the application's and the organisation's,
    // in the user's configuration folder and in each of the system's.
    const QString organization = QString::fromUtf8(kProfileOrganization);
    const QString application = QString::fromUtf8(kProfileApplication);
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        if (!MayBeRead(folder + u'/' + organization + u'/' + application +
                       QStringLiteral(".conf")) ||
            !MayBeRead(folder + u'/' + organization + QStringLiteral(".conf")))
            return nullptr;
    }
    return std::make_unique<QSettings>(organization, application);
}
