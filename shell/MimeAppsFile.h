// A mimeapps.list file edited in place through MimeAppsList.
#pragma once

#include "MimeAppsList.h"

#include <functional>
#include <string>

namespace shell {

// Reads the list, applies `edit` and replaces the file when the text changed
// (setting `*changed`). A missing list is started empty when `create` is set
// and left missing otherwise. False when the list is there but can't be read,
// so that its lines are never lost, or when it can't be replaced.
bool EditMimeAppsFile(const std::string& path, bool create,
                      const std::function<void(MimeAppsList&)>& edit, bool* changed = nullptr);

} // namespace shell
