// Runs one command line of the movie console against a control.
#pragma once

#include "control.h"

#include <QObject>
#include <QPoint>

#include <ostream>
#include <string>

namespace tools {

class MovieConsole : public QObject
{
    Q_OBJECT
public:
    MovieConsole(flash::Control& control, std::ostream& out);

    // Runs one command and prints its result, or "error TEXT".
    void Run(const std::string& line);
    // Lets commands that are already on their way arrive before the end.
    void Drain();

private:
    void Dispatch(const std::string& verb, const std::string& rest);
    void Mouse(int type, const std::string& rest);
    void Wait(int ms, const std::string& command);
    void Print(const std::string& line);

    flash::Control& m_control;
    std::ostream& m_out;
    bool m_buttonDown = false;
};

} // namespace tools
