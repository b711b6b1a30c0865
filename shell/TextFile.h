// File operations of the association: whole-file reads, and writes that a
// reader never sees half done.
#pragma once

#include <optional>
#include <string>

namespace shell {

// The largest file read: far above any real list or glob table.
inline constexpr long kMaxTextFileSize = 16L * 1024 * 1024;

// The bytes of a regular file; empty when it can't be read (missing, a
// folder, a pipe or device, larger than kMaxTextFileSize).
std::optional<std::string> ReadTextFile(const std::string& path);

// The file a chain of symbolic links ends at (which need not exist yet); the
// path itself when it is no link.
std::string FollowLinks(const std::string& path);

// Creates the folder and its missing parents, 0700 as the XDG base
// directories ask for. Like ReplaceFile and RemoveFile, a failure leaves its
// reason in errno.
bool MakeDirectories(const std::string& path);

// Writes `contents` to a new file beside the target and renames it over the
// target, so the old or the new text is there at every moment. A link is
// followed: its target is replaced and the link stays. A file that already
// holds `contents` is left untouched. The mode of a replaced file is kept,
// a new file gets 0644 (less the umask).
bool ReplaceFile(const std::string& path, const std::string& contents);

// Removes the file; true when it is gone (also when it never existed).
bool RemoveFile(const std::string& path);

} // namespace shell
