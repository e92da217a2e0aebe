#include "core/errors/MemoryStatus.h"

#include <QFile>

MemoryStatus readMemoryStatus()
{
    MemoryStatus m;
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return m;
    // A file of /proc says it is empty: read until it gives no more, never
    // by its size.
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "MemTotal:")
            m.totalKb = parts[1].toLongLong();
        else if (parts[0] == "MemAvailable:")
            m.availableKb = parts[1].toLongLong();
    }
    return m;
}
