#include "windows/player/ChapterCommands.h"

#include "host/MovieRequest.h"
#include "res/ResourceIds.h"
#include "windows/player/PlayerMovie.h"

#include <QMenu>

void ChapterCommands::Set(std::vector<Chapter> chapters)
{
    m_chapters = std::move(chapters);
    m_movie.Send(BuildTextRequest(res::kReqSetChapters, ChapterListText(m_chapters)));
}

int ChapterCommands::Position()
{
    return m_movie.PositionMs();
}

void ChapterCommands::Next()
{
    if (const auto next = NextChapter(m_chapters, Position()))
        GoTo(*next);
    else
        m_movie.ShowMessage("No chapter after this one");
}

void ChapterCommands::Previous()
{
    if (const auto previous = PreviousChapter(m_chapters, Position()))
        GoTo(*previous);
    else
        m_movie.ShowMessage("No chapter before this one");
}

void ChapterCommands::GoTo(std::size_t index)
{
    if (index >= m_chapters.size())
        return;
    m_movie.Send(BuildNumberRequest(res::kReqSeekTo, m_chapters[index].ms));
    // Said over the seek's own message: the name tells more than the time.
    m_movie.ShowMessage(ChapterMessage(m_chapters, index));
}

void ChapterCommands::FillMenu(QAction* place, unsigned firstId, std::size_t most)
{
    auto* sub = qobject_cast<QMenu*>(place ? place->parent() : nullptr);
    if (!sub)
        return;
    // The place was greyed as its chapters are to be: without a file that plays.
    const bool available = place->isEnabled() && !m_chapters.empty();
    const std::optional<std::size_t> current =
        available ? ChapterAt(m_chapters, Position()) : std::nullopt;
    for (std::size_t i = 0; i < m_chapters.size() && i < most; ++i) {
        // Its time first, as the seek bar tells it; an "&" in a name is no mnemonic.
        QString name = QString::fromStdString(m_chapters[i].name);
        name.replace(QStringLiteral("&"), QStringLiteral("&&"));
        // Minutes and seconds, as the seek bar's times are.
        const int seconds = (m_chapters[i].ms + 500) / 1000;
        const QString time = QStringLiteral("%1:%2")
                                 .arg(seconds / 60, 2, 10, QChar('0'))
                                 .arg(seconds % 60, 2, 10, QChar('0'));
        auto* item = new QAction(time + QStringLiteral("  ") + name, sub);
        item->setData(firstId + unsigned(i));
        item->setCheckable(true);
        item->setChecked(current == i);
        item->setEnabled(available);
        sub->insertAction(place, item);
    }
    sub->removeAction(place);
    delete place;
    sub->menuAction()->setEnabled(available);
}
