#include "printing/drawing/PrintFamily.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>

namespace printing {

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kMono = QStringLiteral("Liberation Mono");

struct Twin {
    const char* name;
    const QString* family;
};

// Metric-compatible: Liberation Sans with Arial, Serif with Times New Roman,
// Mono with Courier New. The older names of the same faces go with them.
const Twin kTwins[] = {
    {"Arial", &kSans},           {"Helvetica", &kSans},        {"MS Sans Serif", &kSans},
    {"Microsoft Sans Serif", &kSans}, {"Times New Roman", &kSerif}, {"Times", &kSerif},
    {"MS Serif", &kSerif},       {"Courier New", &kMono},      {"Courier", &kMono},
};

// Whether the machine has the family itself, asked once per name.
bool installed(const QString& family)
{
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QMutexLocker lock(&mutex);
    const auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    const bool has = QFontDatabase::hasFamily(family);
    known.insert(family, has);
    return has;
}

} // namespace

QString printFamily(const QString& layoutName)
{
    const QString name = layoutName.trimmed();
    if (name.isEmpty())
        return kSans;
    for (const Twin& t : kTwins)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return *t.family;
    return installed(name) ? name : kSans;
}

QFont printFont(const QString& layoutName)
{
    const QString family = printFamily(layoutName);
    QFont font(family);
    font.setStyleHint(family == kMono    ? QFont::TypeWriter
                      : family == kSerif ? QFont::Serif
                                         : QFont::SansSerif);
    return font;
}

} // namespace printing
