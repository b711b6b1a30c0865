#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace {

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    const std::string other(b);
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

enum class Switch
{
    Unknown,
    Register,
    Unregister,
    Print,
    PrintTo,
    Dde,
    Embedding,
    Automation,
};

Switch NameSwitch(const std::string& name)
{
    if (EqualsIgnoringCase(name, "Register") || EqualsIgnoringCase(name, "Regserver"))
        return Switch::Register;
    if (EqualsIgnoringCase(name, "Unregister") || EqualsIgnoringCase(name, "Unregserver"))
        return Switch::Unregister;
    if (name == "p")
        return Switch::Print;
    if (name == "pt")
        return Switch::PrintTo;
    if (name == "dde")
        return Switch::Dde;
    if (EqualsIgnoringCase(name, "Embedding"))
        return Switch::Embedding;
    if (EqualsIgnoringCase(name, "Automation"))
        return Switch::Automation;
    return Switch::Unknown;
}

void ApplySwitch(Switch s, CommandLineInfo& info)
{
    switch (s) {
    case Switch::Register:
        info.m_nShellCommand = CommandLineInfo::AppRegister;
        break;
    case Switch::Unregister:
        info.m_nShellCommand = CommandLineInfo::AppUnregister;
        break;
    case Switch::Print:
        info.m_nShellCommand = CommandLineInfo::FilePrint;
        break;
    case Switch::PrintTo:
        info.m_nShellCommand = CommandLineInfo::FilePrintTo;
        break;
    case Switch::Dde:
        info.m_nShellCommand = CommandLineInfo::FileDDE;
        break;
    case Switch::Embedding:
        info.m_bRunEmbedded = true;
        break;
    case Switch::Automation:
        info.m_bRunAutomated = true;
        break;
    case Switch::Unknown:
        break;
    }
}

} // namespace

bool IsCommandLineSwitch(const std::string& arg)
{
    if (arg.empty())
        return false;
    if (arg[0] == '-')
        return true;
    return arg[0] == '/' && arg.find('/', 1) == std::string::npos &&
           NameSwitch(arg.substr(1)) != Switch::Unknown;
}

CommandLineInfo ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLineInfo info;
    bool switchesEnded = false;
    for (const std::string& arg : args) {
        if (!switchesEnded && arg == "--") {
            switchesEnded = true;
        } else if (!switchesEnded && arg == "--help") {
            info.m_bShowHelp = true;
        } else if (!switchesEnded && arg == "--version") {
            info.m_bShowVersion = true;
        } else if (!switchesEnded && IsCommandLineSwitch(arg)) {
            ApplySwitch(NameSwitch(arg.substr(1)), info);
        } else {
            if (info.m_strFileName.empty())
                info.m_strFileName = arg;
            info.m_fileNames.push_back(arg);
        }
    }
    if (info.m_nShellCommand == CommandLineInfo::FileNew && !info.m_strFileName.empty())
        info.m_nShellCommand = CommandLineInfo::FileOpen;
    return info;
}

std::string CommandLineHelpText(const std::string& programName)
{
    return "Usage: " + programName +
           " [FILE]...\n"
           "Plays Flash Video (.flv) files, several one after the other. When the player\n"
           "already runs, the files open in its window.\n"
           "\n"
           "  -register, -regserver      make this the default player of .flv files\n"
           "  -unregister, -unregserver  remove the .flv association\n"
           "  --help                     show this help and exit\n"
           "  --version                  show the version and exit\n"
           "  --                         treat every later argument as a file\n";
}
