// The Information movie through the control, as its window sees it: fields,
// pages and the metadata scroll track.
#include "support/qt/QtTestSupport.h"

#include "flv/facts/FlvInfo.h"
#include "flv/facts/FlvInfoFields.h"
#include "windows/info/InfoDialog.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

class InfoMovie : public testing::Test
{
protected:
    void SetUp() override
    {
        m_dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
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

QQuickItem* SceneItem(MovieHostDialog& dialog, const QString& name)
{
    auto* item = qobject_cast<QQuickItem*>(MovieItem(dialog, name));
    EXPECT_NE(item, nullptr) << name.toStdString();
    return item;
}

// The first page's rows from the top: the label of each field row
// ("label_" + variable) and the text of each heading ("heading_" + text).
std::vector<QQuickItem*> FirstPageRows(MovieHostDialog& dialog)
{
    std::vector<QQuickItem*> rows;
    std::vector<QQuickItem*> pending{MovieRoot(dialog)};
    while (!pending.empty()) {
        QQuickItem* item = pending.back();
        pending.pop_back();
        if (!item)
            continue;
        const QString name = item->objectName();
        if (name.startsWith(QLatin1String("label_")) || name.startsWith(QLatin1String("heading_")))
            rows.push_back(item);
        for (QQuickItem* child : item->childItems())
            pending.push_back(child);
    }
    std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene(QPointF(0, 0)).y() < b->mapToScene(QPointF(0, 0)).y();
    });
    return rows;
}

TEST_F(InfoMovie, RowsFollowTheFieldTableInTheirPlaces)
{
    // The fields with a label, in the order the host sends them.
    std::vector<const flv::FlvInfoField*> fields;
    for (const flv::FlvInfoField& field : flv::InfoFields()) {
        if (field.page == flv::InfoPage::Info)
            fields.push_back(&field);
    }
    // The movie's own headings, each above the first row of its section.
    const std::map<QString, QString> headingAbove = {
        {QStringLiteral("Video"), QStringLiteral("label_video_codec")},
        {QStringLiteral("Audio"), QStringLiteral("label_audio_codec")},
    };

    const std::vector<QQuickItem*> rows = FirstPageRows(m_dialog);
    ASSERT_EQ(rows.size(), fields.size() + headingAbove.size());
    const int count = int(rows.size());
    std::size_t nextField = 0;
    std::vector<QString> headings;
    for (int i = 0; i < count; ++i) {
        QQuickItem* text = rows[std::size_t(i)];
        const QString name = text->objectName();
        const QString label = text->property("text").toString();
        const bool heading = name.startsWith(QLatin1String("heading_"));
        // Rows under a heading are indented.
        const bool inSection = !headings.empty();
        const QPointF at = text->mapToScene(QPointF(0, 0));
        EXPECT_DOUBLE_EQ(at.x(), heading || !inSection ? 11 : 29) << label.toStdString();
        // Tops from 40 down to 293, evenly about 19.5 apart.
        const double top = text->parentItem()->mapToScene(QPointF(0, 0)).y();
        EXPECT_NEAR(top, 40 + i * (293.0 - 40) / (count - 1), 1.0) << label.toStdString();
        if (heading) {
            headings.push_back(label);
            ASSERT_LT(i + 1, count) << "a heading closes the page";
            auto above = headingAbove.find(label);
            ASSERT_NE(above, headingAbove.end()) << "heading " << label.toStdString();
            EXPECT_EQ(rows[std::size_t(i) + 1]->objectName(), above->second);
            continue;
        }
        ASSERT_LT(nextField, fields.size());
        const flv::FlvInfoField& field = *fields[nextField++];
        EXPECT_EQ(name, QStringLiteral("label_") + QLatin1String(field.variable));
        EXPECT_EQ(label, QLatin1String(field.label)) << field.variable;
        QQuickItem* shown = SceneItem(m_dialog, QStringLiteral("field_") + field.variable);
        if (!shown)
            continue;
        const QPointF fieldAt = shown->mapToScene(QPointF(0, 0));
        EXPECT_NEAR(fieldAt.x(), inSection ? 138 : 98, 2.0) << field.variable;
        EXPECT_NEAR(fieldAt.y() + shown->height() / 2, at.y() + text->height() / 2, 0.5)
            << field.variable << " shares its label's line";
        EXPECT_LE(fieldAt.x() + shown->width(), 280.0) << field.variable;
    }
    EXPECT_EQ(headings, (std::vector<QString>{QStringLiteral("Video"), QStringLiteral("Audio")}));
}

