// The program's version information, looked up by the same sub-block paths as
// a version resource: "\" (the fixed part), "\VarFileInfo\Translation" and
// "\StringFileInfo\<language and code page>\<name>".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace res {

class VersionBlock
{
public:
    // One string table entry: name and text.
    using StringEntry = std::pair<std::string, std::string>;

    // A block with one translation (language in the low 16 bits, code page in
    // the high 16 bits) and its string table; version is the fixed four-part
    // product version.
    VersionBlock(std::uint32_t translation, std::vector<StringEntry> strings,
                 const std::uint16_t (&version)[4] = kNoVersion);

    // The value's raw bytes, or nothing when the path names no value. Paths
    // compare without regard to case, as the platform's lookup does.
    std::optional<std::string_view> Query(std::string_view subBlock) const;

private:
    static constexpr std::uint16_t kNoVersion[4] = {0, 0, 0, 0};
    std::vector<StringEntry> m_values; // full sub-block path -> bytes
};

// The block compiled into this program.
const VersionBlock& ProgramVersionBlock();

// 0x04E40409: U.S. English with the Western European code page.
inline constexpr std::uint32_t kProgramTranslation = 0x04E40409;

} // namespace res
