#include "IconInstall.h"

#include "TextFile.h"

#include <QFile>

namespace shell {

namespace {

bool CopyIcon(const QString& from, const std::string& to)
{
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (data.isEmpty())
        return false;
    return ReplaceFile(to, data.toStdString());
}

} // namespace

int InstallIcons(const QString& source, const std::string& dataHome, const std::string& iconName)
{
    const std::string theme = dataHome + "/icons/hicolor/";
    int installed = 0;
    if (CopyIcon(source + "/uzeraz.svg", theme + "scalable/apps/" + iconName + ".svg"))
        ++installed;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        if (CopyIcon(source + QStringLiteral("/uzeraz-%1.png").arg(size),
                     theme + folder + "/apps/" + iconName + ".png"))
            ++installed;
    }
    return installed;
}

} // namespace shell
