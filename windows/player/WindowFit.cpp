#include "windows/player/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace {

// Shifts [start, start + length) into [low, high); the low end wins when
// the span is longer than the room.
int IntoRange(int start, int length, int low, int high)
{
    start = std::min(start, high - length);
    return std::max(start, low);
}

} // namespace

QRect FitZoomRect(QSize requested, QSize chrome, QSize minimum, QPoint centre, QRect available)
{
    int width = requested.width();
    int height = requested.height();
    const int pictureWidth = width - chrome.width();
    const int pictureHeight = height - chrome.height();
    const int roomWidth = available.width() - chrome.width();
    const int roomHeight = available.height() - chrome.height();
    if ((width > available.width() || height > available.height()) && pictureWidth > 0 &&
        pictureHeight > 0 && roomWidth > 0 && roomHeight > 0) {
        const double scale =
            std::min(double(roomWidth) / pictureWidth, double(roomHeight) / pictureHeight);
        // Never past the room, whatever the rounding.
        width = std::min(int(std::floor(pictureWidth * scale)), roomWidth) + chrome.width();
        height = std::min(int(std::floor(pictureHeight * scale)), roomHeight) + chrome.height();
    }
    width = std::max(width, minimum.width());
    height = std::max(height, minimum.height());
    // Around the centre, truncating as the windowed zoom always has.
    int left = centre.x() - width / 2;
    int top = centre.y() - height / 2;
    left = IntoRange(left, width, available.left(), available.left() + available.width());
    top = IntoRange(top, height, available.top(), available.top() + available.height());
    return QRect(left, top, width, height);
}
