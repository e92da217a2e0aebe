#pragma once

#include "estimate_tools/estimateupdate/EstimateUpdate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The report of a batch update: the texts of its grid and its answers to the
// print engine for the layouts of type "DEVACTUA".
namespace estimateupdate {

inline constexpr int kColonnesRapport = 16;
inline constexpr int kModesRapport = 6;

// (net - cost) / net × 100 rounded to 2 decimals, the cost first brought to
// the currency of the computation when the two differ; 0 for a net of 0.
double margeRapport(const Totaux& t, bool calculEuro, bool dossierEuro, double tauxEuro, int decimalesTotal);

// The grid's 16 texts of one row; columns 2 and 3 are left for the mode.
QStringList colonnesRapport(const LigneRapport& ligne);

// The titles of columns 2 and 3 in a mode, and the hidden columns they show.
QStringList titresMode(int mode);
inline int colonnePrecedente(int mode) { return 4 + mode; }
inline int colonneActualisee(int mode) { return 10 + mode; }

// The print engine's questions answered from the report's rows: 1 and 4
// start the rows again; 2 "CODECOURANT" gives the next row's code, then
// "_VIDE"; 3 gives the fields of the current row: 1 to 6 the previous
// purchase, cost and net totals, margin, VAT and total including VAT, 7 to
// 12 the same after the update, 13 the label.
class ReportPrintAnswers {
public:
    void setLignes(const QList<LigneRapport>& lignes) { lignes_ = lignes; }
    QVariant answer(int msg, const QVariantList& arg);

private:
    QVariant champ(const LigneRapport& l, int numero) const;

    QList<LigneRapport> lignes_;
    int courante_ = -1;
};

} // namespace estimateupdate
