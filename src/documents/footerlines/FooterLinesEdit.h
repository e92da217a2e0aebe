#pragma once

#include "documents/engine/Totaux.h"

#include <QString>

#include <array>

// The five footer lines of a document while they are edited: discounts and
// surcharges as a percentage of the net total or as an amount, each kept
// in francs and in euros.
class FooterLinesEdit {
public:
    static constexpr int kRows = 5;
    static constexpr double kLargestPercentage = 999.9999;

    // Rows from the figures' footer lines; the base of the percentages is
    // their net total before footer lines. `affEuro`: amounts are typed and
    // shown in euros.
    void load(const TotauxDocument& infos, bool affEuro);

    bool affEuro() const { return affEuro_; }
    const FooterLine& row(int n) const { return rows_[size_t(n)]; }
    // The amount of a row in the displayed currency.
    double shownAmount(int n) const;
    // The sum of the five amounts in the displayed currency.
    double total() const;
    // A row with a label, a percentage or an amount.
    bool filled(int n) const;
    bool modified() const { return modified_; }

    void setLabel(int n, const QString& libelle);
    // The row becomes a percentage line, its amounts the base's share.
    void setPercentage(int n, double pourCent);
    // The row becomes an amount line typed in the displayed currency; its
    // percentage follows the base (kept when the base is 0), clamped to
    // ±999.9999 with the amounts then taken from it.
    void setAmount(int n, double montant);
    // A blank row at `n`, the rows below moved down; false when the last
    // row is filled.
    bool insertRow(int n);
    // Row `n` removed, the rows below moved up.
    void deleteRow(int n);

    // The figures with the filled rows packed up and counted.
    TotauxDocument packed() const;

private:
    double amountsFromPercentage(FooterLine& l) const;

    TotauxDocument infos_;
    std::array<FooterLine, kRows> rows_{};
    double base_ = 0;
    double baseEuro_ = 0;
    bool affEuro_ = false;
    bool modified_ = false;
};
