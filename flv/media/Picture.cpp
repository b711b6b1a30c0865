#include "Picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace flv::media {

Picture::Picture(int w, int h, Rgb fill) : width(w), height(h)
{
    rgb.resize(static_cast<std::size_t>(w) * h * 3);
    Fill(0, 0, w, h, fill);
}

void Picture::Fill(int x, int y, int w, int h, Rgb colour)
{
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    for (int row = y0; row < y1; ++row) {
        std::uint8_t* p = Row(row) + x0 * 3;
        for (int col = x0; col < x1; ++col, p += 3) {
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
    }
}

void Picture::Put(const Picture& other, int x, int y)
{
    const int x0 = std::max(x, 0), x1 = std::min(x + other.width, width);
    if (x1 <= x0)
        return;
    for (int row = std::max(y, 0); row < std::min(y + other.height, height); ++row)
        std::memcpy(Row(row) + x0 * 3, other.Row(row - y) + (x0 - x) * 3,
                    static_cast<std::size_t>(x1 - x0) * 3);
}

void Picture::Blend(int x, int y, Rgb colour, unsigned coverage)
{
    if (x < 0 || y < 0 || x >= width || y >= height || coverage == 0)
        return;
    std::uint8_t* p = Row(y) + x * 3;
    const unsigned a = std::min(coverage, 255u), keep = 255 - a;
    p[0] = static_cast<std::uint8_t>((colour.r * a + p[0] * keep + 127) / 255);
    p[1] = static_cast<std::uint8_t>((colour.g * a + p[1] * keep + 127) / 255);
    p[2] = static_cast<std::uint8_t>((colour.b * a + p[2] * keep + 127) / 255);
}

bool NearlyOneColour(const Picture& picture)
{
    if (picture.empty())
        return true;
    // The spread of the brightness: a picture anyone can tell apart from a
    // flat one has edges and shades well beyond a few levels of noise.
    double sum = 0, squares = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        double y = 0.299 * picture.rgb[i] + 0.587 * picture.rgb[i + 1] + 0.114 * picture.rgb[i + 2];
        sum += y;
        squares += y * y;
        ++n;
    }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean)) < 8.0;
}

void FitInto(int width, int height, int aspectNum, int aspectDen, int box, int& outWidth,
             int& outHeight)
{
    double shownWidth = width;
    if (aspectNum > 0 && aspectDen > 0)
        shownWidth = width * static_cast<double>(aspectNum) / aspectDen;
    const double scale = std::min({1.0, box / shownWidth, box / static_cast<double>(height)});
    outWidth = std::max(1, static_cast<int>(std::lround(shownWidth * scale)));
    outHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
}

} // namespace flv::media
