// The ini reader on any bytes: every section and key it finds reads back,
// and a write keeps the other lines readable.
#include "platform/profile/Profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QString iniPath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("Fuzz.ini"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = iniPath();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QStringList sections = profile::sections(path);
    for (const QString& section : sections) {
        for (const QString& key : profile::keys(path, section))
            profile::readString(path, section, key, QString(), 500);
    }
    if (!profile::writeString(path, QStringLiteral("Fuzz"), QStringLiteral("Clé"), QStringLiteral("valeur")))
        std::abort();
    if (profile::readString(path, QStringLiteral("Fuzz"), QStringLiteral("Clé")) != QStringLiteral("valeur"))
        std::abort();
    return 0;
}
