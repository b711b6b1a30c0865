// What every test of a window or movie needs: waiting on the event loop,
// showing a window, finding the movie's items, pointer input on the movie,
// and answers to the modal dialogs that come up.
#pragma once

#include "host/MovieHostDialog.h"
#include "support/qt/EventLoop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Shows the window and waits until it is on screen and active.
inline void ShowActive(QWidget& w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Closes every message box as soon as it is up and keeps its text.
class MessageBoxCloser : public QObject
{
public:
    MessageBoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box && box->isVisible()) {
                    texts << box->text();
                    box->done(QMessageBox::Ok);
                }
            }
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

// Runs close once the dialog is the modal window on screen (its own boxes
// answered), for a test that exec()s it; a dialog still up 5 s later is
// accepted, so a close that failed shows as Accepted rather than a hang.
class ClosedOnceShown : public QObject
{
public:
    ClosedOnceShown(QDialog& dialog, std::function<void()> close)
        : m_dialog(dialog), m_close(std::move(close))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_ticks;
            if (m_ticks == 250 && m_dialog.isVisible()) {
                m_dialog.accept();
            } else if (!m_closed && QApplication::activeModalWidget() == &m_dialog &&
                       m_dialog.windowHandle() && m_dialog.windowHandle()->isExposed()) {
                m_closed = true;
                m_close();
            }
        });
        m_timer.start(20);
    }

private:
    QDialog& m_dialog;
    std::function<void()> m_close;
    QTimer m_timer;
    int m_ticks = 0;
    bool m_closed = false;
};

// Records the mouse presses and keys that reach a movie's scene.
class MovieInputSpy : public QObject
{
public:
    MovieInputSpy() { qApp->installEventFilter(this); }
    ~MovieInputSpy() override { qApp->removeEventFilter(this); }
    std::vector<Qt::MouseButton> presses;
    std::vector<int> keys;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->inherits("QQuickWindow"))
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            presses.push_back(static_cast<QMouseEvent*>(event)->button());
        else if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

inline QQuickItem* MovieRoot(MovieHostDialog& dialog)
{
    auto* view = qobject_cast<QQuickWidget*>(dialog.flash().widget());
    return view ? view->rootObject() : nullptr;
}

// Searches the visual tree too: items made by Repeaters and Loaders have no
// QObject parent.
inline QObject* FindMovieObject(QObject* from, const QString& name)
{
    if (!from)
        return nullptr;
    if (from->objectName() == name)
        return from;
    for (QObject* child : from->children())
        if (QObject* found = FindMovieObject(child, name))
            return found;
    if (auto* item = qobject_cast<QQuickItem*>(from))
        for (QQuickItem* child : item->childItems())
            if (QObject* found = FindMovieObject(child, name))
                return found;
    return nullptr;
}

inline QObject* MovieItem(MovieHostDialog& dialog, const QString& name)
{
    return FindMovieObject(MovieRoot(dialog), name);
}

// Whether any of the movie's animations runs (a Behavior's included: its
// animation is a plain child object, not an item).
inline bool AnyAnimationRunning(QObject* from)
{
    if (!from)
        return false;
    if (from->inherits("QQuickAbstractAnimation") && from->property("running").toBool())
        return true;
    for (QObject* child : from->children())
        if (AnyAnimationRunning(child))
            return true;
    if (auto* item = qobject_cast<QQuickItem*>(from))
        for (QQuickItem* child : item->childItems())
            if (AnyAnimationRunning(child))
                return true;
    return false;
}

// Waits until what the movie animates (a colour change, a slide) is over,
// and a frame has been drawn since: a grab shows the last frame drawn.
inline bool WaitForMovieAtRest(MovieHostDialog& dialog, int timeoutMs = 5000)
{
    if (!WaitFor([&] { return !AnyAnimationRunning(MovieRoot(dialog)); }, timeoutMs))
        return false;
    auto* view = qobject_cast<QQuickWidget*>(dialog.flash().widget());
    if (!view || !view->quickWindow())
        return true;
    int frames = 0;
    const QMetaObject::Connection counted = QObject::connect(
        view->quickWindow(), &QQuickWindow::afterRendering, view, [&] { ++frames; },
        Qt::DirectConnection);
    view->quickWindow()->update();
    const bool drawn = WaitFor([&] { return frames > 0; }, timeoutMs);
    QObject::disconnect(counted);
    return drawn;
}

inline QString ItemText(MovieHostDialog& dialog, const QString& name)
{
    QObject* item = MovieItem(dialog, name);
    return item ? item->property("text").toString() : QStringLiteral("<no item %1>").arg(name);
}

// Presses and releases the left button on the centre of a movie item, the way
// a user's click arrives: on the control's widget, through the host.
inline void ClickItem(MovieHostDialog& dialog, const QString& name)
{
    auto* item = qobject_cast<QQuickItem*>(MovieItem(dialog, name));
    ASSERT_NE(item, nullptr) << name.toStdString();
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QWidget* target = dialog.flash().widget();
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    // A press that starts a window drag grabs the pointer; the window system
    // then delivers the release to the grabber, not to the movie.
    QWidget* grabber = QWidget::mouseGrabber();
    QWidget* releaseTo = grabber ? grabber : target;
    QTest::mouseRelease(releaseTo, Qt::LeftButton, {},
                        releaseTo->mapFromGlobal(target->mapToGlobal(at)));
    DrainEvents();
}

struct SeenMessage
{
    QMessageBox::Icon icon;
    QString text;
    QMessageBox::StandardButtons buttons;
    QString caption;
};

// Answers the modal dialogs that come up, in order: a file dialog gets the
// next file name (empty: cancel), a message box the next button.
class DialogAnswers : public QObject
{
public:
    DialogAnswers()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Answer(); });
        m_timer.start(5);
    }
    std::deque<QString> files;
    std::deque<QMessageBox::StandardButton> buttons;
    std::vector<SeenMessage> messages;
    std::function<void()> onMessage; // runs as each message box is seen
    int fileDialogs = 0;
    QString proposedName;
    QString proposedDirectory;
    QStringList nameFilters;
    QString defaultSuffix;
    bool confirmsOverwrite = false;

private:
    void Answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(
                {box->icon(), box->text(), box->standardButtons(), box->windowTitle()});
            if (onMessage)
                onMessage();
            QMessageBox::StandardButton b = QMessageBox::Ok;
            if (!buttons.empty()) {
                b = buttons.front();
                buttons.pop_front();
            }
            if (QAbstractButton* button = box->button(b))
                button->click();
            else
                box->done(b);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (m_answered == dialog)
                return; // its queued answer is on the way
            m_answered = dialog;
            ++fileDialogs;
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                proposedName = edit->text();
            proposedDirectory = dialog->directory().absolutePath();
            nameFilters = dialog->nameFilters();
            defaultSuffix = dialog->defaultSuffix();
            confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite) &&
                                dialog->acceptMode() == QFileDialog::AcceptSave;
            QString file;
            if (!files.empty()) {
                file = files.front();
                files.pop_front();
            }
            if (file.isEmpty()) {
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                return;
            }
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(file);
            // Queued: accepting may open the "replace it?" box, which this
            // timer must be free to answer.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    }
    QTimer m_timer;
    QPointer<QFileDialog> m_answered;
};
