#include "core/errors/MemoryStatus.h"

#include <QFile>

MemoryStatus readMemoryStatus()
{
    MemoryStatus m;
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return m;
    while (!f.atEnd()) {
        const QList<QByteArray> parts = f.readLine().simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "MemTotal:")
            m.totalKb = parts[1].toLongLong();
        else if (parts[0] == "MemAvailable:")
            m.availableKb = parts[1].toLongLong();
    }
    return m;
}
