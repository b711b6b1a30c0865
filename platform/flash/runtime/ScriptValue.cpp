#include "ScriptValue.h"

#include "ExternalInterfaceXml.h"

#include <QJSEngine>
#include <QJSValueIterator>

namespace flash {

QJSValue ToScript(QJSEngine& engine, const Value& value)
{
    switch (value.type) {
    case Value::Type::Undefined:
        return QJSValue(QJSValue::UndefinedValue);
    case Value::Type::Null:
        return QJSValue(QJSValue::NullValue);
    case Value::Type::Boolean:
        return QJSValue(value.boolean);
    case Value::Type::Number:
        return QJSValue(value.number);
    case Value::Type::String:
        return QJSValue(QString::fromStdString(value.string));
    case Value::Type::Array: {
        QJSValue array = engine.newArray(static_cast<uint>(value.members.size()));
        for (std::size_t i = 0; i < value.members.size(); ++i)
            array.setProperty(static_cast<quint32>(i), ToScript(engine, value.members[i].second));
        return array;
    }
    case Value::Type::Object: {
        QJSValue object = engine.newObject();
        for (const auto& [name, member] : value.members)
            object.setProperty(QString::fromStdString(name), ToScript(engine, member));
        return object;
    }
    }
    return QJSValue(QJSValue::UndefinedValue);
}

Value FromScript(const QJSValue& value, int depth)
{
    if (value.isUndefined() || value.isCallable())
        return Value::Undefined();
    if (value.isNull())
        return Value::Null();
    if (value.isBool())
        return Value::Boolean(value.toBool());
    if (value.isNumber())
        return Value::Number(value.toNumber());
    if (value.isString() || value.isDate() || value.isRegExp() || value.isVariant())
        return Value::String(value.toString().toStdString());
    if (depth >= kMaxValueDepth)
        return Value::Undefined();
    if (value.isArray()) {
        const auto length = value.property(QStringLiteral("length")).toUInt();
        std::vector<Value> items;
        items.reserve(length);
        for (quint32 i = 0; i < length; ++i)
            items.push_back(FromScript(value.property(i), depth + 1));
        return Value::Array(std::move(items));
    }
    if (value.isObject()) {
        std::vector<std::pair<std::string, Value>> properties;
        QJSValueIterator it(value);
        while (it.next()) {
            if (it.value().isCallable())
                continue;
            properties.emplace_back(it.name().toStdString(), FromScript(it.value(), depth + 1));
        }
        return Value::Object(std::move(properties));
    }
    return Value::Undefined();
}

} // namespace flash
