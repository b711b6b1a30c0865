#include "app/InstanceService.h"

#include "app/SingleInstance.h"
#include "res/MovieContract.h"

InstanceService::InstanceService(QWidget& window,
                                 desktop::CopyDataServer::CopyDataHandler onCopyData)
{
    if (!HoldsInstanceLock() || !m_server.listen())
        return;
    m_server.registerWindow(&window, contract::kPlayerWindowTitle);
    m_server.setCopyDataHandler(std::move(onCopyData));
}

void InstanceService::Stop()
{
    m_server.close();
    ReleaseInstanceLock();
}
