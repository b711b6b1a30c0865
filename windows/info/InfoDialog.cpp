#include "windows/info/InfoDialog.h"

#include "flv/facts/FlvInfo.h"
#include "flv/facts/FlvInfoTexts.h"
#include "flv/jobs/BitRatePlot.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"
#include "res/WindowTemplates.h"

#include <QScreen>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include <algorithm>
#include <string_view>

namespace {

// The Video block's fields, as the field table names them.
constexpr std::string_view kVideoFieldPrefix = "video_";
constexpr std::string_view kVideoCodecField = "video_codec";

} // namespace

// What the walk shares with the window: the window's end stops the walk
// and takes the window away under the lock, so the walk posts its result
// only to a window that is there (a posted event goes with its window).
struct InfoDialog::PlotWalk
{
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    InfoDialog* window = nullptr; // guarded by mutex
};

InfoDialog::InfoDialog(QWidget* parent) : MovieHostDialog(res::kInfoTemplate.id, parent) {}

InfoDialog::~InfoDialog()
{
    if (!m_plotWalk)
        return;
    m_plotWalk->cancel = true;
    std::lock_guard<std::mutex> lock(m_plotWalk->mutex);
    m_plotWalk->window = nullptr;
}

void InfoDialog::StartPlot(const std::string& path)
{
    m_plotWalk = std::make_shared<PlotWalk>();
    m_plotWalk->window = this;
    std::thread([walk = m_plotWalk, path] {
        flv::JobControl control;
        control.cancel = &walk->cancel;
        flv::BitRatePlot plot;
        const flv::JobResult r = flv::ReadBitRatePlot(path, plot, control);
        if (r.status == flv::JobStatus::Cancelled)
            return;
        // A file that cannot be walked now shows as one with nothing in it.
        auto texts = std::make_shared<flv::PlotTexts>(flv::MakePlotTexts(plot));
        std::lock_guard<std::mutex> lock(walk->mutex);
        if (!walk->window)
            return;
        InfoDialog* window = walk->window;
        QMetaObject::invokeMethod(
            window,
            [window, texts] {
                window->m_flash.SetVariable(contract::var::kPlotStep, std::to_string(texts->step));
                window->m_flash.SetVariable(contract::var::kPlotMarks, texts->marks);
                window->m_flash.SetVariable(contract::var::kPlotGaps, texts->gaps);
                window->m_flash.SetVariable(contract::var::kPlotRows, texts->rows);
            },
            Qt::QueuedConnection);
    }).detach();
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
        // A file of sound alone says so in its Video block, rather than show
        // a picture of 0 x 0 at 0.00 fps.
        const bool noVideo = m_info->videoCodec.empty() && m_info->totalFrames == 0 &&
                             m_info->width == 0 && m_info->height == 0 &&
                             m_info->frameRate100 == 0 && m_info->videoBitRate == 0;
        for (const flv::FlvInfoText& field : flv::MakeInfoTexts(*m_info)) {
            const bool video = std::string_view(field.name).starts_with(kVideoFieldPrefix);
            m_flash.SetVariable(field.name, !noVideo || !video               ? field.text
                                            : field.name == kVideoCodecField ? "no video"
                                                                             : "");
        }
        std::string lines;
        for (const std::string& line : m_disagreements)
            lines += (lines.empty() ? "" : "\n") + line;
        m_flash.SetVariable(contract::var::kDisagreements, lines);
        if (!m_info->path.empty())
            StartPlot(m_info->path);
    }

    // Beside the owner: one pixel right of its right edge, at its top; on
    // its screen where that is not room enough (a player in full screen).
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        QPoint at(frame.right() + 2, frame.top());
        if (const QScreen* screen = owner->window()->screen()) {
            const QRect room = screen->availableGeometry();
            at.setX(
                std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width() + 1)));
            at.setY(
                std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height() + 1)));
        }
        move(at);
    }
    return true;
}
