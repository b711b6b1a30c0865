// The player movie loaded into the real control, driven as the player window
// drives it: requests through CallFunction, variables, stage resizes by
// resizing the control's widget, mouse events on the widget, and the movie
// commands collected from FSCommand. The scene is read only to check where
// things were drawn.
#pragma once

#include "host/MovieAnswer.h"

#include "control.h"
#include "support/qt/EventLoop.h"

#include <QObject>
#include <QPointF>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QQuickItem;

namespace playertest {

struct Command
{
    std::string name;
    std::string args;
};

// Counts the stage's frames.
class FrameCounter : public QObject
{
    Q_OBJECT
public:
    int frames = 0;
public slots:
    void onFrame() { ++frames; }
};

// Takes the addresses the movie asks to open, in place of the browser.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    std::vector<std::string> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url.toString().toStdString()); }
};

class PlayerMovie : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Requests in the host's exact texts.
    std::string Call(const std::string& request);
    std::string OpenFLV(const std::string& path);
    std::string PausePlay();
    std::string ResetLayout();
    std::string MovieSeeking(int seconds);
    std::string Mute();
    std::string VolumeChanging(const std::string& step);
    std::string VolumeChanging(int volume);
    int ptInRect(int x, int y);
    std::string SetWindowActive(int flag);
    std::string SetZoomRate(int rate);
    std::string onAppMessage(const std::string& message);

    std::string Get(const std::string& name);
    void Set(const std::string& name, const std::string& value);
    int GetInt(const std::string& name);

    // Resizes the control's widget, as the window does, and waits for the
    // stage to follow.
    void Resize(int width, int height);
    // Runs the event loop for n frames of the movie.
    void RunFrames(int n);
    // Waits until a command of that name has been collected (since the last
    // ClearCommands); its last arguments go to args.
    bool WaitForCommand(const std::string& name, int ms, std::string* args = nullptr);
    // Opens a file and waits until its picture is known (onDimension).
    void OpenAndWaitForPicture(const std::string& path);

    void MouseMove(QPointF p);
    void MousePress(QPointF p);
    void MouseRelease(QPointF p);
    // A move with the left button held.
    void SendDrag(QPointF p);
    void Click(QPointF p);
    // The scene point at the centre of a named item.
    QPointF CentreOf(const char* objectName);

    QQuickItem* Item(const char* objectName);
    QObject* Object(const char* objectName);
    std::string StateOf(const char* objectName);
    bool PointerHidden();

    std::vector<std::string> ArgsOf(const std::string& name) const;
    std::vector<std::string> Names() const;
    // Every command collected, one a line, for failure messages.
    std::string Dump() const;
    void ClearCommands() { m_commands.clear(); }

    std::unique_ptr<flash::Control> m_control;
    QQuickItem* m_root = nullptr;
    std::vector<Command> m_commands;
    FrameCounter m_frames;
};

// The same text as a double, for values with a fraction.
double ValueAnswerAsDouble(const std::string& answer);

} // namespace playertest
