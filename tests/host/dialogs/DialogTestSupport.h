// Helpers for driving the movie windows offscreen: closing the boxes they
// show, seeing what input reaches the movie, and reading the movie's items.
#pragma once

#include "host/MovieHostDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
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

// The movie's item with that object name, or null.
inline QObject* MovieItem(MovieHostDialog& dialog, const char* name)
{
    auto* view = qobject_cast<QQuickWidget*>(dialog.flash().widget());
    if (!view || !view->rootObject())
        return nullptr;
    return view->rootObject()->findChild<QObject*>(QString::fromLatin1(name));
}

// A window on the About template playing the given movie; it counts the right
// presses that reach it.
class TestMovieWindow : public MovieHostDialog
{
public:
    explicit TestMovieWindow(int movieId, QSize minimum = {})
        : MovieHostDialog(103), m_movieId(movieId)
    {
        m_minWidth = minimum.width();
        m_minHeight = minimum.height();
    }
    bool loaded = false;
    int rightPresses = 0;

protected:
    bool OnInitDialog() override
    {
        if (m_flash.IsBound())
            connect(m_flash.control(), &flash::Control::FSCommand, this,
                    &MovieHostDialog::OnCloseCommand);
        if (m_movieId)
            loaded = LoadMovie(m_movieId);
        return true;
    }
    void OnRButtonDown(const QPoint&) override { ++rightPresses; }

private:
    int m_movieId;
};
