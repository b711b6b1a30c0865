// Feeds arbitrary bytes to the readers of the user's and the system's files
// that the association edits or consults: mimeapps.list, globs2 and Exec
// values. Besides not crashing, an untouched list must come back byte for
// byte, edits must be idempotent, and every quotable argument must read back.
#include "ExecLine.h"
#include "MimeAppsList.h"
#include "MimeGlobs.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view kUs = "TavrinZAZUzeraz.desktop";
constexpr std::string_view kFlv = "video/x-flv";

void Register(shell::MimeAppsList& list)
{
    list.SetOnly(shell::MimeAppsList::kDefaults, kFlv, kUs);
    list.Prepend(shell::MimeAppsList::kAdded, kFlv, kUs);
    list.Remove(shell::MimeAppsList::kRemoved, kUs, kFlv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    shell::MimeAppsList list(bytes);
    if (list.Text() != bytes)
        __builtin_trap();
    Register(list);
    const std::string once = list.Text();
    shell::MimeAppsList again(once);
    Register(again);
    if (again.Text() != once || again.First(shell::MimeAppsList::kDefaults, kFlv) != kUs)
        __builtin_trap();
    again.Remove(shell::MimeAppsList::kDefaults, kUs);
    if (!again.First(shell::MimeAppsList::kDefaults, kFlv).empty())
        __builtin_trap();

    (void)shell::ReadGlobLines(bytes, "*.flv");
    (void)shell::ParseExecValue(bytes);

    if (const auto exec = shell::BuildExecValue(bytes, "%f")) {
        const auto args = shell::ParseExecValue(*exec);
        if (!args || args->size() != 2 || (*args)[0] != bytes || (*args)[1] != "%f")
            __builtin_trap();
    }
    return 0;
}
