#pragma once

#include <QChar>
#include <QString>

#include <vector>

namespace body {

inline constexpr int kEstimateColumns = 22;
inline constexpr int kInvoiceColumns = 25;
inline constexpr int kDesignationColumn = 3;
inline constexpr int kProgressColumn = 25;

// One column of the body grid. `titre` is the short and the long title
// joined by ";"; `nonEditable` lists the line types on which the column
// cannot be typed into, "0" meaning every line and "1" none.
struct ColumnDescription {
    int numero = 0;
    QString titre;
    QString formatAffichage;
    bool alignDroite = false;
    QString formatSaisie;
    QString nonEditable;

    QString shortTitle() const { return titre.section(QLatin1Char(';'), 0, 0); }
    QString longTitle() const { return titre.section(QLatin1Char(';'), -1); }
    bool editableOn(QChar type) const;
    // The designation takes a search entry on a section heading.
    QString entryFormatOn(QChar type) const;
};

struct ColumnContext {
    bool facture = false;      // invoices and credit notes have the progress columns
    bool lienComptable = false; // accounts are searched in the accounting link
    bool tempsMateriel = false; // the company counts time on equipment
    QString listeTva;           // the document's VAT list, "&0 - Aucun;...;#F"
};

// The columns of a document kind, numbered from 1 (22 or 25 of them).
std::vector<ColumnDescription> bodyColumns(const ColumnContext& contexte);

} // namespace body
