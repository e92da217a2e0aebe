/*
 * Turns an element's details into a survey text and a quantity. buildFormula has run write one
 * text line per detail while summing measures and counts, then chooses the quantity and, for a
 * plain count, runs again in the second form. Each detail is first brought to the document's unit
 * by a scale that scaleFor estimates from the detail's own numbers.
 */
#include "documents/lineimport/ZuvFormula.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace lineimport {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The multiplication sign of the Windows code page (215).
const QString kTimes = QString(QChar(0xD7));

// Shortest fixed notation: 2.5 stays "2.5", without padding zeros or an exponent.
QString number(double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); }

struct Scale {
    double s = 1;
    bool fromArea = false; // x came from N3 × N4
};

Scale scaleFor(const ZuvDetail& d)
{
    // The detail's product is divided by n[5], or else by n[4], and the ratio shows the scale:
    // counts of 2, n[2] 3000, n[3] 0 and n[4] 6 give 1000. With no usable divisor or measure the
    // scale stays 1.
    const auto& n = d.n;
    Scale r;
    std::optional<double> x;
    if (n[5] != 0) {
        x = std::fabs(n[4] * n[1] * n[0] / n[5]);
    } else if (n[4] != 0) {
        if (n[2] * n[3] != 0) {
            x = std::fabs(n[2] * n[3] * n[0] / n[4]);
            r.fromArea = true;
        } else if (n[2] != 0) {
            x = std::fabs(n[2] * n[0] / n[4]);
        } else if (n[3] != 0) {
            x = std::fabs(n[3] * n[0] / n[4]);
        }
    }
    if (!x)
        return r;
    r.s = scaleOf(*x);
    // A ratio from two lengths holds the scale squared: 1000000 becomes 1000. A scale of 10 or
    // less is left as it is.
    if (r.fromArea && r.s > 10)
        r.s = std::sqrt(r.s);
    return r;
}

struct Pass {
    QString formule;
    double a = 0; // measured quantity
    double s = 0; // sum of the absolute counts
};

Pass run(const std::vector<ZuvDetail>& details, bool secondForm)
{
    Pass p;
    bool positive = false;
    bool negative = false;
    for (const ZuvDetail& d : details) {
        // A copy, since the values are changed below and a second run must start from the original
        // details.
        auto n = d.n;
        const double s = scaleFor(d).s;
        n[1] /= s;
        n[2] /= s;
        n[3] /= s;
        // The first negative count after positive ones closes their subtotal; clearing the flag
        // keeps further negatives from repeating it.
        if (n[0] < 0 && positive) {
            p.formule += kCrLf + QStringLiteral("Total =") + kCrLf;
            positive = false;
        }
        if (!p.formule.isEmpty())
            p.formule += kCrLf;
        QString libelle = d.libelle;
        while (!libelle.isEmpty() && libelle.back().isSpace())
            libelle.chop(1);
        p.formule += libelle.left(58) + (secondForm ? QStringLiteral(" = ") : QStringLiteral(" : "));
        const double signe = n[0];
        if (n[0] < 0) {
            negative = true;
            n[0] = -n[0];
        } else {
            positive = true;
        }
        p.formule += number(n[0]);
        p.s += n[0];
        if (n[1] != 0) {
            p.formule += kTimes + number(n[4]) + kTimes + number(n[1]);
            p.a += n[4] * n[1];
        } else {
            // A zero measure is left out of the text and counts as 1 in the product: a count of -2
            // with n[2] 3 and n[3] 0 writes 2×3 and adds -3 to the measured quantity, since only
            // signe carries the count there.
            if (n[2] != 0)
                p.formule += kTimes + number(n[2]);
            else
                n[2] = 1;
            if (n[3] != 0)
                p.formule += kTimes + number(n[3]);
            else
                n[3] = 1;
            p.a += signe * n[2] * n[3];
        }
        if (secondForm)
            p.formule += QStringLiteral(" : ") + number(n[0]);
    }
    // A positive count still open gets the ordinary total; otherwise any negatives met get the
    // openings total. Without details nothing is written.
    if (positive)
        p.formule += kCrLf + QStringLiteral("Total =") + kCrLf;
    else if (negative)
        p.formule += kCrLf + QStringLiteral("Total ouvertures -=") + kCrLf;
    return p;
}

QString tidy(QString f)
{
    while (f.endsWith(QLatin1Char(' ')))
        f.chop(1);
    // A CR LF pair is two characters, hence the chop of 2; this removes the line end left by the
    // total.
    while (f.endsWith(kCrLf))
        f.chop(2);
    return f;
}

} // namespace

double scaleOf(double x)
{
    // Each limit lies 10% above its power of ten, so 1050 still gives 1000. Above 110000 the scale
    // is 1 until 900000, where it becomes 1000000.
    const double limites[][2] = {{1.1, 1}, {11, 10}, {110, 100}, {1100, 1000}, {11000, 10000}, {110000, 100000}};
    for (const auto& l : limites)
        if (x <= l[0])
            return l[1];
    return x >= 900000 ? 1000000 : 1;
}

double detailScale(const ZuvDetail& d) { return scaleFor(d).s; }

ZuvQuantity buildFormula(const ZuvElement& e)
{
    Pass p = run(e.details, false);
    ZuvQuantity q;
    // The export's own quantities come first, the third before the second. The first is used when
    // it equals the sum of absolute counts or nothing was measured, and the text is then rebuilt
    // in the second form. A final 0 becomes 1.
    if (e.quantite3 != 0) {
        q.quantite = e.quantite3;
    } else if (e.quantite2 != 0) {
        q.quantite = e.quantite2;
    } else if (e.quantite1 == p.s || p.a == 0) {
        p = run(e.details, true);
        q.quantite = e.quantite1;
    } else {
        q.quantite = p.a;
    }
    if (q.quantite == 0)
        q.quantite = 1;
    q.formule = tidy(p.formule);
    return q;
}

} // namespace lineimport
