#include "host/EnsureDirectory.h"
#include "host/PathText.h"

#include "flv/io/FlvPaths.h"
#include "host/AppMessage.h"
#include "host/ResString.h"
#include "res/ResourceIds.h"

#include <QFileInfo>

namespace {

bool DirectoryExists(const std::string& directory)
{
    return QFileInfo(PathText(directory)).isDir();
}

} // namespace

int EnsureDirectory(QWidget* owner, const std::string& directory)
{
    if (!flv::IsValidDirectoryPath(directory)) {
        ShowAppMessage(
            owner, QMessageBox::Critical,
            FormatString(LoadResString(res::kMsgDirectoryInvalid).c_str(), directory.c_str()));
        return 0;
    }
    if (DirectoryExists(directory))
        return 1;
    const auto answer = ShowAppMessage(
        owner, QMessageBox::Question,
        FormatString(LoadResString(res::kMsgDirectoryMissing).c_str(), directory.c_str()),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return 0;
    if (flv::CreateDirectoryPath(directory))
        return 1;
    ShowAppMessage(
        owner, QMessageBox::Critical,
        FormatString(LoadResString(res::kMsgDirectoryCreateFailed).c_str(), directory.c_str()));
    return 0;
}
