#include "app/InstanceService.h"

#include "app/SingleInstance.h"

InstanceService::InstanceService(QWidget& window,
                                 desktop::CopyDataServer::CopyDataHandler onCopyData)
{
    if (!HoldsInstanceLock() || !m_server.listen())
        return;
    m_server.registerWindow(&window, kPlayerWindowTitle);
    m_server.setCopyDataHandler(std::move(onCopyData));
}

void InstanceService::Stop()
{
    m_server.close();
    ReleaseInstanceLock();
}
