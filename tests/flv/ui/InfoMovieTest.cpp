// The Information movie through the control, as its window sees it: fields,
// pages and the metadata scroll track.
#include "InfoTestSupport.h"

#include "flv/FlvInfo.h"
#include "flv/ui/InfoDialog.h"

#include <gtest/gtest.h>

namespace {

class InfoMovie : public testing::Test
{
protected:
    void SetUp() override
    {
        m_dialog.show();
        QTest::qWait(20);
    }
    // A property of a movie item on the current page; a missing item fails
    // the test instead of crashing it.
    QVariant Property(const char* item, const char* name)
    {
        QObject* found = MovieItem(m_dialog, QLatin1String(item));
        if (!found) {
            ADD_FAILURE() << "no movie item " << item;
            return {};
        }
        return found->property(name);
    }
    // The text field's scroll position and the slider.
    double Scroll() { return Property("ExtendTextField", "scroll").toDouble(); }
    int MaxScroll() { return Property("ExtendTextField", "maxscroll").toInt(); }
    int FirstLine() { return Property("ExtendTextField", "firstLine").toInt(); }
    double SliderY() { return Property("slider", "y").toDouble(); }
    void ReleaseDown(int times)
    {
        for (int i = 0; i < times; ++i)
            ClickItem(m_dialog, QStringLiteral("DownBut"));
    }

    InfoDialog m_dialog; // no record: the host writes nothing
};

TEST_F(InfoMovie, DeclaresItsSizeAndAnswersTheHitTest)
{
    EXPECT_EQ(m_dialog.flash().GetVariable("FlashWidth"), "280");
    EXPECT_EQ(m_dialog.flash().GetVariable("FlashHeight"), "320");
    struct
    {
        int x, y;
        const char* answer;
    } cases[] = {
        {10, 10, "1"},  {0, 0, "1"},    {279, 26, "1"}, // the bar, to its last pixel
        {262, 7, "1"},  {268, 13, "1"}, {274, 19, "1"}, // the close button counts
        {10, 27, "0"},  {280, 10, "0"}, {140, 200, "0"},
        {140, 13, "0"}, {200, 13, "0"}, // the tabs are buttons of their own
    };
    for (const auto& c : cases) {
        const std::string answer = m_dialog.flash().CallFunction(
            "<invoke name=\"ptInRect\" returntype=\"xml\"><arguments><number>" +
            std::to_string(c.x) + "</number><number>" + std::to_string(c.y) +
            "</number></arguments></invoke>");
        EXPECT_EQ(answer, std::string("<number>") + c.answer + "</number>") << c.x << "," << c.y;
    }
}

TEST_F(InfoMovie, FieldsNeverWrittenShowTheirNames)
{
    for (const char* name : {"flv_name", "duration", "filesize", "video_codec", "video_dimension",
                             "video_framerate", "video_bitrate", "video_totalframes", "audio_codec",
                             "audio_samplerate", "audio_channels", "audio_bitrate"}) {
        QString shown = ItemText(m_dialog, QStringLiteral("field_") + name);
        EXPECT_TRUE(shown.startsWith(QLatin1String(name))) << name << ": " << shown.toStdString();
    }
    ClickItem(m_dialog, QStringLiteral("ExtendInfoTab"));
    EXPECT_EQ(ItemText(m_dialog, QStringLiteral("ExtendTextField")), QStringLiteral("MetaInfo"));
}

TEST_F(InfoMovie, PagingThereAndBackKeepsEveryValue)
{
    m_dialog.flash().SetVariable("duration", "01:02.003");
    m_dialog.flash().SetVariable("audio_bitrate", "128");
    m_dialog.flash().SetVariable("MetaInfo", "width = 320\n");
    ClickItem(m_dialog, QStringLiteral("ExtendInfoTab"));
    EXPECT_EQ(MovieItem(m_dialog, QStringLiteral("field_duration")),
              nullptr); // the other page is gone
    ClickItem(m_dialog, QStringLiteral("InfoTab"));
    EXPECT_EQ(ItemText(m_dialog, QStringLiteral("field_duration")), QStringLiteral("01:02.003"));
    EXPECT_EQ(ItemText(m_dialog, QStringLiteral("field_audio_bitrate")),
              QStringLiteral("128 kbps"));
    ClickItem(m_dialog, QStringLiteral("ExtendInfoTab"));
    EXPECT_EQ(ItemText(m_dialog, QStringLiteral("ExtendTextField")),
              QStringLiteral("width = 320\n"));
    EXPECT_EQ(m_dialog.flash().GetVariable("duration"), "01:02.003");
}

TEST_F(InfoMovie, TheDownButtonMovesTheSliderInStepsOfTenUpTo242)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "keyframe" + std::to_string(i) + " = " + std::to_string(i * 0.04) + "\n";
    m_dialog.flash().SetVariable("MetaInfo", text);
    ClickItem(m_dialog, QStringLiteral("ExtendInfoTab"));
    const int maxscroll = MaxScroll();
    ASSERT_GT(maxscroll, 100);

    ReleaseDown(10);
    EXPECT_DOUBLE_EQ(SliderY(), 152);
    EXPECT_DOUBLE_EQ(Scroll(), 100.0 * maxscroll / 190);
    EXPECT_GT(FirstLine(), 1);
    ReleaseDown(9);
    EXPECT_DOUBLE_EQ(SliderY(), 242);
    EXPECT_DOUBLE_EQ(Scroll(), maxscroll);
    EXPECT_EQ(FirstLine(), maxscroll);
    ReleaseDown(3);
    EXPECT_DOUBLE_EQ(SliderY(), 242);

    ClickItem(m_dialog, QStringLiteral("UpBut"));
    EXPECT_DOUBLE_EQ(SliderY(), 232);
    EXPECT_DOUBLE_EQ(Scroll(), 180.0 * maxscroll / 190);
}

TEST_F(InfoMovie, DraggingTheSliderScrollsTheText)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    m_dialog.flash().SetVariable("MetaInfo", text);
    ClickItem(m_dialog, QStringLiteral("ExtendInfoTab"));
    QWidget* target = m_dialog.flash().widget();
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(268, 60));
    for (int y = 60; y <= 400; y += 20)
        QTest::mouseMove(target, QPoint(268, y));
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(268, 400));
    QTest::qWait(5);
    EXPECT_DOUBLE_EQ(SliderY(), 242); // bounded
    EXPECT_DOUBLE_EQ(Scroll(), MaxScroll());
}

TEST_F(InfoMovie, TextThatFitsNeverScrolls)
{
    m_dialog.flash().SetVariable("MetaInfo", "duration = 12.5\nwidth = 320\n");
    ClickItem(m_dialog, QStringLiteral("ExtendInfoTab"));
    EXPECT_EQ(MaxScroll(), 1);
    ReleaseDown(19);
    EXPECT_DOUBLE_EQ(SliderY(), 242);
    EXPECT_EQ(FirstLine(), 1);
}

} // namespace
