#include "windows/player/PlayerFiles.h"

#include "flv/container/FlvTagWalker.h"
#include "flv/io/FlvFileReader.h"
#include "host/PathText.h"
#include "res/CommandIds.h"
#include "windows/player/NaturalOrder.h"
#include "windows/player/PlayerProfile.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

PlayerFiles::~PlayerFiles() = default;

void PlayerFiles::SetVideoSize(int width, int height)
{
    m_sizeReported = true;
    m_info.width = width;
    m_info.height = height;
}

void PlayerFiles::AppendMetaInfo(const std::string& line)
{
    m_info.metaInfo += line;
    m_info.metaInfo += '\n';
}

flv::ScanResult PlayerFiles::Accept(const std::string& path, std::int64_t& size)
{
    size = 0;
    flv::FlvFileReader reader;
    if (!reader.Open(path))
        return reader.refusal();
    size = static_cast<std::int64_t>(reader.Size());
    flv::FlvTagWalker walker(reader);
    return walker.Begin();
}

void PlayerFiles::Take(const std::string& path, std::int64_t size, QObject* context,
                       std::function<void()> known)
{
    m_info = flv::FlvInfo{};
    m_info.path = path;
    m_info.fileSize = size;
    m_sizeReported = false;
    m_path = path;
    WalkInBackground(path, context, std::move(known));
}

void PlayerFiles::AddRecent(const std::string& path)
{
    m_recent.Add(PathBytes(QFileInfo(PathText(path)).absoluteFilePath()));
    SaveRecentFiles(m_recent);
}

void PlayerFiles::WalkInBackground(const std::string& path, QObject* context,
                                   std::function<void()> known)
{
    m_condition = FileCondition{};
    m_keyFrames.reset();
    m_conditionKnown = false;
    const unsigned examination = ++m_examination;
    // Assigning asks the walk of the file before to stop, and joins it: it
    // ends within a few thousand tags, however large its file. The answer
    // goes to the context, which takes this with it when it goes (queued
    // calls to a deleted object are dropped).
    m_examiner = std::jthread(
        [this, context, path, examination, known = std::move(known)](std::stop_token stop) mutable {
            // A walk stopped early is dropped: another file opened, or the
            // window went.
            OpenWalk found = WalkAtOpen(path, stop);
            if (!found.done)
                return;
            QMetaObject::invokeMethod(
                context,
                [this, examination, found = std::move(found), known = std::move(known)]() mutable {
                    if (m_examination != examination)
                        return; // another file opened meanwhile
                    // What the movie said of the file while the walk ran stays.
                    found.record.path = m_info.path;
                    found.record.metaInfo = std::move(m_info.metaInfo);
                    if (m_sizeReported) {
                        found.record.width = m_info.width;
                        found.record.height = m_info.height;
                    }
                    m_info = std::move(found.record);
                    m_condition = std::move(found.condition);
                    m_keyFrames = std::move(found.keyFrames);
                    m_conditionKnown = true;
                    if (known)
                        known();
                },
                Qt::QueuedConnection);
        });
}

std::vector<std::string> PlayerFiles::Neighbours(int direction) const
{
    std::vector<std::string> found;
    if (m_path.empty())
        return found;
    const QFileInfo playing(PathText(m_path));
    const QDir folder = playing.absoluteDir();
    std::vector<std::string> names;
    for (const QString& name :
         folder.entryList({QStringLiteral("*.flv")}, QDir::Files | QDir::Readable, QDir::NoSort))
        names.push_back(PathBytes(name));
    // Nearest first: the names past the open one's, in natural order either way.
    const std::string from = PathBytes(playing.fileName());
    const auto less = [](const std::string& a, const std::string& b) { return NaturalLess(a, b); };
    std::sort(names.begin(), names.end(), less);
    if (direction > 0) {
        for (auto at = std::upper_bound(names.begin(), names.end(), from, less); at != names.end();
             ++at)
            found.push_back(PathBytes(folder.absoluteFilePath(PathText(*at))));
    } else {
        for (auto at = std::lower_bound(names.begin(), names.end(), from, less);
             at != names.begin();)
            found.push_back(PathBytes(folder.absoluteFilePath(PathText(*--at))));
    }
    return found;
}

void PlayerFiles::LoadRecent()
{
    m_recent = LoadRecentFiles();
}

void PlayerFiles::AddRecentFilesMenu(QMenu& menu) const
{
    QMenu* recent = nullptr;
    QAction* placeholder = nullptr;
    for (QAction* action : menu.actions())
        if (QMenu* sub = action->menu())
            for (QAction* item : sub->actions())
                if (!item->menu() && !item->isSeparator() &&
                    item->data().toUInt() == res::kCmdRecentFiles) {
                    recent = sub;
                    placeholder = item;
                }
    if (!placeholder)
        return;
    const std::vector<std::string>& paths = m_recent.paths();
    const std::vector<std::string> labels = m_recent.Labels();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const QFileInfo file(PathText(paths[i]));
        // A leading number to choose it by; an "&" in a name is no mnemonic.
        QString name = PathText(labels[i]);
        name.replace(QStringLiteral("&"), QStringLiteral("&&"));
        auto* item = new QAction(QStringLiteral("&%1 ").arg((i + 1) % 10) + name, recent);
        item->setData(res::kCmdRecentFile + unsigned(i));
        // The whole path in the tooltip.
        item->setToolTip(file.absoluteFilePath());
        // A file that is gone is shown, but greyed.
        item->setEnabled(file.isFile());
        recent->insertAction(placeholder, item);
    }
    recent->removeAction(placeholder);
    delete placeholder;
    recent->setToolTipsVisible(true);
    recent->menuAction()->setEnabled(!paths.empty());
}

void PlayerFiles::ForgetRecent(const std::string& path)
{
    m_recent.Remove(PathBytes(QFileInfo(PathText(path)).absoluteFilePath()));
    SaveRecentFiles(m_recent);
}

void PlayerFiles::ClearRecent()
{
    m_recent.Clear();
    SaveRecentFiles(m_recent);
}

std::optional<std::string> PlayerFiles::RecentFile(std::size_t index) const
{
    if (index < m_recent.paths().size())
        return m_recent.paths()[index];
    return std::nullopt;
}

void PlayerFiles::AddPlaylistMenu(QMenu& menu) const
{
    for (QAction* action : menu.actions()) {
        QMenu* sub = action->menu();
        if (!sub)
            continue;
        for (QAction* place : sub->actions()) {
            if (place->menu() || place->isSeparator() ||
                place->data().toUInt() != res::kCmdPlaylist)
                continue;
            const std::vector<std::string>& paths = m_list.paths();
            for (std::size_t i = 0; i < paths.size() && i < res::kMaxPlaylistItems; ++i) {
                QString name = QFileInfo(PathText(paths[i])).fileName();
                name.replace(QStringLiteral("&"), QStringLiteral("&&"));
                auto* item = new QAction(name, sub);
                item->setData(res::kCmdPlaylistItem + unsigned(i));
                item->setToolTip(PathText(paths[i]));
                item->setCheckable(true);
                item->setChecked(m_list.current() == i);
                sub->insertAction(place, item);
            }
            sub->removeAction(place);
            delete place;
            sub->setToolTipsVisible(true);
            action->setEnabled(m_list.active());
            return;
        }
    }
}
