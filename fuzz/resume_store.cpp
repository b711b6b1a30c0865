// Feeds arbitrary bytes to the reader of the kept positions, a file in the
// user's profile. Besides not crashing: no more entries than the limit, and
// what is read is written back in a form that reads back the same.
#include "windows/player/ResumeStore.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ResumeStore store = ResumeStore::Parse(bytes);
    if (store.size() > ResumeStore::kMaxEntries)
        __builtin_trap();
    const std::string text = store.Serialize();
    const ResumeStore again = ResumeStore::Parse(text);
    if (again.size() != store.size() || again.Serialize() != text)
        __builtin_trap();
    return 0;
}
