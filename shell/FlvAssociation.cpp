#include "FlvAssociation.h"

#include "DesktopEntry.h"
#include "ExecLine.h"
#include "HelperProgram.h"
#include "IconInstall.h"
#include "MimeAppsList.h"
#include "MimeGlobs.h"
#include "MimePackage.h"
#include "ProgramPath.h"
#include "TextFile.h"
#include "XdgDirs.h"

#include <unistd.h>

namespace {

constexpr const char* kDesktopId = "TavrinZAZUzeraz.desktop";
constexpr const char* kIconName = "TavrinZAZUzeraz";
constexpr const char* kMimePackageFile = "TavrinZAZUzeraz-flv.xml";
constexpr const char* kFlvType = "video/x-flv";
constexpr const char* kFlvGlob = "*.flv";
// The database tools can take a few seconds on a cold disk.
constexpr int kToolTimeoutMs = 30000;

void RunToolOn(const char* tool, const std::string& folder)
{
    const std::string program = shell::FindProgram(tool);
    if (!program.empty())
        shell::RunHelperProgram(program, {folder}, kToolTimeoutMs);
}

bool Exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// The type that the shared MIME database gives *.flv; when it knows none, our
// own definition is installed and the user's database rebuilt. Empty when
// that definition can't be written.
std::string FlvMimeType(const shell::XdgDirs& dirs, bool flashVideoClass)
{
    std::vector<std::string> dataDirs{dirs.dataHome};
    dataDirs.insert(dataDirs.end(), dirs.dataDirs.begin(), dirs.dataDirs.end());
    if (std::string known = shell::LookUpGlobType(dataDirs, kFlvGlob); !known.empty())
        return known;

    const shell::MimePackage package{kFlvType, flashVideoClass ? "Flash Video" : "FLV file",
                                     kFlvGlob, "FLV"};
    const std::string mimeRoot = dirs.dataHome + "/mime";
    if (!shell::ReplaceFile(mimeRoot + "/packages/" + kMimePackageFile, package.ToXml()))
        return {};
    RunToolOn("update-mime-database", mimeRoot);
    return kFlvType;
}

} // namespace

bool RegisterFlvAssociation(bool flashVideoClass, const AssociationOptions& options)
{
    // The program first: a path that the entry can't hold must not leave
    // anything half registered behind.
    const std::string program =
        options.programPath.empty() ? shell::RunningProgramPath() : options.programPath;
    if (!program.starts_with('/'))
        return false;
    const auto exec = shell::BuildExecValue(program, "%f");
    if (!exec)
        return false;

    const shell::XdgDirs dirs = shell::XdgDirs::FromEnvironment();
    const std::string mimeType = FlvMimeType(dirs, flashVideoClass);
    if (mimeType.empty())
        return false;

    // The icon is a nicety: the association works without it.
    shell::InstallIcons(options.iconSource, dirs.dataHome, kIconName);

    shell::DesktopEntry entry;
    entry.name = "Tavrin ZAZ Uzeraz";
    entry.exec = *exec;
    entry.icon = kIconName;
    entry.mimeTypes = {mimeType};
    entry.categories = {"AudioVideo", "Video", "Player"};
    const std::string applications = dirs.dataHome + "/applications";
    if (!shell::ReplaceFile(applications + "/" + kDesktopId, entry.ToText()))
        return false;

    const std::string listPath = dirs.configHome + "/mimeapps.list";
    const auto oldList = shell::ReadTextFile(listPath);
    // A list that is there but can't be read is not replaced by one that
    // would lose its lines.
    if (!oldList && Exists(listPath))
        return false;
    shell::MimeAppsList list(oldList.value_or(std::string()));
    list.SetOnly(shell::MimeAppsList::kDefaults, mimeType, kDesktopId);
    list.Prepend(shell::MimeAppsList::kAdded, mimeType, kDesktopId);
    // An earlier "remove this association" of the user's would hide the default.
    list.Remove(shell::MimeAppsList::kRemoved, kDesktopId, mimeType);
    if (!shell::ReplaceFile(listPath, list.Text()))
        return false;

    RunToolOn("update-desktop-database", applications);
    return true;
}

void RegisterDefaultPlayer(const AssociationOptions& options)
{
    if (!RegisterFlvAssociation(true, options))
        RegisterFlvAssociation(false, options);
}

void SetAsDefaultPlayer(const AssociationOptions& options)
{
    RegisterDefaultPlayer(options);
}

void UnregisterFlvAssociation()
{
    const shell::XdgDirs dirs = shell::XdgDirs::FromEnvironment();
    const std::string applications = dirs.dataHome + "/applications";
    const std::string entryPath = applications + "/" + kDesktopId;
    bool changed = false;
    if (Exists(entryPath))
        changed = shell::RemoveFile(entryPath);

    const std::string listPath = dirs.configHome + "/mimeapps.list";
    if (const auto text = shell::ReadTextFile(listPath)) {
        shell::MimeAppsList list(*text);
        // Only while the default still names us; another program's stays.
        list.Remove(shell::MimeAppsList::kDefaults, kDesktopId);
        list.Remove(shell::MimeAppsList::kAdded, kDesktopId);
        if (list.Text() != *text && shell::ReplaceFile(listPath, list.Text()))
            changed = true;
    }

    if (changed && Exists(applications))
        RunToolOn("update-desktop-database", applications);
}
