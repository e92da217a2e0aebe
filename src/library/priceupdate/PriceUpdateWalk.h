#pragma once

#include "library/priceupdate/MajTarifs.h"
#include "library/priceupdate/TarifManuel.h"
#include "platform/dao/Forward.h"

#include <memory>

// The articles of the article-by-article update, one shown at a time with
// the new values that the change gives. Moving never writes.
class PriceUpdateWalk {
public:
    PriceUpdateWalk(dao::Database& base, const ChangeTarif& change, const QString& fournisseur,
                   const PorteeTarifs& portee);
    ~PriceUpdateWalk();

    // The first article that can be shown; false when none can.
    bool premier();
    // The next or previous article that can be shown; false when there is
    // none, the article shown staying the current one (its new values
    // computed again).
    bool suivant();
    bool precedent();

    // Writes the article shown with its new values (the supplier row alone
    // for a supplier that is not its default one).
    bool valide();

    SaisieTarif saisie;
    QString code;
    QString libelle;
    QString codeFour;
    QString nomFour;
    bool nonEcrit = false;          // the row shown is not the article's default row
    bool publicModifiable = false;  // the public price and discount can be typed

private:
    bool affiche(const QString& cle);
    bool moves(int sens);
    QString nextKey(const QString& from, int sens);

    ChangeTarif change_;
    QString fournisseur_;
    PorteeTarifs portee_;
    qsizetype index_ = 0;
    int rowNumPA_ = 0;
    bool hasRow_ = false;
    std::unique_ptr<dao::Recordset> articles_, rows_, bySupplier_, suppliers_, works_, lines_, queue_;
};
