// ExternalInterface: the functions a movie offers to its host's CallFunction.
#pragma once

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QString>

namespace flash {

class ExternalInterfaceService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool available READ available CONSTANT FINAL)
public:
    using QObject::QObject;

    bool available() const { return true; }
    // Registers fn under name, replacing an earlier one; false when fn is not a function.
    Q_INVOKABLE bool addCallback(const QString& name, const QJSValue& fn);

    // Undefined when no function is registered under name.
    QJSValue callback(const QString& name) const { return m_callbacks.value(name); }
    void clear() { m_callbacks.clear(); }

private:
    QHash<QString, QJSValue> m_callbacks;
};

} // namespace flash
