// The application: one pass from the command line to the end of the
// player window's run.
#pragma once

#include <string>
#include <vector>

class PlayerApp
{
public:
    // args are the arguments after the program name, as raw bytes, after the
    // application object has taken the toolkit's own.
    explicit PlayerApp(std::vector<std::string> args);
    ~PlayerApp();

    // Registers or unregisters the association, refuses to run without a
    // usable movie runtime, hands the file to a running instance, or runs the
    // player window. Always false: there is no loop after it.
    bool InitInstance();

    // Whether a run with these arguments may show windows: help, version and
    // the association switches end before any, and work without a display.
    static bool MayShowWindows(const std::vector<std::string>& args);

    // The process's exit status once InitInstance has returned: 1 when the
    // association switch could not do its work (its reason went to standard
    // error), 0 otherwise.
    int ExitCode() const { return m_exitCode; }

private:
    std::vector<std::string> m_args;
    int m_exitCode = 0;
};
