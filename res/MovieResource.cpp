#include "res/MovieResource.h"

#include <QFile>
#include <QString>

namespace res {

std::optional<QByteArray> FindSwfResource(int id)
{
    QFile file(QStringLiteral(":/SWF/%1").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace res
