// The program's command line: an optional file and the switches the shell and
// the association use, read the way the player has always read them.
#pragma once

#include <string>
#include <vector>

struct CommandLineInfo
{
    enum ShellCommand
    {
        FileNew = 0,
        FileOpen = 1,
        FilePrint = 2,
        FilePrintTo = 3,
        FileDDE = 4,
        AppRegister = 5,
        AppUnregister = 6,
    };

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName; // the first argument that is not a switch
    // Every argument that is not a switch, in order: several play one after
    // the other.
    std::vector<std::string> m_fileNames;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    bool m_bShowHelp = false;    // "--help"
    bool m_bShowVersion = false; // "--version"
};

// Whether arg is a switch. Absolute paths begin with '/' here, so a '/' starts
// a switch only when nothing else in the argument is a '/' and the rest names
// one of the known switches; anything after '-' is a switch.
bool IsCommandLineSwitch(const std::string& arg);

// args are the arguments after the program name. "--" ends the switches: every
// later argument is a path.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

// What "--help" prints; programName as the user typed it.
std::string CommandLineHelpText(const std::string& programName);
