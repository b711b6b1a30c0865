#include "ControlLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>

namespace flash {

QString ControlPluginFolder()
{
    const QByteArray env = qgetenv("UZERAZ_CONTROL_PATH");
    if (!env.isEmpty())
        return QFile::decodeName(env);
    // Programs live in <prefix>/bin in an install and in <build>/bin in the
    // build tree, so the plugin folder is found the same way in both.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../") +
                           QStringLiteral(UZERAZ_PLUGIN_SUBDIR));
}

std::unique_ptr<Control> CreateControl(QWidget* parent)
{
    const QDir folder(ControlPluginFolder());
    if (!folder.exists())
        return nullptr;
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        if (!QLibrary::isLibrary(file))
            continue;
        QPluginLoader loader(folder.absoluteFilePath(file));
        const QJsonObject meta = loader.metaData().value(QStringLiteral("MetaData")).toObject();
        if (meta.value(QStringLiteral("classId")).toString() != QLatin1String(kControlClassId))
            continue;
        // The library stays loaded for the rest of the process: controls made
        // from it may outlive this call, and Qt shares the loaded instance.
        auto* factory = qobject_cast<ControlFactory*>(loader.instance());
        if (!factory)
            continue;
        if (Control* control = factory->createControl(parent))
            return std::unique_ptr<Control>(control);
    }
    return nullptr;
}

} // namespace flash
