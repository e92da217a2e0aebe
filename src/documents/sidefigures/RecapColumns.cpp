/*
 * Keeps the choice of the section recap's two value columns and turns a section's figures into the
 * text shown under them. A saved text becomes a checked RecapChoice and goes back to text in the
 * same order. The "+" and "-" keys walk a fixed cycle of columns, and recapCell() renders
 * whichever column number results.
 */
#include "documents/sidefigures/RecapColumns.h"

#include "platform/runtime/Format.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace body {

namespace {

// The order the "+" key walks; 25 only on progress invoices.
constexpr std::array<int, 9> kCycle{5, 6, 7, 8, 10, 11, 17, 18, 25};

// Columns a saved choice may name (net amount too, though "+" never reaches it).
bool shownColumn(int mode)
{
    return mode == 5 || mode == 6 || mode == 7 || mode == 8 || mode == 10 || mode == 11 || mode == 15 || mode == 17
        || mode == 18;
}

int stepFrom(int mode, bool forward, bool facture)
{
    // Without progress the walk ends one entry early, so 25 has to stay last in kCycle.
    const int n = facture ? int(kCycle.size()) : int(kCycle.size()) - 1;
    const auto* it = std::find(kCycle.begin(), kCycle.begin() + n, mode);
    // A column outside the walk (the net amount) starts it again.
    const int i = it == kCycle.begin() + n ? (forward ? n - 1 : 0) : int(it - kCycle.begin());
    // Adding n - 1 keeps the dividend from going negative: back from 5 on an estimate, (0 + 8 - 1)
    // % 8 is 7, column 18.
    return kCycle[std::size_t(forward ? (i + 1) % n : (i + n - 1) % n)];
}

QString rate(double v) { return runtime::Format(v, QStringLiteral("#,0.0000;;#")); }
QString hundredths(double v) { return runtime::Format(v, QStringLiteral("#,0.00;;#")); }

} // namespace

RecapChoice readRecapChoice(const QString& texte)
{
    // value() gives an empty string past the end, which toInt() refuses, so a short text takes the
    // defaults: "6" reads as 6, 7, 2.
    const QStringList parts = texte.split(u';');
    RecapChoice c;
    bool ok = false;
    const int g = parts.value(0).trimmed().toInt(&ok);
    c.gauche = ok && shownColumn(g) ? g : 5;
    const int d = parts.value(1).trimmed().toInt(&ok);
    c.droite = ok && shownColumn(d) ? d : 7;
    const int a = parts.value(2).trimmed().toInt(&ok);
    c.active = ok && (a == 2 || a == 3) ? a : 2;
    return c;
}

QString writeRecapChoice(const RecapChoice& c)
{
    return QStringLiteral("%1;%2;%3").arg(c.gauche).arg(c.droite).arg(c.active);
}

int nextRecapMode(int mode, int other, bool forward, bool facture)
{
    int m = stepFrom(mode, forward, facture);
    // One more step is enough because kCycle holds no column twice: forward from 6 with 7 taken
    // gives 8.
    if (m == other)
        m = stepFrom(m, forward, facture);
    return m;
}

QString recapCell(const RecapEntry& e, int mode, const RecapFormats& f)
{
    const LinePrices& p = e.prix;
    // A heading stored without a quantity still counts once, as in the sums.
    const double qte = e.qte != 0 ? e.qte : 1;
    const auto amount = [&](double v) { return runtime::Format(v * qte, f.montant); };
    switch (mode) {
    case 1:
        return e.reference.trimmed();
    case 3:
        return e.designation.trimmed();
    case 5:
        return amount(p.Deb);
    case 6:
        return rate(p.Fg);
    case 7:
        return amount(p.Pr);
    case 8:
        return rate(p.Ben);
    case 10:
        return amount(p.Pv);
    case 11:
        return amount(p.PvEuro);
    case 15:
        return amount(p.PvNet);
    case 17: {
        // Unit figures serve here, since the quantity would cancel out: a net price of 200 over a
        // cost price of 150 gives 25.
        const double net = f.dossierEuro ? p.PvNetEuro : p.PvNet;
        if (net == 0)
            return {};
        return hundredths((net - p.Pr) / net * 100);
    }
    case 18:
        return hundredths(e.temps * qte);
    case 25:
        return hundredths(e.avt);
    default:
        return {};
    }
}

} // namespace body
