#include "MovieService.h"

#include <QDesktopServices>
#include <QUrl>

namespace flash {

void MovieService::fscommand(const QString& command, const QString& args)
{
    emit commandRaised(command, args);
}

bool MovieService::openLink(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        address.host().isEmpty())
        return false;
    return QDesktopServices::openUrl(address);
}

} // namespace flash
