#include "windows/player/PlayerProfile.h"

#include "host/PathText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVariantList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A missing file is fine (the profile starts empty); a file there must be a
// regular one. The test itself never waits: the open does not block.
bool MayBeRead(const QString& path)
{
    const int fd = ::open(PathBytes(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return true; // missing, or unreadable: either way nothing waits on it
    struct stat st
    {
    };
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

// The list is outside input once written: no file is larger than this.
constexpr qint64 kMaxPositionsFile = 1 << 20;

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

RecentFiles LoadRecentFiles()
{
    // Paths are raw bytes: kept as byte arrays, never converted.
    std::vector<std::string> paths;
    if (std::unique_ptr<QSettings> profile = OpenProfile())
        for (const QVariant& v : profile->value(kProfileRecentFiles).toList())
            paths.push_back(v.toByteArray().toStdString());
    return RecentFiles(paths);
}

void SaveRecentFiles(const RecentFiles& files)
{
    QVariantList list;
    for (const std::string& path : files.paths())
        list.append(QByteArray::fromStdString(path));
    if (std::unique_ptr<QSettings> profile = OpenProfile())
        profile->setValue(kProfileRecentFiles, list);
}

bool LoadRememberPositions()
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    return !profile || profile->value(kProfileRememberPositions, true).toBool();
}

void SaveRememberPositions(bool on)
{
    if (std::unique_ptr<QSettings> profile = OpenProfile())
        profile->setValue(kProfileRememberPositions, on);
}

bool LoadPlayFolder()
{
    std::unique_ptr<QSettings> profile = OpenProfile();
    return profile && profile->value(kProfilePlayFolder, false).toBool();
}

void SavePlayFolder(bool on)
{
    if (std::unique_ptr<QSettings> profile = OpenProfile())
        profile->setValue(kProfilePlayFolder, on);
}

QString PositionsFilePath()
{
    // Beside the profile's own file, found the way the profile finds it (a
    // QSettings made to ask would read that file, whatever it is).
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           QString::fromUtf8(kProfileOrganization) + u'/' + QString::fromUtf8(kProfileApplication) +
           QStringLiteral(" positions");
}

ResumeStore LoadPositions(const QString& path)
{
    // Opened without waiting, and read only when it is a regular file.
    const int fd = ::open(PathBytes(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st
    {
    };
    QFile file;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return ResumeStore::Parse(file.read(kMaxPositionsFile).toStdString());
}

bool SavePositions(const ResumeStore& store, const QString& path)
{
    // Not over something that is no file of ours to replace.
    const QFileInfo there(path);
    if (there.exists() && !there.isFile())
        return false;
    QDir().mkpath(there.absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = store.Serialize();
    file.write(text.data(), qint64(text.size()));
    return file.commit();
}
