#include "FrameImage.h"

#include <cstdlib>
#include <cstring>

namespace flash {

QImage NewFrameImage(QSize size)
{
    if (size.isEmpty())
        return {};
    constexpr qsizetype kAlign = 64;
    const qsizetype stride = (qsizetype(size.width()) * 4 + kAlign - 1) / kAlign * kAlign;
    const qsizetype bytes = stride * size.height();
    void* data = std::aligned_alloc(kAlign, static_cast<std::size_t>(bytes));
    if (!data)
        return {};
    std::memset(data, 0, static_cast<std::size_t>(bytes));
    return QImage(
        static_cast<uchar*>(data), size.width(), size.height(), stride, QImage::Format_RGB32,
        [](void* p) { std::free(p); }, data);
}

} // namespace flash
