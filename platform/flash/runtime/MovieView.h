// The control's widget. It tells its control before it goes, since a host
// window may delete it first, and the movie's script values must be let go
// while its engine still exists.
#pragma once

#include <QQuickWidget>

namespace flash {

class MovieView : public QQuickWidget
{
    Q_OBJECT
public:
    using QQuickWidget::QQuickWidget;
    ~MovieView() override;

signals:
    void aboutToBeDestroyed();
};

} // namespace flash
