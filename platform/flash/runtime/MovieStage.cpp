#include "MovieStage.h"

#include <algorithm>
#include <cmath>

namespace flash {

MovieStage::MovieStage(QQuickItem* parent) : QQuickItem(parent)
{
    m_clock.setTimerType(Qt::PreciseTimer);
    connect(&m_clock, &QTimer::timeout, this, &MovieStage::enterFrame);
}

void MovieStage::setDeclaredWidth(qreal width)
{
    if (width == m_declaredWidth)
        return;
    m_declaredWidth = width;
    emit declaredSizeChanged();
}

void MovieStage::setDeclaredHeight(qreal height)
{
    if (height == m_declaredHeight)
        return;
    m_declaredHeight = height;
    emit declaredSizeChanged();
}

void MovieStage::setFrameRate(qreal rate)
{
    if (rate == m_frameRate || !(rate > 0))
        return;
    m_frameRate = rate;
    emit frameRateChanged();
    if (isComponentComplete())
        restartClock();
}

void MovieStage::firstFrameDone()
{
    m_firstFrameDone = true;
}

void MovieStage::componentComplete()
{
    // Before the root's Component.onCompleted (the first frame) runs.
    if (m_declaredWidth > 0 && m_declaredHeight > 0)
        setSize(QSizeF(m_declaredWidth, m_declaredHeight));
    QQuickItem::componentComplete();
    restartClock();
}

void MovieStage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_firstFrameDone && newGeometry.size() != oldGeometry.size())
        emit resized();
}

void MovieStage::restartClock()
{
    m_clock.start(std::max(1, static_cast<int>(std::lround(1000.0 / m_frameRate))));
}

} // namespace flash
