#include "VideoItem.h"

#include "FrameImage.h"
#include "MpvPlayer.h"
#include "NetStream.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <qsgtexture_platform.h>

#include <cmath>

namespace flash {

VideoItem::VideoItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void VideoItem::setStream(NetStream* stream)
{
    if (stream == m_stream)
        return;
    if (m_stream) {
        disconnect(m_stream, nullptr, this, nullptr);
        disconnect(m_stream->player(), nullptr, this, nullptr);
    }
    m_stream = stream;
    if (m_stream) {
        connect(m_stream->player(), &MpvPlayer::frameReady, this, &VideoItem::showFrame);
        connect(m_stream, &NetStream::videoSizeChanged, this, &VideoItem::videoSizeChanged);
        // The stream's textures go with it.
        connect(m_stream, &QObject::destroyed, this, &VideoItem::clear);
    }
    emit streamChanged();
    emit videoSizeChanged();
}

void VideoItem::setSmoothing(bool smoothing)
{
    if (smoothing == m_smoothing)
        return;
    m_smoothing = smoothing;
    emit smoothingChanged();
    update();
}

int VideoItem::videoWidth() const
{
    return m_stream ? m_stream->videoWidth() : 0;
}

int VideoItem::videoHeight() const
{
    return m_stream ? m_stream->videoHeight() : 0;
}

int VideoItem::displayWidth() const
{
    return m_stream ? m_stream->displayWidth() : 0;
}

int VideoItem::displayHeight() const
{
    return m_stream ? m_stream->displayHeight() : 0;
}

void VideoItem::clear()
{
    m_frames[0] = m_frames[1] = QImage();
    m_texture = 0;
    m_frameChanged = true;
    update();
}

void VideoItem::showFrame()
{
    QQuickWindow* win = window();
    if (!win || !isVisible() || width() < 1 || height() < 1)
        return;
    // A stream without pictures (an audio-only file after a video) would only
    // redraw the previous file's last picture.
    if (m_stream->videoWidth() <= 0 || m_stream->videoHeight() <= 0) {
        if (!m_frames[m_shown].isNull() || m_texture)
            clear();
        return;
    }
    // The engine scales to the pixels the item covers on the screen.
    const qreal ratio = win->effectiveDevicePixelRatio();
    const QSize pixels(static_cast<int>(std::ceil(width() * ratio)),
                       static_cast<int>(std::ceil(height() * ratio)));
    MpvPlayer* player = m_stream->player();
    if (player->usesOpenGL()) {
        m_texture = player->renderTexture(pixels);
        m_textureSize = pixels;
        m_frameChanged = m_texture != 0;
    } else {
        QImage& next = m_frames[1 - m_shown];
        // Still held by a texture (one not yet dropped by the scene graph):
        // a fresh image costs less than the copy that writing would make.
        if (next.size() != pixels || !next.isDetached())
            next = NewFrameImage(pixels);
        m_frameChanged = player->render(next);
        if (m_frameChanged)
            m_shown = 1 - m_shown;
    }
    if (m_frameChanged)
        update();
}

QSGNode* VideoItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    const QImage& frame = m_frames[m_shown];
    if (frame.isNull() && !m_texture) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        m_frameChanged = true;
    }
    if (m_frameChanged) {
        if (m_texture)
            node->setTexture(QNativeInterface::QSGOpenGLTexture::fromNative(
                m_texture, window(), m_textureSize, QQuickWindow::TextureIsOpaque));
        else // shares the image's pixels
            node->setTexture(window()->createTextureFromImage(frame));
        m_frameChanged = false;
    }
    node->setRect(boundingRect());
    node->setFiltering(m_smoothing ? QSGTexture::Linear : QSGTexture::Nearest);
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

} // namespace flash
