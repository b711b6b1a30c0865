// Conversion between the values that cross the control and script values.
#pragma once

#include "Value.h"

#include <QJSValue>

class QJSEngine;

namespace flash {

QJSValue ToScript(QJSEngine& engine, const Value& value);
// Objects and arrays nested deeper than kMaxValueDepth (a cycle, say) end
// there as undefined; functions become undefined.
Value FromScript(const QJSValue& value, int depth = 0);

} // namespace flash
