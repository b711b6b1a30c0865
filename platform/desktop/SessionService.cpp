#include "SessionService.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QStringList>

namespace desktop {

bool HasSessionService(const QDBusConnection& bus, const QString& name)
{
    QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon)
        return false;
    if (daemon->isServiceRegistered(name))
        return true;
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}

} // namespace desktop
