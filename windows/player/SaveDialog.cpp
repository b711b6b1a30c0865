#include "windows/player/SaveDialog.h"

#include "host/PathText.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

std::string TypeLabel(const std::string& extension)
{
    std::string last = extension.substr(extension.rfind('.') + 1);
    for (char& c : last)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return last + " Files";
}

std::string AskSavePath(QWidget* owner, const char* objectName, const std::string& defaultPath,
                        const std::vector<SaveType>& types)
{
    QFileDialog dialog(owner);
    dialog.setObjectName(QString::fromLatin1(objectName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // In the style of the other Save dialogs: "MP3 Files(*.mp3)".
    QStringList filters;
    for (const SaveType& type : types)
        filters << QString::fromStdString(type.label + "(*." + type.extension + ")");
    dialog.setNameFilters(filters);
    if (!types.empty())
        dialog.setDefaultSuffix(QString::fromStdString(types.front().extension));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &types, filters](const QString& filter) {
                         const qsizetype at = filters.indexOf(filter);
                         if (at >= 0)
                             dialog.setDefaultSuffix(QString::fromStdString(
                                 types[static_cast<std::size_t>(at)].extension));
                     });
    const QFileInfo proposed(PathText(defaultPath));
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return PathBytes(dialog.selectedFiles().constFirst());
}
