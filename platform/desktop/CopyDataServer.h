// The receiving side of the copy-data channel, run by the instance that holds
// the instance lock: it answers "find window" by title, hands each copy-data
// record to the handler on the UI thread and answers only after the handler
// returned (so the sender waits until the file was opened), and raises a
// window on request. Only peers running as this user are served.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "WireMessage.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace desktop {

class CopyDataServer : public QObject
{
    Q_OBJECT

public:
    // The raw record as sent: the receiver checks dwData and the NUL itself.
    using CopyDataHandler = std::function<void(quintptr dwData, const std::string& data)>;

    explicit CopyDataServer(QObject* parent = nullptr);
    ~CopyDataServer() override;

    // Removes whatever socket is at socketPath (a killed instance leaves one)
    // and listens there; socketPath defaults to DefaultSocketPath(). Only the
    // holder of the instance lock may call this.
    bool listen(const std::string& socketPath = {});
    bool isListening() const;
    // Stops listening and takes the socket away; connections already open
    // are served to their end.
    void close();
    // The path the last listen() tried, and the errno of its failure.
    const std::string& socketPath() const { return m_socketPath; }
    int listenError() const { return m_listenError; }

    // The window answers "find window" for exactly this title from now on,
    // with its winId(); a destroyed window drops out by itself.
    void registerWindow(QWidget* window, std::string title);
    void unregisterWindow(QWidget* window);

    void setCopyDataHandler(CopyDataHandler handler) { m_handler = std::move(handler); }

    // A peer that sends nothing for this long is dropped.
    void setIdleTimeout(std::chrono::milliseconds timeout) { m_idleTimeout = timeout; }

signals:
    // After an activation request restored and raised the window.
    void windowActivated(QWidget* window);

private:
    struct Connection;
    struct Registration
    {
        QPointer<QWidget> window;
        std::string title;
    };

    void onNewConnection();
    void drain(const std::shared_ptr<Connection>& connection);
    std::optional<WireMessage> answer(const WireMessage& request);
    QWidget* windowById(quintptr id) const;

    QLocalServer* m_server = nullptr;
    std::string m_socketPath;
    int m_listenError = 0;
    std::vector<Registration> m_windows;
    CopyDataHandler m_handler;
    std::chrono::milliseconds m_idleTimeout{5000};
};

} // namespace desktop
