#include "app/PlayerApp.h"

#include "app/CloseOnSignal.h"
#include "app/CommandLine.h"
#include "app/FlashPlayerCheck.h"
#include "app/InstanceService.h"
#include "app/SingleInstance.h"
#include "host/AppMessage.h"
#include "host/MovieFiles.h"
#include "host/ResString.h"
#include "res/ResourceIds.h"
#include "shell/FlvAssociation.h"
#include "windows/player/PlayerDesktop.h"
#include "windows/player/PlayerDialog.h"
#include "windows/player/PlayerProfile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include <cstdio>

namespace {

void RefuseToRun()
{
    if (ShowAppMessage(nullptr, QMessageBox::Warning, LoadResString(res::kMsgRuntimeTooOld),
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        QDesktopServices::openUrl(QUrl(QString::fromUtf8(LoadResString(res::kStrRuntimeAddress))));
}

// One line on standard error, after the program's name.
void PrintNotice(const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", QCoreApplication::applicationName().toLocal8Bit().constData(),
                 text.c_str());
}

void RunPlayer(const std::string& filePath, const std::vector<std::string>& files)
{
    // What killed instances left behind; the live ones keep theirs locked.
    host::RemoveStaleMovieFiles();

    PlayerDialog dialog(nullptr);
    dialog.SetFilePath(filePath);
    if (!filePath.empty())
        dialog.SetPlaylist(files);
    // A log-out or Ctrl+C ends the run as the close command does.
    CloseOnSignal closeOnSignal(dialog);

    InstanceService service(dialog, [&dialog](quintptr dwData, const std::string& data) {
        dialog.OnCopyData(dwData, data);
    });
    if (!service.offReason().empty())
        PrintNotice(service.offReason());
    // The media keys, the shell's player controls, and the screen kept on.
    PlayerDesktop desktop(dialog);
    dialog.exec();
    // The window is gone: a start from now on is the new instance at once,
    // while this process still lets go of its movie and engine.
    service.Stop();
}

} // namespace

PlayerApp::PlayerApp(std::vector<std::string> args) : m_args(std::move(args)) {}

PlayerApp::~PlayerApp() = default;

bool PlayerApp::MayShowWindows(const std::vector<std::string>& args)
{
    const CommandLineInfo cmdInfo = ParseCommandLine(args);
    return !cmdInfo.m_bShowHelp && !cmdInfo.m_bShowVersion &&
           cmdInfo.m_nShellCommand != CommandLineInfo::AppRegister &&
           cmdInfo.m_nShellCommand != CommandLineInfo::AppUnregister;
}

bool PlayerApp::InitInstance()
{
    // Where the profile lives; the player opens it by these names.
    QCoreApplication::setOrganizationName(QString::fromUtf8(kProfileOrganization));

    const CommandLineInfo cmdInfo = ParseCommandLine(m_args);
    if (cmdInfo.m_bShowHelp) {
        std::fputs(CommandLineHelpText(QCoreApplication::applicationName().toStdString()).c_str(),
                   stdout);
        return false;
    }
    if (cmdInfo.m_bShowVersion) {
        std::printf("%s %s\n", kProfileApplication, UZERAZ_VERSION);
        return false;
    }
    if (cmdInfo.m_nShellCommand == CommandLineInfo::AppRegister ||
        cmdInfo.m_nShellCommand == CommandLineInfo::AppUnregister) {
        std::string failure;
        const bool done = cmdInfo.m_nShellCommand == CommandLineInfo::AppRegister
                              ? RegisterDefaultPlayer({}, &failure)
                              : UnregisterFlvAssociation(&failure);
        if (!done) {
            PrintNotice(failure);
            m_exitCode = 1;
        }
        return false;
    }

    if (!IsFlashPlayerUsable()) {
        RefuseToRun();
        return false;
    }

    std::string filePath;
    std::vector<std::string> files;
    if (cmdInfo.m_nShellCommand == CommandLineInfo::FileOpen) {
        filePath = cmdInfo.m_strFileName;
        files = cmdInfo.m_fileNames;
    }

    std::string singleInstanceOff;
    std::size_t leftOut = 0;
    const bool handedOff =
        HandOffToRunningInstance(files, kRunningInstanceWait, &singleInstanceOff, &leftOut);
    if (leftOut > 0)
        PrintNotice(std::to_string(leftOut) +
                    " files left out: one hand-off carries at most 1 MiB of file names");
    if (handedOff)
        return false;
    if (!singleInstanceOff.empty())
        PrintNotice(singleInstanceOff);

    RunPlayer(filePath, cmdInfo.m_fileNames);
    return false;
}
