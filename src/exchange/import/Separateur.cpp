#include "exchange/import/Separateur.h"

#include <QStringList>

namespace {

const QString kTab = QStringLiteral("TAB");

const QStringList& candidates()
{
    static const QStringList list = {QStringLiteral("\t"),  QStringLiteral("\",\""), QStringLiteral("\";\""),
                                     QStringLiteral("\".\""), QStringLiteral("\":\""), QStringLiteral("\"-\""),
                                     QStringLiteral(","),   QStringLiteral(";"),     QStringLiteral("."),
                                     QStringLiteral(":"),   QStringLiteral("-")};
    return list;
}

int countUpTo6(const QString& line, const QString& what)
{
    int n = 0;
    for (qsizetype at = line.indexOf(what); at >= 0 && n < 6; at = line.indexOf(what, at + what.size()))
        ++n;
    return n;
}

} // namespace

QString ChercheSeparateur(const QString& ligne)
{
    QString best;
    int bestCount = 0;
    for (const QString& c : candidates()) {
        const int n = countUpTo6(ligne, c);
        if (n > bestCount) {
            best = c;
            bestCount = n;
        }
        if (n >= 5)
            break;
    }
    if (bestCount < 2)
        return QString();
    return best == QLatin1String("\t") ? kTab : best;
}

QString separateurReel(const QString& garde)
{
    return garde.compare(kTab, Qt::CaseInsensitive) == 0 ? QStringLiteral("\t") : garde;
}

QString champSepare(const QString& ligne, const QString& separateur, int n)
{
    if (separateur.isEmpty() || n < 1)
        return QString();
    QString line = ligne;
    if (separateur.size() > 1) {
        if (line.startsWith(separateur.back()))
            line.remove(0, 1);
        if (line.endsWith(separateur.front()))
            line.chop(1);
    }
    const QStringList parts = line.split(separateur);
    return n <= parts.size() ? parts[n - 1] : QString();
}
