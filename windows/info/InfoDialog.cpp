#include "windows/info/InfoDialog.h"

#include "flv/facts/FlvInfo.h"
#include "flv/facts/FlvInfoTexts.h"
#include "flv/jobs/BitRatePlot.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"
#include "res/WindowTemplates.h"

#include <memory>

InfoDialog::InfoDialog(QWidget* parent) : MovieHostDialog(res::kInfoTemplate.id, parent) {}

InfoDialog::~InfoDialog()
{
    m_plotCancel = true;
    if (m_plotReader.joinable())
        m_plotReader.join();
}

void InfoDialog::StartPlot(const std::string& path)
{
    m_plotReader = std::thread([this, path] {
        flv::JobControl control;
        control.cancel = &m_plotCancel;
        flv::BitRatePlot plot;
        const flv::JobResult r = flv::ReadBitRatePlot(path, plot, control);
        if (r.status == flv::JobStatus::Cancelled)
            return;
        // A file that cannot be walked now shows as one with nothing in it.
        auto texts = std::make_shared<flv::PlotTexts>(flv::MakePlotTexts(plot));
        // Posted to the window's thread; the destructor joins this thread
        // first, so the window is there when it runs, or the event is
        // dropped with it.
        QMetaObject::invokeMethod(
            this,
            [this, texts] {
                m_flash.SetVariable(contract::var::kPlotStep, std::to_string(texts->step));
                m_flash.SetVariable(contract::var::kPlotMarks, texts->marks);
                m_flash.SetVariable(contract::var::kPlotGaps, texts->gaps);
                m_flash.SetVariable(contract::var::kPlotRows, texts->rows);
            },
            Qt::QueuedConnection);
    });
}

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
        if (!m_info->path.empty())
            StartPlot(m_info->path);
    }

    // Beside the owner: one pixel right of its right edge, at its top.
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        move(frame.right() + 2, frame.top());
    }
    return true;
}
