#include "TimelineVariables.h"

#include "Value.h"

#include <QJSValue>

namespace flash {

TimelineVariables::TimelineVariables(QObject* parent) : QQmlPropertyMap(this, parent) {}

std::string TimelineVariables::text(const QString& name) const
{
    return VariantText(value(name));
}

void TimelineVariables::setText(const QString& name, const QString& value)
{
    insert(name, value);
    emit valueChanged(name, value);
}

std::string VariantText(const QVariant& value)
{
    if (value.metaType().id() == qMetaTypeId<QJSValue>()) {
        const QJSValue js = value.value<QJSValue>();
        if (js.isUndefined())
            return {};
        if (js.isNumber())
            return NumberToText(js.toNumber());
        return js.toString().toStdString();
    }
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Nullptr:
        return "null";
    case QMetaType::Bool:
        return value.toBool() ? "true" : "false";
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberToText(value.toDouble());
    default:
        return value.toString().toStdString();
    }
}

} // namespace flash
