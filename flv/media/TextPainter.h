// Text drawn into a Picture (the contact sheet's header and times, the
// plot's axis): the desktop's sans-serif face found by fontconfig, drawn by
// FreeType with its anti-aliasing. UTF-8 in; bytes that are not UTF-8 show
// as U+FFFD, so any file name can be written.
#pragma once

#include "Picture.h"

#include <string>

namespace flv::media {

class TextPainter
{
public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // False when no font was found: the pictures are then made without text.
    bool ok() const { return m_face != nullptr; }
    void SetPixelSize(int pixels);
    int pixelSize() const { return m_pixels; }
    // The width of text in pixels at the current size.
    int Width(const std::string& text);
    // text with its baseline at y, starting at x; clipped to the picture.
    void Draw(Picture& picture, int x, int y, const std::string& text, Rgb colour);
    // text cut with "…" to fit width pixels.
    std::string Fit(const std::string& text, int width);

private:
    template <class Glyph> int Walk(const std::string& text, Glyph glyph);

    void* m_library = nullptr; // FT_Library
    void* m_face = nullptr;    // FT_Face
    int m_pixels = 12;
};

} // namespace flv::media
