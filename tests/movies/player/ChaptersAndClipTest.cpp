// The seek bar's chapters and clip, as the host sends them: a tick at each
// chapter, the chapter's name beside the hover time, the clip as a band
// from its start to its end (or the file's); a file opened drops both.
#include "PlayerMedia.h"
#include "PlayerMovie.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace playertest {
namespace {

using ChaptersAndClipTest = PlayerMovie;

std::string Request(const char* name, const std::string& args)
{
    return std::string("<invoke name=\"") + name + "\"><arguments>" + args +
           "</arguments></invoke>";
}

std::string SetChapters(const std::string& text)
{
    return Request("SetChapters", "<string>" + text + "</string>");
}

std::string SetClip(int startMs, int endMs)
{
    return Request("SetClip", "<number>" + std::to_string(startMs) + "</number><number>" +
                                  std::to_string(endMs) + "</number>");
}

void FindTicks(QQuickItem* in, std::vector<double>& centres)
{
    for (QQuickItem* item : in->childItems()) {
        if (item->objectName() == "ChapterTick" && item->isVisible())
            centres.push_back(item->x() + item->width() / 2);
        FindTicks(item, centres);
    }
}

TEST_F(ChaptersAndClipTest, TicksAtTheChaptersTheirNamesOnHoverAndTheClipsBand)
{
    OpenAndWaitForPicture(Media("long")); // 20 s
    Resize(430, 366);
    ResetLayout();
    RunFrames(2);
    QQuickItem* bar = Item("ProgressBar");
    // Lines that are no chapter are left out; one past the end has no tick.
    Call(SetChapters("0\tIntro\n5000\tFirst &amp; only\nnot a line\n-3\tnegative\n"
                     "12500\tLate\n25000\tPast the end\n"));
    RunFrames(2);
    std::vector<double> ticks;
    FindTicks(bar, ticks);
    std::sort(ticks.begin(), ticks.end());
    ASSERT_EQ(ticks.size(), 3u);
    const double seconds[] = {0, 5, 12.5};
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], bar->width() * seconds[i] / 20, 1.5) << i;

    struct Hover
    {
        double share;
        const char* text;
    } hovers[] = {{0.1, "00:02  Intro"}, {0.5, "00:10  First & only"}, {0.75, "00:15  Late"}};
    for (const Hover& h : hovers) {
        MouseMove(bar->mapToScene(QPointF(bar->width() * h.share, 2)));
        RunFrames(1);
        EXPECT_EQ(Item("HoverTimeText")->property("text").toString().toStdString(), h.text);
    }

    // 4 s to 9 s; then from 15 s to the end; then from the start to 3 s.
    QQuickItem* span = Item("ClipSpan");
    EXPECT_FALSE(span->isVisible());
    struct Span
    {
        int startMs, endMs;
        double from, to; // seconds on the bar
    } spans[] = {{4000, 9000, 4, 9}, {15000, -1, 15, 20}, {-1, 3000, 0, 3}};
    for (const Span& s : spans) {
        Call(SetClip(s.startMs, s.endMs));
        RunFrames(1);
        EXPECT_TRUE(span->isVisible()) << s.startMs;
        EXPECT_NEAR(span->x(), bar->width() * s.from / 20, 1) << s.startMs;
        EXPECT_NEAR(span->width(), bar->width() * (s.to - s.from) / 20, 1) << s.startMs;
    }
    Call(SetClip(4000, 9000));
    MouseMove(bar->mapToScene(QPointF(bar->width() * 0.5, 2)));
    RunFrames(3);
    QDir().mkpath(SCREENSHOT_DIR);
    m_control->widget()->grab().toImage().save(QString(SCREENSHOT_DIR) +
                                               "/player-chapters-clip-hover.png");

    Call(SetClip(-1, -1));
    RunFrames(1);
    EXPECT_FALSE(span->isVisible());

    // The next file starts with neither.
    Call(SetClip(1000, 2000));
    OpenAndWaitForPicture(Media("long"));
    RunFrames(2);
    ticks.clear();
    FindTicks(bar, ticks);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(span->isVisible());
    MouseMove(bar->mapToScene(QPointF(bar->width() * 0.5, 2)));
    RunFrames(1);
    EXPECT_EQ(Item("HoverTimeText")->property("text").toString().toStdString(), "00:10");
}

} // namespace
} // namespace playertest
