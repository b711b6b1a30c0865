#include "ExternalInterfaceService.h"

namespace flash {

bool ExternalInterfaceService::addCallback(const QString& name, const QJSValue& fn)
{
    if (!fn.isCallable())
        return false;
    m_callbacks.insert(name, fn);
    return true;
}

} // namespace flash
