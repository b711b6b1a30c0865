#include "MimeAppsFile.h"

#include "TextFile.h"

#include <cerrno>
#include <unistd.h>

namespace shell {

bool EditMimeAppsFile(const std::string& path, bool create,
                      const std::function<void(MimeAppsList&)>& edit, bool* changed)
{
    const auto old = ReadTextFile(path);
    if (!old) {
        const int reason = errno;
        if (::access(path.c_str(), F_OK) == 0) {
            errno = reason;
            return false;
        }
        if (!create)
            return true;
    }
    MimeAppsList list(old.value_or(std::string()));
    edit(list);
    const std::string text = list.Text();
    if (old && text == *old)
        return true;
    if (!ReplaceFile(path, text))
        return false;
    if (changed)
        *changed = true;
    return true;
}

} // namespace shell
