// The movie control as the host sees it: five operations and one event.
// Everything the host and a movie say to each other crosses here; texts are
// byte strings (UTF-8 where they are shown, raw bytes where they are paths).
#pragma once

#include <QObject>
#include <QtPlugin>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

class QWidget;

namespace flash {

// Class id that the runtime plugin's metadata names; the loader picks the
// plugin by it.
inline constexpr const char* kControlClassId = "{D27CDB6E-AE6D-11CF-96B8-444553540000}";

// Thrown by every operation that fails: no movie, an unknown callback, a
// script error, a request that cannot be parsed, a movie file that cannot be
// loaded. The application catches it at the event boundary.
class ControlError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Control : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Control() override = default;

    // The widget that shows the movie; the host places and sizes it.
    virtual QWidget* widget() = 0;

    // Loads the movie file at path; synchronous: when it returns, the first
    // frame's script has run and its variables can be read.
    virtual void setMovie(const std::string& path) = 0;

    // Main-timeline variables as text; an undefined variable reads as "".
    virtual std::string GetVariable(const std::string& name) = 0;
    virtual void SetVariable(const std::string& name, const std::string& value) = 0;

    // An ExternalInterface <invoke> request; answers the result in the same
    // encoding, "<undefined/>" for none.
    virtual std::string CallFunction(const std::string& request) = 0;

    // Major version in the high 16 bits.
    virtual std::int32_t FlashVersion() = 0;

signals:
    // Raised on the UI thread when a movie calls fscommand(command, args),
    // from the event loop once the movie's script has returned, so a handler
    // may call back into the control, close its window or throw.
    void FSCommand(const std::string& command, const std::string& args);
};

// Implemented by the runtime plugin. Its metadata JSON holds
// { "classId": "{D27CDB6E-AE6D-11CF-96B8-444553540000}" }.
class ControlFactory
{
public:
    virtual ~ControlFactory() = default;
    // A new control whose widget is a child of parent (may be null).
    virtual Control* createControl(QWidget* parent) = 0;
};

} // namespace flash

#define UzerazControlFactory_iid "org.tavrin.uzeraz.ControlFactory/1"
Q_DECLARE_INTERFACE(flash::ControlFactory, UzerazControlFactory_iid)
