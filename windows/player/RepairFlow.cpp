#include "windows/player/RepairFlow.h"

#include "flv/check/FlvRepair.h"
#include "flv/io/FlvPaths.h"
#include "host/AppMessage.h"
#include "host/EnsureDirectory.h"
#include "host/ResString.h"
#include "res/ResourceIds.h"
#include "windows/player/SaveDialog.h"

#include <QCursor>
#include <QGuiApplication>

#include <cstring>

namespace {

std::string FailureText(const flv::RepairResult& r)
{
    const std::string detail =
        r.errorNumber ? std::string(" (") + std::strerror(r.errorNumber) + ")" : "";
    switch (r.status) {
    case flv::RepairStatus::CannotOpenInput:
        return r.scan.accepted() ? "the file cannot be opened" + detail : flv::ReasonText(r.scan);
    case flv::RepairStatus::NotFlv:
        return flv::ReasonText(r.scan);
    case flv::RepairStatus::SameFile:
        return "the copy cannot replace the file it is made from";
    case flv::RepairStatus::CannotCreateOutput:
        return "the copy cannot be created" + detail;
    case flv::RepairStatus::ReadFailed:
        return "the file could not be read" + detail;
    case flv::RepairStatus::WriteFailed:
        return "the copy could not be written" + detail;
    case flv::RepairStatus::InputChanged:
        return "the file changed while it was read";
    case flv::RepairStatus::Ok:
        break;
    }
    return {};
}

} // namespace

void RunRepairFlow(QWidget* owner, const std::string& filePath)
{
    const std::string defaultPath =
        ReplaceExtension(filePath, LoadResString(res::kStrRepairExtension));
    const std::string outputPath =
        AskSavePath(owner, "RepairSaveDialog", defaultPath, {{"FLV Files", "flv"}});
    if (outputPath.empty())
        return;
    if (!EnsureDirectory(owner, DirectoryOf(outputPath)))
        return;

    // Two passes at disk speed, on the UI thread like the MP3 copy.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const flv::RepairResult result = flv::RepairFile(filePath, outputPath);
    QGuiApplication::restoreOverrideCursor();

    if (!result.ok()) {
        ShowAppMessage(owner, QMessageBox::Warning,
                       FormatString(LoadResString(res::kMsgRepairFailed).c_str(), filePath.c_str(),
                                    FailureText(result).c_str()));
        return;
    }
    std::string mends;
    for (const std::string& mend : result.mends)
        mends += (mends.empty() ? "" : "\r\n") + mend;
    if (mends.empty())
        mends = "nothing: the file was sound.";
    ShowAppMessage(owner, QMessageBox::Information,
                   FormatString(LoadResString(res::kMsgRepairSucceeded).c_str(), filePath.c_str(),
                                outputPath.c_str(), mends.c_str()));
}
