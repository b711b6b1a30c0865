#include "windows/player/SubtitleCommands.h"

#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "host/PathText.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"
#include "windows/player/PlayerMovie.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <cctype>
#include <charconv>

std::vector<SubtitleTrack> ParseSubtitleList(std::string_view text)
{
    constexpr std::string_view kSeparator = contract::kSubtitleSeparator;
    std::vector<SubtitleTrack> tracks;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t first = line.find(kSeparator);
        if (first == std::string_view::npos)
            continue;
        const std::size_t second = line.find(kSeparator, first + kSeparator.size());
        if (second == std::string_view::npos)
            continue;
        SubtitleTrack track;
        const std::string_view id = line.substr(0, first);
        const auto [at, error] = std::from_chars(id.data(), id.data() + id.size(), track.id);
        const std::string_view shown =
            line.substr(first + kSeparator.size(), second - first - kSeparator.size());
        if (error != std::errc() || at != id.data() + id.size() || track.id <= 0 ||
            (shown != "0" && shown != "1"))
            continue;
        track.shown = shown == "1";
        track.name = std::string(line.substr(second + kSeparator.size()));
        tracks.push_back(std::move(track));
    }
    return tracks;
}

bool IsSubtitleFileName(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return false;
    std::string extension(path.substr(dot + 1));
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == "srt" || extension == "ass" || extension == "ssa" || extension == "vtt";
}

void SubtitleCommands::LoadWithDialog(QWidget* parent, const std::string& filmPath)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QStringLiteral("Subtitles (*.srt *.ass *.ssa *.vtt)"), QStringLiteral("All Files (*)")});
    const QFileInfo film(PathText(filmPath));
    if (film.absoluteDir().exists())
        dialog.setDirectory(film.absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    Load(PathBytes(dialog.selectedFiles().first()));
}

void SubtitleCommands::Load(const std::string& path)
{
    m_movie.Send(BuildTextRequest(res::kReqLoadSubtitles, path));
}

void SubtitleCommands::Select(int id)
{
    m_movie.Send(BuildNumberRequest(res::kReqSelectSubtitles, id));
}

void SubtitleCommands::Toggle()
{
    m_movie.Send(BuildRequest(res::kReqToggleSubtitles));
}

void SubtitleCommands::Shift(int ms)
{
    m_movie.Send(BuildNumberRequest(res::kReqShiftSubtitles, ms));
}

std::vector<SubtitleTrack> SubtitleCommands::Tracks()
{
    return ParseSubtitleList(ReadTextAnswer(m_movie.Send(BuildRequest(res::kReqGetSubtitles))));
}

void SubtitleCommands::AddTracksMenu(QMenu& menu, unsigned placeholder, unsigned offId,
                                     unsigned firstId, std::size_t maxTracks)
{
    QMenu* sub = nullptr;
    QAction* place = nullptr;
    for (QAction* action : menu.actions())
        if (QMenu* inner = action->menu())
            for (QAction* item : inner->actions())
                if (!item->menu() && !item->isSeparator() && item->data().toUInt() == placeholder) {
                    sub = inner;
                    place = item;
                }
    if (!sub)
        return;
    m_menuIds.clear();
    const bool open = sub->menuAction()->isEnabled();
    const std::vector<SubtitleTrack> tracks = open ? Tracks() : std::vector<SubtitleTrack>();
    bool anyShown = false;
    for (const SubtitleTrack& track : tracks) {
        if (m_menuIds.size() == maxTracks)
            break;
        QString name = QString::fromStdString(track.name);
        name.replace(QStringLiteral("&"), QStringLiteral("&&"));
        QAction* item = new QAction(name, sub);
        item->setData(firstId + unsigned(m_menuIds.size()));
        item->setCheckable(true);
        item->setChecked(track.shown);
        anyShown = anyShown || track.shown;
        sub->insertAction(place, item);
        m_menuIds.push_back(track.id);
    }
    for (QAction* item : sub->actions())
        if (!item->isSeparator() && item->data().toUInt() == offId) {
            item->setCheckable(true);
            item->setChecked(open && !anyShown);
            item->setEnabled(open && !tracks.empty());
        }
    sub->removeAction(place);
    delete place;
}

int SubtitleCommands::TrackIdAt(std::size_t index) const
{
    return index < m_menuIds.size() ? m_menuIds[index] : 0;
}
