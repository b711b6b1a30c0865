// Movies get no network access: every request their engine makes fails.
#pragma once

#include <QQmlNetworkAccessManagerFactory>

namespace flash {

class RefusingNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager* create(QObject* parent) override;
};

} // namespace flash
