#include "windows/info/InfoDialog.h"

#include "flv/facts/FlvInfo.h"
#include "flv/facts/FlvInfoTexts.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"
#include "res/WindowTemplates.h"

InfoDialog::InfoDialog(QWidget* parent) : MovieHostDialog(res::kInfoTemplate.id, parent) {}

bool InfoDialog::OnInitDialog()
{
    if (m_flash.IsBound())
        connect(m_flash.control(), &flash::Control::FSCommand, this,
                &MovieHostDialog::OnCloseCommand);
    // Without its movie the window opens empty, and can be closed as ever.
    const bool loaded = LoadMovie(res::kMovieInfo);

    if (loaded && m_info) {
        // Sent once, in the movie's order; later reports show the next time.
        for (const flv::FlvInfoText& field : flv::MakeInfoTexts(*m_info))
            m_flash.SetVariable(field.name, field.text);
        std::string lines;
        for (const std::string& line : m_disagreements)
            lines += (lines.empty() ? "" : "\n") + line;
        m_flash.SetVariable(contract::var::kDisagreements, lines);
    }

    // Beside the owner: one pixel right of its right edge, at its top.
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        move(frame.right() + 2, frame.top());
    }
    return true;
}