TEST_F(InfoMovie, TheCloseButtonStandsAt262And7AndClosesOnThePress)
{
    QQuickItem* close = SceneItem(m_dialog, QStringLiteral("CloseBut"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->mapToScene(QPointF(0, 0)), QPointF(262, 7));
    EXPECT_EQ(QSizeF(close->width(), close->height()), QSizeF(13, 13));

    QSignalSpy commands(m_dialog.flash().control(), &flash::Control::FSCommand);
    QTest::mousePress(m_dialog.flash().widget(), Qt::LeftButton, {}, QPoint(268, 13));
    // Sent on the press: no release has happened yet.
    ASSERT_TRUE(commands.count() == 1 || commands.wait(1000));
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands[0][0].value<std::string>(), "CloseWindow");
    EXPECT_EQ(commands[0][1].value<std::string>(), "");
    QTest::mouseRelease(QWidget::mouseGrabber() ? QWidget::mouseGrabber()
                                                : m_dialog.flash().widget(),
                        Qt::LeftButton, {}, QPoint(268, 13));
}

TEST_F(InfoMovie, SetWindowActiveChangesTheCaptionBarsLook)
{
    const auto captionImage = [this] { return m_dialog.grab(QRect(0, 0, 280, 27)).toImage(); };
    const auto setActive = [this](bool active) {
        m_dialog.flash().CallFunction(std::string("<invoke name=\"SetWindowActive\" "
                                                  "returntype=\"xml\"><arguments>") +
                                      (active ? "<true/>" : "<false/>") + "</arguments></invoke>");
        EXPECT_TRUE(WaitForMovieAtRest(m_dialog)); // the colour change is animated
    };
    setActive(true);
    const QImage active = captionImage();
    EXPECT_EQ(Property("CaptionBar", "frame").toInt(), 1);
    setActive(false);
    EXPECT_EQ(Property("CaptionBar", "frame").toInt(), 2);
    EXPECT_NE(captionImage(), active);
    setActive(true);
    EXPECT_EQ(Property("CaptionBar", "frame").toInt(), 1);
    EXPECT_EQ(captionImage(), active);
}

TEST_F(InfoMovie, FieldsNeverWrittenShowTheirNames)
{
    for (const flv::FlvInfoField& field : flv::InfoFields()) {
        if (field.page != flv::InfoPage::Info)
            continue; // not on this page
        const char* name = field.variable;
        QString shown = ItemText(m_dialog, QStringLiteral("field_") + name);
        EXPECT_TRUE(shown.startsWith(QLatin1String(name))) << name << ": " << shown.toStdString();
    }
    ClickItem(m_dialog, QStringLiteral("ExtendInfoTab"));
    EXPECT_EQ(ItemText(m_dialog, QStringLiteral("ExtendTextField")), QStringLiteral("MetaInfo"));
}

// The second page's fact lines: the table's second-page rows with a label,
// in its order and with its labels, each showing its variable's name until
// the host writes it, and gone once it writes an empty text.
TEST_F(InfoMovie, FactLinesFollowTheFieldTable)
{
    ClickItem(m_dialog, QStringLiteral("ExtendInfoTab"));
    QObject* lines = MovieItem(m_dialog, QStringLiteral("FactLines"));
    ASSERT_NE(lines, nullptr);
    std::vector<std::pair<QString, QString>> movieRows;
    for (const QVariant& row : lines->property("rows").toList()) {
        const QVariantMap map = row.toMap();
        if (!map.contains(QStringLiteral("heading")))
            movieRows.emplace_back(map.value(QStringLiteral("variable")).toString(),
                                   map.value(QStringLiteral("label")).toString());
    }
    std::vector<std::pair<QString, QString>> tableRows;
    for (const flv::FlvInfoField& field : flv::InfoFields())
        if (field.page == flv::InfoPage::ExtendInfo && *field.label != '\0')
            tableRows.emplace_back(QLatin1String(field.variable), QLatin1String(field.label));
    EXPECT_EQ(movieRows, tableRows);

    for (const auto& [variable, label] : tableRows) {
        EXPECT_EQ(ItemText(m_dialog, QStringLiteral("fact_") + variable), variable);
        EXPECT_EQ(ItemText(m_dialog, QStringLiteral("factLabel_") + variable), label);
    }
    // Two headings, every fact and the blank line.
    EXPECT_EQ(lines->property("lineCount").toInt(), int(tableRows.size()) + 3);
    const int before = MaxScroll();
    for (const auto& [variable, label] : tableRows)
        if (variable.startsWith(QLatin1String("audio_")))
            m_dialog.flash().SetVariable(variable.toStdString(), "");
    DrainEvents();
    auto* heading = qobject_cast<QQuickItem*>(MovieItem(m_dialog, "factHeading_Audio"));
    ASSERT_NE(heading, nullptr);
    EXPECT_FALSE(heading->parentItem()->isVisible()) << "no line under it";
    EXPECT_EQ(lines->property("lineCount").toInt(), int(tableRows.size()) + 3 - 5);
    EXPECT_LE(MaxScroll(), before);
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
    for (int y = 60; y <= 400; y += 20) {
        QTest::mouseMove(target, QPoint(268, y));
        // Every move sets the scroll from where the slider stands.
        EXPECT_DOUBLE_EQ(Scroll(), (SliderY() - 52) * MaxScroll() / 190) << "at " << y;
        if (y == 140) {
            EXPECT_GT(SliderY(), 52);
            EXPECT_LT(SliderY(), 242);
        }
    }
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(268, 400));
    DrainEvents();
    EXPECT_DOUBLE_EQ(SliderY(), 242); // bounded
    EXPECT_DOUBLE_EQ(Scroll(), MaxScroll());
    // Released outside, the drag is over: moves no longer carry the slider.
    QTest::mouseMove(target, QPoint(268, 100));
    EXPECT_DOUBLE_EQ(SliderY(), 242);
}

