// Feeds arbitrary bytes to the AMF0 reader as a script tag body and as a
// sequence of values; it must never crash, read out of bounds or loop.
#include "Amf0.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)flash::ReadScriptData(bytes);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t before = pos;
        if (!flash::ReadAmf0Value(bytes, pos))
            break;
        if (pos <= before)
            __builtin_trap(); // a value that reads no bytes would loop forever
    }
    return 0;
}
