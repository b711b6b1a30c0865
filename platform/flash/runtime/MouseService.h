// Mouse: shows or hides the pointer over the movie.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace flash {

class MouseService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged FINAL)
public:
    explicit MouseService(QWidget* view, QObject* parent = nullptr);

    bool visible() const { return m_visible; }
    Q_INVOKABLE void show();
    Q_INVOKABLE void hide();

signals:
    void visibleChanged();

private:
    void apply(bool visible);

    QPointer<QWidget> m_view;
    bool m_visible = true;
};

} // namespace flash
