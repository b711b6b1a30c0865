#include "windows/player/PlayerProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QVariantList>

namespace {

QSettings Profile()
{
    return QSettings(QString::fromUtf8(kProfileOrganization),
                     QString::fromUtf8(kProfileApplication));
}

// The list is outside input once written: no file is larger than this.
constexpr qint64 kMaxPositionsFile = 1 << 20;

} // namespace

RecentFiles LoadRecentFiles()
{
    // Paths are raw bytes: kept as byte arrays, never converted.
    std::vector<std::string> paths;
    for (const QVariant& v : Profile().value(kProfileRecentFiles).toList())
        paths.push_back(v.toByteArray().toStdString());
    return RecentFiles(paths);
}

void SaveRecentFiles(const RecentFiles& files)
{
    QVariantList list;
    for (const std::string& path : files.paths())
        list.append(QByteArray::fromStdString(path));
    QSettings profile = Profile();
    profile.setValue(kProfileRecentFiles, list);
}

bool LoadRememberPositions()
{
    return Profile().value(kProfileRememberPositions, true).toBool();
}

void SaveRememberPositions(bool on)
{
    QSettings profile = Profile();
    profile.setValue(kProfileRememberPositions, on);
}

QString PositionsFilePath()
{
    const QFileInfo profile(Profile().fileName());
    return profile.absolutePath() + QLatin1Char('/') + QString::fromUtf8(kProfileApplication) +
           QStringLiteral(" positions");
}

ResumeStore LoadPositions(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ResumeStore::Parse(file.read(kMaxPositionsFile).toStdString());
}

bool SavePositions(const ResumeStore& store, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = store.Serialize();
    file.write(text.data(), qint64(text.size()));
    return file.commit();
}
