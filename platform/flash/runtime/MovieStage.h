// Stage: the root item of every movie. Its size is the declared size while
// the first frame runs and the control's size afterwards; a frame clock ticks
// at the declared rate.
#pragma once

#include <QQuickItem>
#include <QTimer>

namespace flash {

class MovieStage : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(qreal declaredWidth READ declaredWidth WRITE setDeclaredWidth NOTIFY
                   declaredSizeChanged FINAL)
    Q_PROPERTY(qreal declaredHeight READ declaredHeight WRITE setDeclaredHeight NOTIFY
                   declaredSizeChanged FINAL)
    Q_PROPERTY(qreal frameRate READ frameRate WRITE setFrameRate NOTIFY frameRateChanged FINAL)
public:
    explicit MovieStage(QQuickItem* parent = nullptr);

    qreal declaredWidth() const { return m_declaredWidth; }
    qreal declaredHeight() const { return m_declaredHeight; }
    qreal frameRate() const { return m_frameRate; }
    void setDeclaredWidth(qreal width);
    void setDeclaredHeight(qreal height);
    void setFrameRate(qreal rate);

    // From now on size changes are reported with resized().
    void firstFrameDone();

signals:
    void declaredSizeChanged();
    void frameRateChanged();
    void enterFrame();
    void resized();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void restartClock();

    qreal m_declaredWidth = 0;
    qreal m_declaredHeight = 0;
    qreal m_frameRate = 12;
    bool m_firstFrameDone = false;
    QTimer m_clock;
};

} // namespace flash
