// _root: the main timeline's variables. A property map, since variable names
// may start with a capital letter, which a declared QML property cannot.
#pragma once

#include <QQmlPropertyMap>

#include <string>

namespace flash {

class TimelineVariables : public QQmlPropertyMap
{
    Q_OBJECT
public:
    explicit TimelineVariables(QObject* parent = nullptr);

    // The value as the host reads it: numbers in their shortest round-trip
    // text, an undefined variable as "".
    std::string text(const QString& name) const;
    // The host writes text; bindings on the variable update and valueChanged
    // is raised as for a write from the movie.
    void setText(const QString& name, const QString& value);
};

// The host's text of one script value.
std::string VariantText(const QVariant& value);

} // namespace flash
