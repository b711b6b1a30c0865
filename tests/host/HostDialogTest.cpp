#include "TestMovieWindow.h"

#include "host/MovieFiles.h"
#include "res/MovieResource.h"
#include "res/ResourceIds.h"
#include "res/WindowTemplates.h"
#include "support/ScopedEnv.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Moves the pointer to a screen point, holding the left button.
void DragTo(QWidget& w, QPoint screen)
{
    QTest::mouseMove(w.windowHandle(), screen - w.pos());
}

} // namespace

TEST(MovieHostDialog, TakesTheMovieSizeWithTheControlAtTheOrigin)
{
    TestMovieWindow w(res::kMovieAbout);
    ShowActive(w);
    ASSERT_TRUE(w.loaded);
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.size(), QSize(320, 220));
    EXPECT_EQ(w.frameGeometry().size(), QSize(320, 220));
    EXPECT_EQ(w.flash().widget()->geometry(), QRect(0, 0, 320, 220));
}

TEST(MovieHostDialog, CaptionDragMovesByThePointersDistanceAndNeverResizes)
{
    const QPoint distances[] = {{37, -15}, {-80, 41}, {0, 0}, {5, 200}};
    for (QPoint d : distances) {
        TestMovieWindow w(res::kMovieAbout);
        ShowActive(w);
        w.move(200, 150);
        QTRY_COMPARE(w.pos(), QPoint(200, 150));
        const QPoint start = w.pos();
        const QPoint press(100, 12);
        const QPoint screen = start + press;

        QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, press);
        EXPECT_EQ(w.dragMode(), 1);
        EXPECT_EQ(QWidget::mouseGrabber(), &w);
        // In two steps, so the second is measured from a window that moved.
        DragTo(w, screen + d / 2);
        DragTo(w, screen + d);
        EXPECT_EQ(w.pos(), start + d) << d.x() << "," << d.y();
        EXPECT_EQ(w.size(), QSize(320, 220));
        QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, screen + d - w.pos());
        EXPECT_EQ(w.dragMode(), 0);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
}

TEST(MovieHostDialog, GripDragResizesFromTheFixedCornerDownToTheMinimum)
{
    struct Case
    {
        QPoint distance;
        QSize size;
    };
    const Case cases[] = {
        {{100, 50}, {430, 356}},
        {{-200, -150}, {330, 306}},
        {{-200, 40}, {330, 346}},
        {{25, -300}, {355, 306}},
    };
    for (const Case& c : cases) {
        // The player movie answers 2 over its grip in the bottom-right corner.
        TestMovieWindow w(res::kMoviePlayer, {330, 306});
        ShowActive(w);
        ASSERT_TRUE(w.loaded);
        w.move(200, 150);
        QTRY_COMPARE(w.pos(), QPoint(200, 150));
        const QPoint start = w.pos();
        const QPoint press(320, 298);
        const QPoint screen = start + press;

        QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, press);
        ASSERT_EQ(w.dragMode(), 2);
        EXPECT_EQ(QWidget::mouseGrabber(), &w);
        DragTo(w, screen + c.distance / 2);
        DragTo(w, screen + c.distance);
        EXPECT_EQ(w.size(), c.size) << c.distance.x() << "," << c.distance.y();
        EXPECT_EQ(w.pos(), start);
        QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, screen + c.distance - start);
        EXPECT_EQ(w.dragMode(), 0);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        // Moves after the release change nothing.
        DragTo(w, screen);
        EXPECT_EQ(w.size(), c.size);
    }
}

TEST(MovieHostDialog, PressOutsideTheCaptionStartsNothing)
{
    TestMovieWindow w(res::kMovieAbout);
    ShowActive(w);
    const QPoint start = w.pos();
    for (QPoint press : {QPoint(100, 27), QPoint(160, 120), QPoint(2, 218)}) {
        QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, press);
        EXPECT_EQ(w.dragMode(), 0);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        QTest::mouseMove(w.windowHandle(), press + QPoint(30, 30));
        EXPECT_EQ(w.pos(), start);
        EXPECT_EQ(w.size(), QSize(320, 220));
        QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, press + QPoint(30, 30));
    }
}

TEST(MovieHostDialog, ReleaseWithNoDragLeavesItIdle)
{
    TestMovieWindow w(res::kMovieAbout);
    ShowActive(w);
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, QPoint(100, 12));
    EXPECT_EQ(w.dragMode(), 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(w.size(), QSize(320, 220));
}

TEST(MovieHostDialog, RightPressGoesToTheHostOnly)
{
    TestMovieWindow w(res::kMovieAbout);
    ShowActive(w);
    MovieInputSpy spy;
    QTest::mousePress(w.windowHandle(), Qt::RightButton, {}, QPoint(160, 120));
    QTest::mouseRelease(w.windowHandle(), Qt::RightButton, {}, QPoint(160, 120));
    EXPECT_EQ(w.rightPresses, 1);
    EXPECT_TRUE(spy.presses.empty());
    // A left press reaches both.
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, QPoint(160, 120));
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, QPoint(160, 120));
    ASSERT_EQ(spy.presses.size(), 1u);
    EXPECT_EQ(spy.presses[0], Qt::LeftButton);
    EXPECT_EQ(w.rightPresses, 1);
}

