#include "TextPainter.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

namespace flv::media {

namespace {

FT_Library Library(void* p)
{
    return static_cast<FT_Library>(p);
}
FT_Face Face(void* p)
{
    return static_cast<FT_Face>(p);
}

// The next code point of UTF-8 text at i; U+FFFD for a byte that does not
// start a well-formed sequence (which is then passed alone).
char32_t NextCodePoint(const std::string& text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return extra == 0 ? b : 0xFFFD;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return c;
}

std::string FindSansFont()
{
    std::string file;
    if (!FcInit())
        return file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern)
        return file;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

} // namespace

TextPainter::TextPainter()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    m_library = library;
    const std::string font = FindSansFont();
    FT_Face face = nullptr;
    if (!font.empty() && FT_New_Face(library, font.c_str(), 0, &face) == 0)
        m_face = face;
    SetPixelSize(m_pixels);
}

TextPainter::~TextPainter()
{
    if (m_face)
        FT_Done_Face(Face(m_face));
    if (m_library)
        FT_Done_FreeType(Library(m_library));
}

void TextPainter::SetPixelSize(int pixels)
{
    m_pixels = pixels;
    if (m_face)
        FT_Set_Pixel_Sizes(Face(m_face), 0, static_cast<FT_UInt>(pixels));
}

template <class Glyph> int TextPainter::Walk(const std::string& text, Glyph glyph)
{
    if (!m_face)
        return 0;
    FT_Face face = Face(m_face);
    int pen = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        if (c < 0x20)
            c = 0xFFFD; // a control character in a name shows as one mark
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
            continue;
        glyph(pen, face->glyph);
        pen += static_cast<int>(face->glyph->advance.x >> 6);
    }
    return pen;
}

int TextPainter::Width(const std::string& text)
{
    return Walk(text, [](int, FT_GlyphSlot) {});
}

void TextPainter::Draw(Picture& picture, int x, int y, const std::string& text, Rgb colour)
{
    Walk(text, [&](int pen, FT_GlyphSlot g) {
        const FT_Bitmap& bitmap = g->bitmap;
        const int left = x + pen + g->bitmap_left, top = y - g->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col)
                picture.Blend(left + static_cast<int>(col), top + static_cast<int>(row), colour,
                              bitmap.buffer[row * bitmap.pitch + col]);
    });
}

std::string TextPainter::Fit(const std::string& text, int width)
{
    if (Width(text) <= width)
        return text;
    const std::string ellipsis = "\xE2\x80\xA6";
    std::string cut = text;
    while (!cut.empty() && Width(cut + ellipsis) > width) {
        // A whole code point at a time, so the text stays UTF-8.
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80)
            cut.pop_back();
        if (!cut.empty())
            cut.pop_back();
    }
    return cut + ellipsis;
}

} // namespace flv::media
