#include "support/qt/QtTestSupport.h"

#include "res/VersionBlock.h"
#include "support/FfmpegFixture.h"
#include "support/ScopedEnv.h"
#include "windows/about/AboutDialog.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <optional>

namespace {

res::VersionBlock BlockWith(std::optional<std::string> productVersion)
{
    std::vector<res::VersionBlock::StringEntry> strings = {{"ProductName", "Tavrin ZAZ Uzeraz"},
                                                           {"PrivateBuild", "80204"}};
    if (productVersion)
        strings.emplace_back("ProductVersion", *productVersion);
    return res::VersionBlock(res::kProgramTranslation, strings);
}

} // namespace

TEST(AboutDialog, ShowsTheProgramsVersionAndBuild)
{
    AboutDialog about;
    ShowActive(about);
    EXPECT_EQ(about.productName(), "Tavrin ZAZ Uzeraz");
    EXPECT_EQ(about.productVersion(), "1, 1, 0, 0");
    EXPECT_EQ(about.privateBuild(), "80204");
    EXPECT_EQ(about.flash().GetVariable("product_version"), "V 1.1 (Build: 80204)");
    EXPECT_EQ(about.flash().GetVariable("product_name"), "Tavrin ZAZ Uzeraz");
    EXPECT_EQ(about.size(), QSize(320, 220));
}

TEST(AboutDialog, VersionTextFollowsTheProductVersionsForm)
{
    struct Case
    {
        std::optional<std::string> productVersion;
        const char* shown;
    };
    const Case cases[] = {
        {"2,5", "V 2.5 (Build: 80204)"},        {"3", "V 3.0 (Build: 80204)"},
        {"1.1.0.0", "V 1.0 (Build: 80204)"},    {"1, 1, 0, 0", "V 1.1 (Build: 80204)"},
        {std::nullopt, "V 0.0 (Build: 80204)"},
    };
    for (const Case& c : cases) {
        res::VersionBlock block = BlockWith(c.productVersion);
        AboutDialog about(nullptr, block);
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        EXPECT_EQ(about.flash().GetVariable("product_version"), c.shown)
            << c.productVersion.value_or("(missing)");
    }
}

TEST(AboutDialog, NothingReadShowsEmptyTexts)
{
    // A block whose translation has no string table.
    res::VersionBlock block(res::kProgramTranslation, {});
    AboutDialog about(nullptr, block);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.flash().GetVariable("product_version"), "V 0.0 (Build: )");
    EXPECT_EQ(about.flash().GetVariable("product_name"), "");
}

TEST(AboutDialog, OnlyCloseWindowClosesIt)
{
    struct Case
    {
        const char* command;
        const char* args;
        bool closes;
    };
    const Case cases[] = {
        {"CloseWindow", "", true},
        {"CloseWindow", "anything", true},
        {"closewindow", "", false},
        {"CloseWindowX", "", false},
    };
    for (const Case& c : cases) {
        AboutDialog about;
        QTimer::singleShot(0, &about, [&] {
            about.OnCloseCommand(c.command, c.args);
            // A command that does not close leaves the window up; end the run.
            QTimer::singleShot(150, &about, [&] {
                if (about.isVisible()) {
                    about.setProperty("stillOpen", true);
                    about.accept();
                }
            });
        });
        int result = about.exec();
        EXPECT_EQ(result, c.closes ? QDialog::Rejected : QDialog::Accepted) << c.command;
        EXPECT_EQ(about.property("stillOpen").toBool(), !c.closes) << c.command;
    }
}

TEST(AboutDialog, OpensEmptyWithoutItsMovieAndClosesEveryWay)
{
    testsupport::TempDir dir;
    struct Way
    {
        const char* name;
        std::function<void(AboutDialog&)> close;
    };
    const Way ways[] = {
        {"Esc", [](AboutDialog& a) { QTest::keyClick(&a, Qt::Key_Escape); }},
        {"the window manager's close", [](AboutDialog& a) { a.close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        MessageBoxCloser boxes;
        // No folder for the movie file: the movie never loads.
        testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.File("missing"));
        AboutDialog about;
        bool shown = false;
        ClosedOnceShown closer(about, [&] {
            shown = true;
            way.close(about);
        });
        EXPECT_EQ(about.exec(), QDialog::Rejected);
        EXPECT_TRUE(shown);
        // The file error, and nothing after it.
        ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("was not found")));
    }
}

TEST(AboutDialog, CloseButtonPressClosesTheWindow)
{
    AboutDialog about;
    bool dragged = false;
    QTimer::singleShot(0, &about, [&] {
        QTest::mousePress(about.windowHandle(), Qt::LeftButton, {}, QPoint(304, 13));
        dragged = about.dragMode() == 1;
        QTest::mouseRelease(about.windowHandle(), Qt::LeftButton, {}, QPoint(304, 13));
    });
    QTimer::singleShot(3000, &about, [&] { about.accept(); });
    EXPECT_EQ(about.exec(), QDialog::Rejected);
    // The close button lies on the caption bar, so its press starts a drag too.
    EXPECT_TRUE(dragged);
}

TEST(AboutDialog, Screenshot)
{
    AboutDialog about;
    ShowActive(about);
    ASSERT_TRUE(WaitForMovieAtRest(about));
    QImage shot = about.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(320, 220));
    ASSERT_TRUE(QDir().mkpath(UZERAZ_SCREENSHOT_DIR));
    ASSERT_TRUE(shot.save(QStringLiteral(UZERAZ_SCREENSHOT_DIR "/about.png")));
    // Active caption bar at the top, the dark stage below it.
    EXPECT_EQ(shot.pixelColor(5, 5), QColor("#262c35"));
    EXPECT_LT(shot.pixelColor(160, 215).lightness(), 40);
}
