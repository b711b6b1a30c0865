#include "res/VersionBlock.h"

#include "res/VersionData.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace res {
namespace {

void AppendLe32(std::string& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

VersionBlock::VersionBlock(std::uint32_t translation, std::vector<StringEntry> strings,
                           const std::uint16_t (&version)[4])
{
    // The fixed part as the platform lays it out: signature, structure
    // version, then the product version's high and low halves.
    std::string fixed;
    AppendLe32(fixed, 0xFEEF04BD);
    AppendLe32(fixed, 0x00010000);
    AppendLe32(fixed, (std::uint32_t{version[0]} << 16) | version[1]);
    AppendLe32(fixed, (std::uint32_t{version[2]} << 16) | version[3]);
    m_values.emplace_back("\\", fixed);

    std::string translationBytes;
    AppendLe32(translationBytes, translation);
    m_values.emplace_back("\\VarFileInfo\\Translation", translationBytes);

    // The string table is keyed by language then code page, the reverse of
    // the translation entry's order.
    char key[9];
    std::snprintf(key, sizeof key, "%08x", (translation << 16) | (translation >> 16));
    for (auto& [name, text] : strings)
        m_values.emplace_back(std::string("\\StringFileInfo\\") + key + "\\" + name,
                              std::move(text));
}

std::optional<std::string_view> VersionBlock::Query(std::string_view subBlock) const
{
    for (const auto& [path, bytes] : m_values)
        if (SameIgnoringCase(path, subBlock))
            return std::string_view(bytes);
    return std::nullopt;
}

const VersionBlock& ProgramVersionBlock()
{
    static const std::uint16_t version[4] = {UZERAZ_VERSION_MAJOR, UZERAZ_VERSION_MINOR,
                                             UZERAZ_VERSION_PATCH, UZERAZ_VERSION_TWEAK};
    static const VersionBlock block(kProgramTranslation,
                                    {
                                        {"CompanyName", "Tavrin Digital"},
                                        {"FileDescription", "Tavrin ZAZ Uzeraz"},
                                        {"FileVersion", UZERAZ_PRODUCT_VERSION_TEXT},
                                        {"InternalName", "Tavrin ZAZ Uzeraz"},
                                        {"LegalCopyright", "Copyright (C) Tavrin Digital"},
                                        {"ProductName", "Tavrin ZAZ Uzeraz"},
                                        {"ProductVersion", UZERAZ_PRODUCT_VERSION_TEXT},
                                        {"PrivateBuild", UZERAZ_PRIVATE_BUILD_TEXT},
                                    },
                                    version);
    return block;
}

} // namespace res
