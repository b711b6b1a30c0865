// Feeds arbitrary text to the ExternalInterface XML parser. Whatever it
// accepts must write back to text that parses to the same thing.
#include "ExternalInterfaceXml.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// NaN never equals itself, so compare values by their written form.
bool SameText(const flash::Value& a, const flash::Value& b)
{
    return flash::SerializeValue(a) == flash::SerializeValue(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto invoke = flash::ParseInvoke(text)) {
        const auto again = flash::ParseInvoke(flash::SerializeInvoke(*invoke));
        if (!again || again->name != invoke->name ||
            again->arguments.size() != invoke->arguments.size())
            __builtin_trap();
        for (std::size_t i = 0; i < invoke->arguments.size(); ++i)
            if (!SameText(again->arguments[i], invoke->arguments[i]))
                __builtin_trap();
    }
    if (auto value = flash::ParseValue(text)) {
        const auto again = flash::ParseValue(flash::SerializeValue(*value));
        if (!again || !SameText(*again, *value))
            __builtin_trap();
    }
    return 0;
}
