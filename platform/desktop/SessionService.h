// Whether a service of the desktop answers on the session bus.
#pragma once

#include <QDBusConnection>
#include <QString>

namespace desktop {

// The name is on the bus now, or the bus starts its service when called.
bool HasSessionService(const QDBusConnection& bus, const QString& name);

} // namespace desktop
