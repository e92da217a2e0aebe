/*
 * Picks the separator of a line by counting candidates, and cuts a line into fields on demand.
 * LigneSeparee keeps two growing lists, the starts and the ends of the fields found so far: manque
 * pushes the scan forward, champ returns the slice between the two. That state is mutable, so even
 * const calls change it.
 */
#include "exchange/import/Separateur.h"

#include <QStringList>

#include <utility>

namespace {

const QString kTab = QStringLiteral("TAB");

// The quoted forms come before the bare ones because a tie keeps the earlier: in "a","b","c" the
// quoted comma and the bare comma both count 2, and the quoted one wins.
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

LigneSeparee::LigneSeparee(QString ligne, QString separateur)
    : line_(std::move(ligne)), separator_(std::move(separateur)), end_(line_.size())
{
    // With the separator ";" (quotes included), the 7 characters of "a";"b" give begin_ 1 and end_
    // 6, so the fields are a and b. The test on begin_ keeps end_ from passing below it when the
    // line is a single quote.
    if (separator_.size() > 1) {
        if (line_.startsWith(separator_.back()))
            begin_ = 1;
        if (end_ > begin_ && line_.endsWith(separator_.front()))
            --end_;
    }
    // An empty separator counts as already scanned, so the loop never searches for an empty text.
    complete_ = separator_.isEmpty();
    starts_.append(begin_);
}

void LigneSeparee::coupeJusqua(int n) const
{
    const QStringView line = QStringView(line_).first(end_);
    while (!complete_ && ends_.size() < n) {
        const qsizetype at = line.indexOf(separator_, starts_.back());
        if (at < 0) {
            // The last field runs to end_, so ends_ finally holds one entry per field; a;b; has
            // three, the last one empty.
            ends_.append(end_);
            complete_ = true;
        } else {
            ends_.append(at);
            starts_.append(at + separator_.size());
        }
    }
}

bool LigneSeparee::manque(int n) const
{
    if (separator_.isEmpty() || n < 1)
        return false;
    coupeJusqua(n);
    return n > ends_.size();
}

QString LigneSeparee::champ(int n) const
{
    // manque is also called for its effect: it fills starts_ and ends_ up to n before they are
    // indexed.
    if (separator_.isEmpty() || n < 1 || manque(n))
        return QString();
    return line_.sliced(starts_[n - 1], ends_[n - 1] - starts_[n - 1]);
}

QString champSepare(const QString& ligne, const QString& separateur, int n)
{
    return LigneSeparee(ligne, separateur).champ(n);
}
