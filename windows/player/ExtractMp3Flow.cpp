#include "windows/player/ExtractMp3Flow.h"

#include "flv/facts/FlvInfo.h"
#include "flv/io/FlvPaths.h"
#include "flv/jobs/FlvAudioExtractor.h"
#include "host/AppMessage.h"
#include "host/EnsureDirectory.h"
#include "host/ResString.h"
#include "res/ResourceIds.h"
#include "windows/player/FileFilter.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

std::string EncodePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString DecodePath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The Save dialog; empty when the user cancels.
std::string AskOutputPath(QWidget* owner, const std::string& defaultName)
{
    const std::string extension = LoadResString(res::kStrMp3Extension);
    QFileDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("ExtractMp3SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(
        QString::fromStdString(ConvertFilterToQt(LoadResString(res::kStrMp3Filter)))
            .split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(QString::fromStdString(extension));
    const QFileInfo proposed(DecodePath(defaultName));
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return EncodePath(dialog.selectedFiles().constFirst());
}

} // namespace

void RunExtractMp3Flow(QWidget* owner, const std::string& filePath, const FlvInfo& info)
{
    const std::string defaultName =
        ReplaceExtension(filePath, LoadResString(res::kStrMp3Extension));
    const std::string outputPath = AskOutputPath(owner, defaultName);
    if (outputPath.empty())
        return;
    if (!EnsureDirectory(owner, DirectoryOf(outputPath)))
        return;

    // The copy runs on the UI thread; a long file shows the busy pointer meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const flv::ExtractResult result = flv::ExtractAudioFile(info.path, outputPath);
    QGuiApplication::restoreOverrideCursor();

    if (result.ok())
        ShowAppMessage(
            owner, QMessageBox::Information,
            FormatString(LoadResString(res::kMsgExtractSucceeded).c_str(), filePath.c_str()));
    else
        // Why, in the command-line tool's words.
        ShowAppMessage(
            owner, QMessageBox::Warning,
            FormatString(LoadResString(res::kMsgExtractFailed).c_str(), filePath.c_str()) + "\r\n" +
                flv::ReasonText(result) + ".");
}
