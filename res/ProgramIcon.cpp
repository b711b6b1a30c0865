#include "res/ProgramIcon.h"

#include <QString>

namespace res {

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/uzeraz-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace res
