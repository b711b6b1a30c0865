// Movie: what a movie says to its host window outside of callbacks.
#pragma once

#include <QObject>
#include <QString>

namespace flash {

class MovieService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Raises the host's FSCommand event with both texts.
    Q_INVOKABLE void fscommand(const QString& command, const QString& args = QString());
    // Opens an http or https address in the user's browser; other schemes are
    // refused, since a movie must not reach local programs or files this way.
    Q_INVOKABLE bool openLink(const QString& url);

signals:
    void commandRaised(const QString& command, const QString& args);
};

} // namespace flash
