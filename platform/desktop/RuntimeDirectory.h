// Where this user's instance lock and copy-data socket live, and where this
// process keeps its private files.
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace desktop {

// The folder every instance of this user finds: $XDG_RUNTIME_DIR when set
// and not empty; otherwise a private folder "uzeraz-<uid>" under the temp dir
// ($TMPDIR, else /tmp), created 0700 when missing. Empty when that folder
// cannot be made or is not safe to use: the instance lock and the copy-data
// socket then have no place, and single instance is off.
std::string SharedRuntimeDirectory();

// Where this process keeps its private files: SharedRuntimeDirectory(), or,
// when anyone else took that name in the shared temp dir, a fresh private
// folder of a name nobody can guess (made once a process, removed at exit
// when what it holds is gone). Empty only when even that cannot be made.
std::string RuntimeDirectory();

// The temp dir: $TMPDIR when set and not empty, else /tmp.
std::string TempDirectory();

// Whether the entry lstat() described is a real folder (not a link) owned by
// uid and open to nobody else: a shared temp dir lets anyone create our
// folder's name first, so any other shape is refused.
bool IsPrivateDirectory(const struct stat& st, uid_t uid);

// Makes the folder dir (0700) unless something stands at the name; 0 when
// the name is then uid's private folder, else why not (EACCES: something
// else stands there).
int MakePrivateDirectory(const std::string& dir, uid_t uid);

// The private folder's name under tempDir for uid.
std::string PrivateTempDirectoryName(const std::string& tempDir, uid_t uid);

// The private folder under tempDir for uid, created when missing; empty when
// it exists in any unsafe shape.
std::string PrivateTempDirectory(const std::string& tempDir, uid_t uid);

// A new private folder under tempDir whose name ends in random characters
// (mkdtemp), "uzeraz-<uid>-XXXXXX"; empty when it cannot be made.
std::string FreshPrivateDirectory(const std::string& tempDir, uid_t uid);

// The copy-data socket's path in SharedRuntimeDirectory(); empty with none.
std::string DefaultSocketPath();

} // namespace desktop
