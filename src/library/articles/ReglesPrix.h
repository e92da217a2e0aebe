#pragma once

#include "library/articles/PrixArticle.h"

#include <QString>

#include <functional>

// The rules of an article's price fields as the user leaves one whose
// content changed. Each rule takes the prices as they were when the field
// took the focus and the value typed, asks its questions through the
// message seam, and answers: accepted with every price it changed, or
// refused (its message already shown), the prices then left as at focus.
enum class ChampPrix { PA, Fg, Ben, coef, Pr, Pv, PvTTC, Marge, MargePct, CodeTva };

struct ContexteArticle {
    int decPU = 2;
    QString type = QStringLiteral("F");
    int numPA = 0;  // the default supplier row, 0 when none
    // The supplier rows asked to follow a new dry cost (row number, new
    // cost): the supplier sub-form's ModifPaNetExterne. A non-empty answer
    // refuses it; without one the article behaves as one without a default
    // supplier row.
    std::function<QString(int numPA, double pa)> modifPaNetExterne;
};

struct ResultatRegle {
    bool accepte = true;
    PrixArticle prix;
    QString motif;            // reason of change, for `MotifMAJ`
    bool comptesTva = false;  // the accounts shown follow the new VAT code
};

ResultatRegle AppliqueRegle(ChampPrix champ, const PrixArticle& auFocus, double valeur, const ContexteArticle& c);

// A field's label as the reason of a change: without its colons, at most 20
// characters ("Coef. multiplicateur:" gives "Coef. multiplicateur").
QString MotifModification(const QString& libelle);
// The label of each price field on the record form.
QString LibelleChampPrix(ChampPrix champ);
