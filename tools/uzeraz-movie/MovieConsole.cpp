#include "MovieConsole.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <sstream>
#include <stdexcept>

namespace tools {

namespace {

// "NAME REST" -> NAME, REST (REST keeps its inner blanks).
std::pair<std::string, std::string> SplitWord(const std::string& text)
{
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    const auto end = text.find(' ', begin);
    if (end == std::string::npos)
        return {text.substr(begin), {}};
    return {text.substr(begin, end - begin), text.substr(end + 1)};
}

int ReadInt(std::istringstream& in)
{
    int value = 0;
    if (!(in >> value))
        throw std::invalid_argument("a number is missing");
    return value;
}

} // namespace

MovieConsole::MovieConsole(flash::Control& control, std::ostream& out)
    : m_control(control), m_out(out)
{
    connect(&m_control, &flash::Control::FSCommand, this,
            [this](const std::string& command, const std::string& args) {
                Print("fscommand " + command + "\t" + args);
            });
}

void MovieConsole::Print(const std::string& line)
{
    m_out << line << std::endl;
}

void MovieConsole::Run(const std::string& line)
{
    std::string text = line;
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    const auto [verb, rest] = SplitWord(text);
    if (verb.empty())
        return;
    try {
        Dispatch(verb, rest);
    } catch (const std::exception& e) {
        std::string message = e.what();
        for (char& c : message)
            if (c == '\n')
                c = ' ';
        Print("error " + message);
    }
}

void MovieConsole::Dispatch(const std::string& verb, const std::string& rest)
{
    std::istringstream args(rest);
    if (verb == "call") {
        Print("answer " + m_control.CallFunction(rest));
    } else if (verb == "get") {
        Print("value " + m_control.GetVariable(SplitWord(rest).first));
    } else if (verb == "set") {
        const auto [name, value] = SplitWord(rest);
        if (name.empty())
            throw std::invalid_argument("set needs a name");
        m_control.SetVariable(name, value);
    } else if (verb == "resize") {
        const int w = ReadInt(args);
        const int h = ReadInt(args);
        m_control.widget()->resize(w, h);
    } else if (verb == "press") {
        Mouse(QEvent::MouseButtonPress, rest);
    } else if (verb == "move") {
        Mouse(QEvent::MouseMove, rest);
    } else if (verb == "release") {
        Mouse(QEvent::MouseButtonRelease, rest);
    } else if (verb == "wait") {
        Wait(ReadInt(args), {});
    } else if (verb == "waitfor") {
        const auto [name, ms] = SplitWord(rest);
        std::istringstream msArgs(ms);
        Wait(ReadInt(msArgs), name);
    } else if (verb == "shot") {
        const QImage image = m_control.widget()->grab().toImage();
        if (image.isNull() || !image.save(QString::fromStdString(rest), "PNG"))
            throw std::runtime_error("cannot save the picture to " + rest);
    } else {
        throw std::invalid_argument("unknown command " + verb);
    }
}

void MovieConsole::Mouse(int type, const std::string& rest)
{
    std::istringstream args(rest);
    const int x = ReadInt(args);
    const int y = ReadInt(args);
    QWidget* view = m_control.widget();
    const QPointF local(x, y);
    const QPointF global = view->mapToGlobal(local);
    if (type == QEvent::MouseButtonPress)
        m_buttonDown = true;
    else if (type == QEvent::MouseButtonRelease)
        m_buttonDown = false;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = m_buttonDown ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(static_cast<QEvent::Type>(type), local, global, button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

void MovieConsole::Wait(int ms, const std::string& command)
{
    QEventLoop loop;
    bool arrived = false;
    QMetaObject::Connection connection;
    if (!command.empty())
        connection = connect(&m_control, &flash::Control::FSCommand, &loop,
                             [&](const std::string& name, const std::string&) {
                                 if (name == command) {
                                     arrived = true;
                                     loop.quit();
                                 }
                             });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    disconnect(connection);
    if (!command.empty() && !arrived)
        Print("timeout " + command);
}

void MovieConsole::Drain()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace tools