TEST_F(InfoMovie, ATabChangesThePageOnlyWhenReleasedOnIt)
{
    auto* tab = qobject_cast<QQuickItem*>(MovieItem(m_dialog, QStringLiteral("ExtendInfoTab")));
    ASSERT_NE(tab, nullptr);
    const QPoint on = tab->mapToScene(QPointF(tab->width() / 2, tab->height() / 2)).toPoint();
    QWidget* target = m_dialog.flash().widget();
    QTest::mousePress(target, Qt::LeftButton, {}, on);
    DrainEvents();
    EXPECT_NE(MovieItem(m_dialog, QStringLiteral("field_duration")), nullptr)
        << "a press alone leaves the page";
    QTest::mouseMove(target, QPoint(140, 200));
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(140, 200));
    DrainEvents();
    EXPECT_NE(MovieItem(m_dialog, QStringLiteral("field_duration")), nullptr)
        << "a release off the tab leaves the page";
    ClickItem(m_dialog, QStringLiteral("ExtendInfoTab"));
    EXPECT_NE(MovieItem(m_dialog, QStringLiteral("ExtendTextField")), nullptr);
    ClickItem(m_dialog, QStringLiteral("ExtendInfoTab")); // the current tab: stays
    EXPECT_NE(MovieItem(m_dialog, QStringLiteral("ExtendTextField")), nullptr);
    ClickItem(m_dialog, QStringLiteral("InfoTab"));
    EXPECT_NE(MovieItem(m_dialog, QStringLiteral("field_duration")), nullptr);
}

TEST_F(InfoMovie, TheScrollArrowsActOnlyWhenReleasedOnThem)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    m_dialog.flash().SetVariable("MetaInfo", text);
    ClickItem(m_dialog, QStringLiteral("ExtendInfoTab"));
    auto* down = qobject_cast<QQuickItem*>(MovieItem(m_dialog, QStringLiteral("DownBut")));
    ASSERT_NE(down, nullptr);
    const QPoint on = down->mapToScene(QPointF(down->width() / 2, down->height() / 2)).toPoint();
    QWidget* target = m_dialog.flash().widget();
    QTest::mousePress(target, Qt::LeftButton, {}, on);
    QTest::mouseMove(target, QPoint(140, 200));
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(140, 200));
    DrainEvents();
    EXPECT_DOUBLE_EQ(SliderY(), 52) << "a press dragged off the arrow does nothing";
    ReleaseDown(1);
    EXPECT_DOUBLE_EQ(SliderY(), 62);
}

TEST_F(InfoMovie, ACutShortNameShowsWholeUnderThePointer)
{
    const std::string name =
        "/videos/a folder with a long name/and another one inside it/the clip itself.flv";
    m_dialog.flash().SetVariable("flv_name", name);
    ASSERT_TRUE(WaitFor([&] {
        QObject* shown = MovieItem(m_dialog, QStringLiteral("field_flv_name"));
        return shown && shown->property("truncated").toBool();
    }));
    auto* field = qobject_cast<QQuickItem*>(MovieItem(m_dialog, QStringLiteral("field_flv_name")));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->property("truncated").toBool());
    EXPECT_FALSE(qobject_cast<QQuickItem*>(MovieItem(m_dialog, "fullText_flv_name"))->isVisible());
    QTest::mouseMove(m_dialog.flash().widget(),
                     field->mapToScene(QPointF(20, field->height() / 2)).toPoint());
    ASSERT_TRUE(WaitFor([&] {
        return qobject_cast<QQuickItem*>(MovieItem(m_dialog, "fullText_flv_name"))->isVisible();
    }));
    EXPECT_EQ(Property("fullTextLabel_flv_name", "text").toString().toStdString(), name);
    // A name that fits needs no more.
    m_dialog.flash().SetVariable("flv_name", "clip.flv");
    ASSERT_TRUE(WaitFor([&] { return !field->property("truncated").toBool(); }));
    EXPECT_FALSE(qobject_cast<QQuickItem*>(MovieItem(m_dialog, "fullText_flv_name"))->isVisible());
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
