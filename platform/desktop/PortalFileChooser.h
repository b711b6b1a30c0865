// The desktop's own Open dialog, through the XDG desktop portal's file
// chooser on the session bus: the desktop (GNOME, KDE, ...) shows its dialog
// for the window, and the files chosen come back as an answer later.
#pragma once

#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace desktop {

class PortalFileChooser : public QObject
{
    Q_OBJECT

public:
    // One entry of the dialog's type list: its name and its patterns ("*.flv").
    struct Filter
    {
        QString name;
        QStringList patterns;
    };

    explicit PortalFileChooser(QObject* parent = nullptr);
    // A dialog still open is closed: its answer would have no one to go to.
    ~PortalFileChooser() override;

    // Whether a portal answers on the session bus (or is started when called).
    static bool IsAvailable();

    // Asks the portal for files to open: parentWindow as the portal names
    // windows ("x11:1c00007"; empty for none), the first filter chosen,
    // several files at once when multiple, starting in folder (when not
    // empty). False when it could not be asked (no bus, no portal, one
    // request open already); otherwise one of chosen, cancelled or failed
    // follows.
    bool OpenFiles(const QString& parentWindow, const QString& title,
                   const std::vector<Filter>& filters, bool multiple, const QString& folder);
    bool isBusy() const { return !m_handle.isEmpty(); }

signals:
    // The local paths of the files chosen, in the dialog's order.
    void chosen(const QStringList& paths);
    void cancelled();
    // The portal refused the request (no file chooser behind it): ask
    // another way.
    void failed();

private slots:
    void onResponse(uint response, const QVariantMap& results);

private:
    void Follow(const QString& handle);
    void Unfollow();

    QString m_handle; // the request's object path while it is open
    unsigned m_requests = 0;
};

} // namespace desktop
