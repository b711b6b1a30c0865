#include "app/InstanceService.h"

#include "app/SingleInstance.h"
#include "res/MovieContract.h"

InstanceService::InstanceService(QWidget& window,
                                 desktop::CopyDataServer::CopyDataHandler onCopyData)
{
    if (!HoldsInstanceLock())
        return;
    if (!m_server.listen()) {
        m_offReason = SingleInstanceOffText(m_server.socketPath(), m_server.listenError());
        return;
    }
    m_server.registerWindow(&window, contract::kPlayerWindowTitle);
    m_server.setCopyDataHandler(std::move(onCopyData));
}

void InstanceService::Stop()
{
    m_server.close();
    ReleaseInstanceLock();
}