// Files dragged over the movie are the host window's business; a host that
// takes no drops simply refuses them, and the movie never sees them.
TEST(MovieHostDialog, DragsOverTheMovieGoToTheHostOnly)
{
    TestMovieWindow w(res::kMovieAbout);
    ShowActive(w);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.flv"))});
    QWidget* movie = w.flash().widget();
    QDragEnterEvent enter(QPoint(160, 120), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(movie, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(160, 120), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(movie, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_TRUE(w.isVisible());
}

TEST(MovieHostDialog, TheContextMenuKeyNeverReachesTheMovie)
{
    TestMovieWindow w(res::kMovieAbout);
    ShowActive(w);
    QWidget* control = w.flash().widget();
    control->setFocus();
    MovieInputSpy spy;
    QTest::keyClick(control, Qt::Key_Menu);
    QTest::keyClick(control, Qt::Key_A);
    EXPECT_EQ(spy.keys, std::vector<int>{Qt::Key_A});
}

TEST(MovieHostDialog, TellsTheMovieOfEveryActivationChange)
{
    TestMovieWindow w(res::kMovieAbout);
    ShowActive(w);
    QObject* caption = MovieItem(w, "CaptionBar");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->property("frame").toInt(), 1);

    QWidget other;
    other.resize(50, 50);
    ShowActive(other);
    QTRY_COMPARE(caption->property("frame").toInt(), 2);
    ShowActive(w);
    QTRY_COMPARE(caption->property("frame").toInt(), 1);
}

TEST(MovieHostDialog, OwnsItsTemporaryMovieFile)
{
    std::string path;
    {
        TestMovieWindow w(res::kMovieAbout);
        ShowActive(w);
        path = w.tempMoviePath();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(host::MovieFileDirectory()));
        EXPECT_TRUE(QRegularExpression("^tv_[a-z0-9]{3}aa\\.swf$")
                        .match(QString::fromStdString(fs::path(path).filename().string()))
                        .hasMatch());
        struct stat st
        {
        };
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(QByteArray::fromStdString(bytes), *res::FindSwfResource(res::kMovieAbout));

        // A second window draws its own file.
        TestMovieWindow second(res::kMovieAbout);
        ShowActive(second);
        EXPECT_NE(second.tempMoviePath(), path);
        EXPECT_TRUE(fs::exists(second.tempMoviePath()));
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(MovieHostDialog, MissingMovieKeepsTheTemplateSizeQuietly)
{
    MessageBoxCloser boxes;
    TestMovieWindow w(999);
    ShowActive(w);
    EXPECT_FALSE(w.loaded);
    EXPECT_TRUE(w.tempMoviePath().empty());
    EXPECT_EQ(w.size(), QSize(res::kAboutTemplate.Width(), res::kAboutTemplate.Height()));
    // Activation changes have no movie to tell, so they bring up no box.
    QWidget other;
    other.resize(50, 50);
    ShowActive(other);
    ShowActive(w);
    Settle(50);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
}

TEST(MovieHostDialog, FileErrorBoxNamesTheFile)
{
    struct Case
    {
        std::string dir;
        QString expected;
    };
    const std::string missing = "/nonexistent-uzeraz-runtime";
    const Case cases[] = {
        {"/tmp/" + std::string(PATH_MAX - 12, 'd'), "An unnamed file contains an incorrect path."},
        {missing, QString::fromStdString(missing + "/uzeraz-movies was not found.")},
    };
    for (const Case& c : cases) {
        MessageBoxCloser boxes;
        testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", c.dir);
        TestMovieWindow w(res::kMovieAbout);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_FALSE(w.loaded);
        EXPECT_TRUE(w.tempMoviePath().empty());
        EXPECT_EQ(w.size(), QSize(res::kAboutTemplate.Width(), res::kAboutTemplate.Height()));
        ASSERT_FALSE(boxes.texts.isEmpty());
        EXPECT_TRUE(boxes.texts.front().startsWith(c.expected))
            << boxes.texts.front().toStdString();
        w.hide();
        DrainEvents();
    }
}

TEST(GuardedApplication, ControlErrorShowsTheBoxAndTheWindowStaysOpen)
{
    MessageBoxCloser boxes;
    // Bound control, no movie: asking it anything fails.
    TestMovieWindow w(0);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Settle(30);
    boxes.texts.clear();
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, QPoint(20, 10));
    QTRY_VERIFY(!boxes.texts.isEmpty());
    EXPECT_EQ(w.dragMode(), 0);
    EXPECT_TRUE(w.isVisible());
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, QPoint(20, 10));
}
