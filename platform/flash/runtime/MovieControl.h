// The movie control: a QML engine in a widget that plays one movie bundle at a
// time and speaks the control's operations to the host.
#pragma once

#include "control.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <memory>

class QQmlComponent;
class QQuickItem;
class QQuickWidget;

namespace flash {

class MovieContext;
class MovieStage;
class RefusingNetworkFactory;
class TimelineVariables;

class MovieControl : public Control
{
    Q_OBJECT
public:
    explicit MovieControl(QWidget* parent);
    ~MovieControl() override;

    QWidget* widget() override;
    void setMovie(const std::string& path) override;
    std::string GetVariable(const std::string& name) override;
    void SetVariable(const std::string& name, const std::string& value) override;
    std::string CallFunction(const std::string& request) override;
    std::int32_t FlashVersion() override;

private:
    void unloadMovie();
    void requireMovie() const;

    // The engine does not own its factory; it outlives the engine.
    std::unique_ptr<RefusingNetworkFactory> m_networkFactory;
    QPointer<QQuickWidget> m_view;
    MovieContext* m_context = nullptr;
    TimelineVariables* m_variables = nullptr;
    QQmlComponent* m_component = nullptr;
    QPointer<QQuickItem> m_root;
    QByteArray m_bundle;
    QString m_resourceRoot;
};

} // namespace flash
