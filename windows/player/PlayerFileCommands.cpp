// Commands about files around the open one: the folder's next and previous
// FLV file, screenshots of the picture, and the files opened last.
#include "windows/player/PlayerDialog.h"

#include "host/MovieRequest.h"
#include "res/CommandIds.h"
#include "res/ResourceIds.h"
#include "windows/player/NaturalOrder.h"
#include "windows/player/ScreenshotName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace {

QString Decode(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string Encode(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

void PlayerDialog::OnNextFile()
{
    OpenNeighbour(1);
}

void PlayerDialog::OnPreviousFile()
{
    OpenNeighbour(-1);
}

void PlayerDialog::OpenNeighbour(int direction)
{
    if (m_filePath.empty())
        return;
    const QFileInfo playing(Decode(m_filePath));
    const QDir folder = playing.absoluteDir();
    std::vector<std::string> names;
    for (const QString& name :
         folder.entryList({QStringLiteral("*.flv")}, QDir::Files | QDir::Readable, QDir::NoSort))
        names.push_back(Encode(name));
    // Files the scanner turns away are stepped over, as a list of them
    // would not be in the way of the next good one.
    std::string from = Encode(playing.fileName());
    while (std::optional<std::string> name = NeighbourName(names, from, direction)) {
        std::int64_t size = 0;
        if (TryOpenFile(Encode(folder.absoluteFilePath(Decode(*name))), size).accepted())
            return;
        from = *name;
    }
    Send(BuildTextRequest(res::kReqShowMessage, direction > 0 ? "No next file in the folder"
                                                              : "No previous file in the folder"));
}

void PlayerDialog::OnScreenshot()
{
    if (PlayingState() < 1)
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    const int position = MoviePositionMs();
    QString path;
    for (int copy = 1;; ++copy) {
        path = QDir(folder).absoluteFilePath(Decode(ScreenshotName(m_filePath, position, copy)));
        if (!QFileInfo::exists(path))
            break;
    }
    Send(BuildTextRequest(res::kReqSaveScreenshot, path.toStdString()));
}

void PlayerDialog::AddRecentFilesMenu(QMenu& menu)
{
    QAction* placeholder = nullptr;
    for (QAction* action : menu.actions())
        if (!action->menu() && !action->isSeparator() &&
            action->data().toUInt() == res::kCmdRecentFiles)
            placeholder = action;
    if (!placeholder)
        return;
    auto* recent = new QMenu(placeholder->text(), &menu);
    const std::vector<std::string>& paths = m_recentFiles.paths();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const QFileInfo file(Decode(paths[i]));
        // A leading number to choose it by; an "&" in a name is no mnemonic.
        QString name = file.fileName();
        name.replace(QStringLiteral("&"), QStringLiteral("&&"));
        QAction* item = recent->addAction(QStringLiteral("&%1 ").arg((i + 1) % 10) + name);
        item->setData(res::kCmdRecentFile + unsigned(i));
        item->setToolTip(file.absoluteFilePath());
        // A file that is gone is shown, but greyed.
        item->setEnabled(file.isFile());
    }
    recent->setToolTipsVisible(true);
    recent->setEnabled(!paths.empty());
    menu.insertMenu(placeholder, recent);
    menu.removeAction(placeholder);
    delete placeholder;
}

void PlayerDialog::OpenRecentFile(std::size_t index)
{
    if (index < m_recentFiles.paths().size())
        OpenFile(std::string(m_recentFiles.paths()[index]));
}
