/*
 * Keeps the footer lines under edit, with each amount held in francs and in euros. load takes a
 * copy of the document's figures, the setters change rows and mark the edit as modified, and
 * packed returns the figures with the new lines. ChoixPC records whether the percentage or the
 * amount was typed last, and the other value is derived from it.
 */
#include "documents/footerlines/FooterLinesEdit.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"

#include <algorithm>
#include <cmath>

namespace {

int totalDecimals() { return documentSettings().DecPTot; }

double euroRate()
{
    const double taux = documentSettings().TauxEuro;
    // Falls back to 1 so that setAmount never divides by zero.
    return taux > 0 ? taux : 1.0;
}

} // namespace

void FooterLinesEdit::load(const TotauxDocument& infos, bool affEuro)
{
    infos_ = infos;
    affEuro_ = affEuro;
    base_ = infos.NetBase;
    baseEuro_ = infos.NetBaseEuro;
    rows_ = {};
    const int count = std::clamp(infos.NbPostes, 0, kRows);
    for (int n = 0; n < count; ++n)
        rows_[size_t(n)] = infos.Postes[size_t(n)];
    modified_ = false;
}

double FooterLinesEdit::shownAmount(int n) const
{
    const FooterLine& l = rows_[size_t(n)];
    return affEuro_ ? l.MontantEuro : l.Montant;
}

double FooterLinesEdit::total() const
{
    double sum = 0;
    for (int n = 0; n < kRows; ++n)
        sum += shownAmount(n);
    return Arrondit(sum, totalDecimals());
}

bool FooterLinesEdit::filled(int n) const
{
    const FooterLine& l = rows_[size_t(n)];
    return !l.Libelle.trimmed().isEmpty() || l.PourCent != 0 || l.Montant != 0 || l.MontantEuro != 0;
}

void FooterLinesEdit::setLabel(int n, const QString& libelle)
{
    FooterLine& l = rows_[size_t(n)];
    if (l.Libelle == libelle)
        return;
    l.Libelle = libelle;
    modified_ = true;
}

double FooterLinesEdit::amountsFromPercentage(FooterLine& l) const
{
    const int dec = totalDecimals();
    // Each currency is computed from its own base, not converted from the other: 5 % of 1000 gives
    // 50.
    l.Montant = Arrondit(base_ * l.PourCent / 100.0, dec);
    l.MontantEuro = Arrondit(baseEuro_ * l.PourCent / 100.0, dec);
    return affEuro_ ? l.MontantEuro : l.Montant;
}

void FooterLinesEdit::setPercentage(int n, double pourCent)
{
    FooterLine& l = rows_[size_t(n)];
    l.ChoixPC = true;
    l.PourCent = std::clamp(pourCent, -kLargestPercentage, kLargestPercentage);
    amountsFromPercentage(l);
    modified_ = true;
}

void FooterLinesEdit::setAmount(int n, double montant)
{
    FooterLine& l = rows_[size_t(n)];
    const int dec = totalDecimals();
    l.ChoixPC = false;
    if (affEuro_) {
        l.MontantEuro = montant;
        l.Montant = Arrondit(montant * euroRate(), dec);
    } else {
        l.Montant = montant;
        l.MontantEuro = Arrondit(montant / euroRate(), dec);
    }
    // Set before the early returns below, which also follow a real change.
    modified_ = true;
    // A share of nothing: the stored percentage stays.
    const double base = affEuro_ ? baseEuro_ : base_;
    if (base == 0)
        return;
    const double pourCent = montant / base * 100.0;
    if (std::abs(pourCent) > kLargestPercentage) {
        // A base of 10 and an amount of 200 would make 2000 %, so the percentage stops at 999.9999
        // and the amount becomes 100.00 at 2 decimals. The sign is kept.
        l.PourCent = std::copysign(kLargestPercentage, pourCent);
        amountsFromPercentage(l);
        return;
    }
    l.PourCent = Arrondit(pourCent, 4);
}

bool FooterLinesEdit::insertRow(int n)
{
    if (filled(kRows - 1))
        return false;
    // Moves from the end because the ranges overlap; the last row, known to be blank, is
    // overwritten.
    std::move_backward(rows_.begin() + n, rows_.end() - 1, rows_.end());
    rows_[size_t(n)] = FooterLine();
    modified_ = true;
    return true;
}

void FooterLinesEdit::deleteRow(int n)
{
    std::move(rows_.begin() + n + 1, rows_.end(), rows_.begin() + n);
    rows_[kRows - 1] = FooterLine();
    modified_ = true;
}

TotauxDocument FooterLinesEdit::packed() const
{
    TotauxDocument t = infos_;
    t.Postes = {};
    t.NbPostes = 0;
    // Gaps close and the order stays: filled rows 0 and 3 land in places 0 and 1, with a count of
    // 2.
    for (int n = 0; n < kRows; ++n)
        if (filled(n))
            t.Postes[size_t(t.NbPostes++)] = rows_[size_t(n)];
    return t;
}
