// A picture in 8-bit RGB, rows top to bottom without padding: what the
// thumbnail, the contact sheet and the plot draw into and write as PNG.
#pragma once

#include <cstdint>
#include <vector>

namespace flv::media {

struct Rgb
{
    std::uint8_t r = 0, g = 0, b = 0;
};

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // width * height * 3

    Picture() = default;
    Picture(int w, int h, Rgb fill = {});
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* Row(int y) { return rgb.data() + static_cast<std::size_t>(y) * width * 3; }
    const std::uint8_t* Row(int y) const
    {
        return rgb.data() + static_cast<std::size_t>(y) * width * 3;
    }
    // A filled rectangle, clipped to the picture.
    void Fill(int x, int y, int w, int h, Rgb colour);
    // Another picture put with its top-left corner at (x, y), clipped.
    void Put(const Picture& other, int x, int y);
    // colour laid over the pixel at (x, y) with coverage 0-255; clipped.
    void Blend(int x, int y, Rgb colour, unsigned coverage);
};

// Whether a picture is nearly one colour (a black or white frame, a fade):
// not what a person recognises a file by.
bool NearlyOneColour(const Picture& picture);

// The size that fits a picture of width x height (with its sample aspect
// num:den) into box x box, never larger than the picture shown at its own
// size.
void FitInto(int width, int height, int aspectNum, int aspectDen, int box, int& outWidth,
             int& outHeight);

} // namespace flv::media
