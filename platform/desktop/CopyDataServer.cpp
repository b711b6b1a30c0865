#include "CopyDataServer.h"

#include "PeerCredentials.h"
#include "RuntimeDirectory.h"
#include "WireMessage.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <unistd.h>

namespace desktop {

struct CopyDataServer::Connection
{
    QPointer<QLocalSocket> socket;
    QByteArray buffer;
    QTimer* idle = nullptr;
    bool busy = false; // a handler runs; it may spin an event loop
};

CopyDataServer::CopyDataServer(QObject* parent) : QObject(parent) {}

CopyDataServer::~CopyDataServer() = default;

bool CopyDataServer::listen(const std::string& socketPath)
{
    const std::string path = socketPath.empty() ? DefaultSocketPath() : socketPath;
    m_socketPath = path;
    m_listenError = ENOENT;
    if (path.empty())
        return false;
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        m_listenError = m_server->serverError() == QAbstractSocket::AddressInUseError   ? EADDRINUSE
                        : m_server->serverError() == QAbstractSocket::SocketAccessError ? EACCES
                                                                                        : EINVAL;
        delete m_server;
        m_server = nullptr;
        return false;
    }
    m_listenError = 0;
    connect(m_server, &QLocalServer::newConnection, this, &CopyDataServer::onNewConnection);
    return true;
}

void CopyDataServer::close()
{
    if (m_server)
        m_server->close();
}

bool CopyDataServer::isListening() const
{
    return m_server && m_server->isListening();
}

void CopyDataServer::registerWindow(QWidget* window, std::string title)
{
    unregisterWindow(window);
    if (window)
        m_windows.push_back({window, std::move(title)});
}

void CopyDataServer::unregisterWindow(QWidget* window)
{
    std::erase_if(m_windows,
                  [window](const Registration& r) { return !r.window || r.window == window; });
}

void CopyDataServer::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!PeerHasUid(static_cast<int>(socket->socketDescriptor()), geteuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setReadBufferSize(2 * (kFrameHeaderSize + kMaxFrameLength));
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        connection->idle = new QTimer(socket);
        connection->idle->setSingleShot(true);
        connection->idle->setInterval(m_idleTimeout);
        connect(connection->idle, &QTimer::timeout, socket, &QLocalSocket::abort);
        connect(socket, &QLocalSocket::readyRead, this, [this, connection] { drain(connection); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connection->idle->start();
        drain(connection);
    }
}

void CopyDataServer::drain(const std::shared_ptr<Connection>& connection)
{
    if (connection->busy || !connection->socket)
        return;
    QLocalSocket* socket = connection->socket;
    const qsizetype limit = static_cast<qsizetype>(kFrameHeaderSize + kMaxFrameLength);
    for (;;) {
        if (connection->buffer.size() < limit && socket->bytesAvailable() > 0) {
            connection->buffer += socket->read(limit - connection->buffer.size());
            connection->idle->start();
        }
        WireMessage request;
        const WireParse parse =
            ParseWireMessage(reinterpret_cast<const std::uint8_t*>(connection->buffer.constData()),
                             static_cast<std::size_t>(connection->buffer.size()), request);
        if (parse.status == WireStatus::Malformed) {
            socket->abort();
            return;
        }
        if (parse.status == WireStatus::Incomplete) {
            if (socket->bytesAvailable() > 0 && connection->buffer.size() < limit)
                continue;
            return;
        }
        connection->buffer.remove(0, static_cast<qsizetype>(parse.consumed));
        // The peer waits for the handler, however long it takes: not idle.
        connection->busy = true;
        connection->idle->stop();
        const std::optional<WireMessage> reply = answer(request);
        connection->busy = false;
        if (!connection->socket) // closed while the handler ran
            return;
        connection->idle->start();
        if (!reply) { // a reply's type sent as a request: not a peer of ours
            socket->abort();
            return;
        }
        const std::vector<std::uint8_t> frame = SerializeWireMessage(*reply);
        socket->write(reinterpret_cast<const char*>(frame.data()),
                      static_cast<qint64>(frame.size()));
        socket->flush();
    }
}

std::optional<WireMessage> CopyDataServer::answer(const WireMessage& request)
{
    switch (request.type) {
    case WireType::FindWindow:
        // Only a window on screen counts: one not shown yet is still starting,
        // one hidden is closing, and a file handed to either would never show.
        for (const Registration& r : m_windows) {
            if (r.window && r.window->isVisible() && r.title == request.bytes)
                return WireMessage{
                    WireType::WindowFound, static_cast<std::uint64_t>(r.window->winId()), {}};
        }
        return WireMessage{WireType::WindowFound, 0, {}};
    case WireType::CopyData:
        if (m_handler)
            m_handler(static_cast<quintptr>(request.value), request.bytes);
        return WireMessage{WireType::CopyDataDone, 1, {}};
    case WireType::Activate:
        if (QWidget* window = windowById(static_cast<quintptr>(request.value))) {
            if (window->isMinimized())
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->raise();
            window->activateWindow();
            emit windowActivated(window);
            return WireMessage{WireType::ActivateDone, 1, {}};
        }
        return WireMessage{WireType::ActivateDone, 0, {}};
    default:
        return std::nullopt;
    }
}

QWidget* CopyDataServer::windowById(quintptr id) const
{
    for (const Registration& r : m_windows) {
        if (r.window && static_cast<quintptr>(r.window->winId()) == id)
            return r.window;
    }
    return nullptr;
}

} // namespace desktop
