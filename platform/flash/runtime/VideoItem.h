// Video: shows the pictures of a NetStream, stretched to the item's size.
#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>

namespace flash {

class NetStream;

class VideoItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(flash::NetStream* stream READ stream WRITE setStream NOTIFY streamChanged FINAL)
    Q_PROPERTY(bool smoothing READ smoothing WRITE setSmoothing NOTIFY smoothingChanged FINAL)
    Q_PROPERTY(int videoWidth READ videoWidth NOTIFY videoSizeChanged FINAL)
    Q_PROPERTY(int videoHeight READ videoHeight NOTIFY videoSizeChanged FINAL)
    // The size the picture is meant to be shown at: the decoded size with
    // its sample aspect applied.
    Q_PROPERTY(int displayWidth READ displayWidth NOTIFY videoSizeChanged FINAL)
    Q_PROPERTY(int displayHeight READ displayHeight NOTIFY videoSizeChanged FINAL)
public:
    explicit VideoItem(QQuickItem* parent = nullptr);

    NetStream* stream() const { return m_stream; }
    void setStream(NetStream* stream);
    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool smoothing);
    int videoWidth() const;
    int videoHeight() const;
    int displayWidth() const;
    int displayHeight() const;

    // Empties the picture.
    Q_INVOKABLE void clear();

signals:
    void streamChanged();
    void smoothingChanged();
    void videoSizeChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    void showFrame();

    QPointer<NetStream> m_stream;
    bool m_smoothing = false;
    // Software rendering draws into the image the scene is not showing, so
    // no frame is ever copied; m_shown is the one the scene shows.
    QImage m_frames[2];
    int m_shown = 0;
    unsigned m_texture = 0; // OpenGL rendering
    QSize m_textureSize;
    bool m_frameChanged = false;
};

} // namespace flash
