#include "app/FlashPlayerCheck.h"

#include "platform/flash/ControlLoader.h"

#include <cstdint>
#include <exception>

namespace {

constexpr std::uint32_t kMinimumMajorVersion = 8;

} // namespace

bool IsFlashPlayerUsable()
{
    std::unique_ptr<flash::Control> control = flash::CreateControl(nullptr);
    if (!control)
        return false;
    std::uint32_t version = 0;
    try {
        version = static_cast<std::uint32_t>(control->FlashVersion());
    } catch (const std::exception&) {
        version = 0;
    }
    return (version >> 16) >= kMinimumMajorVersion;
}
