#include "SubtitleFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace flash {

namespace {

struct Kind
{
    const char* extension;
    const char* format;
};
// The kinds a person keeps beside a film.
constexpr Kind kKinds[] = {
    {"srt", "srt"},
    {"ass", "ass"},
    {"ssa", "ass"},
    {"vtt", "webvtt"},
};

QString WithoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

QString SubtitleFormatOf(const QString& fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    for (const Kind& kind : kKinds)
        if (extension == QLatin1String(kind.extension))
            return QString::fromLatin1(kind.format);
    return {};
}

QStringList SubtitleFilesFor(const QString& filmName, const QStringList& namesInFolder)
{
    const QString film = WithoutExtension(filmName).toLower();
    if (film.isEmpty())
        return {};
    QStringList same;
    QStringList starting;
    QStringList holding;
    for (const QString& name : namesInFolder) {
        if (SubtitleFormatOf(name).isEmpty())
            continue;
        const QString base = WithoutExtension(name).toLower();
        if (base == film)
            same.append(name);
        else if (base.startsWith(film))
            starting.append(name);
        else if (base.contains(film))
            holding.append(name);
    }
    for (QStringList* group : {&same, &starting, &holding})
        std::sort(group->begin(), group->end());
    return same + starting + holding;
}

QStringList SubtitleFilesBeside(const QString& filmPath)
{
    const QFileInfo film(filmPath);
    const QDir folder = film.absoluteDir();
    QStringList paths;
    for (const QString& name : SubtitleFilesFor(
             film.fileName(), folder.entryList(QDir::Files | QDir::Readable, QDir::NoSort)))
        paths.append(folder.absoluteFilePath(name));
    return paths;
}

} // namespace flash
