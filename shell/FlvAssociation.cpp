#include "FlvAssociation.h"

#include "DesktopEntry.h"
#include "ExecLine.h"
#include "HelperProgram.h"
#include "IconInstall.h"
#include "MimeAppsFile.h"
#include "MimeAppsList.h"
#include "MimeGlobs.h"
#include "MimePackage.h"
#include "ProgramPath.h"
#include "TextFile.h"
#include "XdgDirs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// Notes why a step failed (from errno, as the failed call left it); false.
bool Fail(std::string* failure, const std::string& what, const std::string& path)
{
    if (failure)
        *failure = what + " " + path + ": " + std::strerror(errno);
    return false;
}

// The type that the shared MIME database gives *.flv; when it knows none, our
// own definition is installed and the user's database rebuilt. Empty when
// that definition can't be written.
std::string FlvMimeType(const shell::XdgDirs& dirs, bool flashVideoClass, std::string* failure)
{
    std::vector<std::string> dataDirs{dirs.dataHome};
    dataDirs.insert(dataDirs.end(), dirs.dataDirs.begin(), dirs.dataDirs.end());
    if (std::string known = shell::LookUpGlobType(dataDirs, kFlvGlob); !known.empty())
        return known;

    const shell::MimePackage package{kFlvType, flashVideoClass ? "Flash Video" : "FLV file",
                                     kFlvGlob, "FLV"};
    const std::string mimeRoot = dirs.dataHome + "/mime";
    const std::string packagePath = mimeRoot + "/packages/" + kMimePackageFile;
    if (!shell::ReplaceFile(packagePath, package.ToXml())) {
        Fail(failure, "cannot write", packagePath);
        return {};
    }
    RunToolOn("update-mime-database", mimeRoot);
    return kFlvType;
}

} // namespace

bool RegisterFlvAssociation(bool flashVideoClass, const AssociationOptions& options,
                            std::string* failure)
{
    // The program first: a path that the entry can't hold must not leave
    // anything half registered behind.
    const std::string program =
        options.programPath.empty() ? shell::RunningProgramPath() : options.programPath;
    if (!program.starts_with('/')) {
        if (failure)
            *failure = "cannot tell where this program is";
        return false;
    }
    const auto exec = shell::BuildExecValue(program, "%f");
    if (!exec) {
        if (failure)
            *failure = "a desktop entry cannot start the program at " + program;
        return false;
    }

    const shell::XdgDirs dirs = shell::XdgDirs::FromEnvironment();
    const std::string mimeType = FlvMimeType(dirs, flashVideoClass, failure);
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
    // The toolkit names the windows' class after the program: uzeraz.
    entry.startupWmClass = "uzeraz";
    const std::string applications = dirs.dataHome + "/applications";
    if (!shell::ReplaceFile(applications + "/" + kDesktopId, entry.ToText()))
        return Fail(failure, "cannot write", applications + "/" + kDesktopId);

    using shell::MimeAppsList;
    const std::string mimeApps = dirs.configHome + "/mimeapps.list";
    const bool listed = shell::EditMimeAppsFile(mimeApps, true, [&](MimeAppsList& list) {
        list.SetOnly(MimeAppsList::kDefaults, mimeType, kDesktopId);
        list.Prepend(MimeAppsList::kAdded, mimeType, kDesktopId);
        // An earlier "remove this association" of the user's would hide us.
        list.Remove(MimeAppsList::kRemoved, kDesktopId, mimeType);
    });
    if (!listed)
        return Fail(failure, "cannot edit", mimeApps);
    // A desktop's own list would override the default; it is edited only
    // where it has a say in this type.
    for (const auto& path : dirs.DesktopMimeAppsLists(std::getenv("XDG_CURRENT_DESKTOP"))) {
        const bool edited = shell::EditMimeAppsFile(path, false, [&](MimeAppsList& list) {
            if (!list.First(MimeAppsList::kDefaults, mimeType).empty())
                list.SetOnly(MimeAppsList::kDefaults, mimeType, kDesktopId);
            list.Remove(MimeAppsList::kRemoved, kDesktopId, mimeType);
        });
        if (!edited)
            return Fail(failure, "cannot edit", path);
    }

    RunToolOn("update-desktop-database", applications);
    return true;
}

bool RegisterDefaultPlayer(const AssociationOptions& options, std::string* failure)
{
    return RegisterFlvAssociation(true, options) || RegisterFlvAssociation(false, options, failure);
}

void SetAsDefaultPlayer(const AssociationOptions& options)
{
    RegisterDefaultPlayer(options);
}

bool UnregisterFlvAssociation(std::string* failure)
{
    const shell::XdgDirs dirs = shell::XdgDirs::FromEnvironment();
    const std::string applications = dirs.dataHome + "/applications";
    const std::string entryPath = applications + "/" + kDesktopId;
    bool changed = false;
    bool done = true;
    if (Exists(entryPath)) {
        changed = shell::RemoveFile(entryPath);
        if (!changed)
            done = Fail(failure, "cannot delete", entryPath);
    }

    std::vector<std::string> lists{dirs.configHome + "/mimeapps.list"};
    const auto desktopLists = dirs.DesktopMimeAppsLists(std::getenv("XDG_CURRENT_DESKTOP"));
    lists.insert(lists.end(), desktopLists.begin(), desktopLists.end());
    for (const auto& path : lists) {
        // Only while the default still names us; another program's stays.
        const bool edited = shell::EditMimeAppsFile(
            path, false,
            [](shell::MimeAppsList& list) {
                list.Remove(shell::MimeAppsList::kDefaults, kDesktopId);
                list.Remove(shell::MimeAppsList::kAdded, kDesktopId);
            },
            &changed);
        if (!edited && done)
            done = Fail(failure, "cannot edit", path);
    }

    if (changed && Exists(applications))
        RunToolOn("update-desktop-database", applications);
    return done;
}
