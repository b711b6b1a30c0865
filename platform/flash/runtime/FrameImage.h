// Images that libmpv's software renderer writes into: the pointer and every
// line start on a 64-byte boundary, which its fast paths need.
#pragma once

#include <QImage>
#include <QSize>

namespace flash {

// An RGB32 image (B G R 0xff bytes on little-endian machines, which is what
// the renderer's "bgra" writes for video) of the given size with 64-byte
// aligned lines; null when size is empty. Being opaque, it is drawn by plain
// copies rather than blending.
QImage NewFrameImage(QSize size);

} // namespace flash
