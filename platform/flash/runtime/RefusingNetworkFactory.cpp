#include "RefusingNetworkFactory.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace flash {

namespace {

class RefusingManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override
    {
        Q_UNUSED(request);
        Q_UNUSED(outgoingData);
        // A scheme no backend serves: the reply finishes at once with
        // ProtocolUnknownError, whatever the movie asked for.
        return QNetworkAccessManager::createRequest(
            op, QNetworkRequest(QUrl(QStringLiteral("refused:"))), nullptr);
    }
};

} // namespace

QNetworkAccessManager* RefusingNetworkFactory::create(QObject* parent)
{
    return new RefusingManager(parent);
}

} // namespace flash
