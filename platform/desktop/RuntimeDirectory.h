// Where this user's instance lock and copy-data socket live.
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace desktop {

// $XDG_RUNTIME_DIR when set and not empty; otherwise a private folder
// "uzeraz-<uid>" under the temp dir ($TMPDIR, else /tmp), created 0700 when
// missing. Empty when that folder cannot be made or is not safe to use.
std::string RuntimeDirectory();

// Whether the entry lstat() described is a real folder (not a link) owned by
// uid and open to nobody else: a shared temp dir lets anyone create our
// folder's name first, so any other shape is refused.
bool IsPrivateDirectory(const struct stat& st, uid_t uid);

// Makes the folder dir (0700) unless something stands at the name; 0 when
// the name is then uid's private folder, else why not (EACCES: something
// else stands there).
int MakePrivateDirectory(const std::string& dir, uid_t uid);

// The private folder under tempDir for uid, created when missing; empty when
// it exists in any unsafe shape.
std::string PrivateTempDirectory(const std::string& tempDir, uid_t uid);

// The copy-data socket's path in RuntimeDirectory(); empty with no folder.
std::string DefaultSocketPath();

} // namespace desktop
