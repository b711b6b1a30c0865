// The host's side of the movie control: owns the control, forwards its
// operations (a failing one throws flash::ControlError through), and passes
// the mouse input that lands on the movie to the host window.
#pragma once

#include "platform/flash/control.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

class QWidget;

class CShockwaveflash1 : public QObject
{
    Q_OBJECT
public:
    CShockwaveflash1();
    ~CShockwaveflash1() override;

    // Creates the control as a child of host from the runtime plugin; false
    // when there is none. Input on the control goes to host first.
    bool Create(QWidget* host);
    // Whether a control has been created and is bound to this wrapper.
    bool IsBound() const { return m_control != nullptr; }

    flash::Control* control() const { return m_control.get(); }
    QWidget* widget() const;

    void SetMovie(const std::string& path);
    std::string GetVariable(const std::string& name);
    void SetVariable(const std::string& name, const std::string& value);
    std::string CallFunction(const std::string& request);
    std::int32_t FlashVersion();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    flash::Control& Bound();

    std::unique_ptr<flash::Control> m_control;
    QPointer<QWidget> m_host;
};
