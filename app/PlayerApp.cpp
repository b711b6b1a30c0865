#include "app/PlayerApp.h"

#include "app/CommandLine.h"
#include "app/FlashPlayerCheck.h"
#include "app/InstanceService.h"
#include "app/SingleInstance.h"
#include "host/AppMessage.h"
#include "host/ResString.h"
#include "res/ResourceIds.h"
#include "shell/FlvAssociation.h"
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

void RunPlayer(const std::string& filePath)
{
    PlayerDialog dialog(nullptr);
    dialog.m_filePath = filePath;

    InstanceService service(dialog, [&dialog](quintptr dwData, const std::string& data) {
        dialog.OnCopyData(dwData, data);
    });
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
    if (cmdInfo.m_nShellCommand == CommandLineInfo::AppRegister) {
        RegisterDefaultPlayer();
        return false;
    }
    if (cmdInfo.m_nShellCommand == CommandLineInfo::AppUnregister) {
        UnregisterFlvAssociation();
        return false;
    }

    if (!IsFlashPlayerUsable()) {
        RefuseToRun();
        return false;
    }

    std::string filePath;
    if (cmdInfo.m_nShellCommand == CommandLineInfo::FileOpen)
        filePath = cmdInfo.m_strFileName;

    if (HandOffToRunningInstance(filePath))
        return false;

    RunPlayer(filePath);
    return false;
}
