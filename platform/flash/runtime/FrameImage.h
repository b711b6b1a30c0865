// Images that libmpv's software renderer writes into: the pointer and every
// line start on a 64-byte boundary, which its fast paths need.
#pragma once

#include <QImage>
#include <QSize>

namespace flash {

// A premultiplied ARGB32 image (B G R A bytes on little-endian machines) of
// the given size with 64-byte aligned lines; null when size is empty.
QImage NewFrameImage(QSize size);

} // namespace flash
