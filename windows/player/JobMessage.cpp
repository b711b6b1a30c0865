#include "windows/player/JobMessage.h"

#include "host/AppMessage.h"
#include "host/ResString.h"

void ShowJobMessage(QWidget* owner, const flv::JobResult& result, const std::string& filePath,
                    unsigned succeededId, unsigned failedId)
{
    if (!result.ok()) {
        ShowAppMessage(owner, QMessageBox::Warning,
                       FormatString(LoadResString(failedId).c_str(), filePath.c_str(),
                                    result.message.c_str()));
        return;
    }
    std::string text = FormatString(LoadResString(succeededId).c_str(), filePath.c_str(),
                                    result.outputPath.c_str());
    for (const std::string& note : result.notes)
        text += "\r\n" + note;
    ShowAppMessage(owner, QMessageBox::Information, text);
}
