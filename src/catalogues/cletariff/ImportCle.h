#pragma once

#include "catalogues/cletariff/PrixCle.h"
#include "platform/dao/Forward.h"

#include <QString>

#include <functional>

namespace cletariff {

class SourceProduits;

// What the import window holds at the start of a run.
struct ReglagesImport {
    QString liste;       // manufacturers to import, ";12;7;" form; empty for all
    QString fournisseur; // the associated supplier; empty for none
    TauxImport taux;
    double coef = 1;     // "Coef. multiplicateur"
    bool tarifEuro = true;
    bool dossierEuro = true;
    double tauxEuro = 6.55957;
    int decPU = 2;
    QString nomTarif = QStringLiteral("SONEPAR Sud-Est");
    QString abrege = QStringLiteral("SONEPAR");
};

struct BilanImport {
    int lus = 0;
    int crees = 0;
    int misAJour = 0;
    int ouvrages = 0;        // codes of works, left alone
    int sansEmplacement = 0; // three other suppliers already: left alone
    int prixRefuses = 0;     // a price that is no number
    int echecs = 0;          // lines undone after a failed write
    bool annule = false;
};

// Reads every product of the source into the library through the article
// writer of the tariff imports, with the user's discounts of the usual
// manufacturers. `avance` is told of each product read and stops the run by
// answering false; what was written before stays.
BilanImport importeArticles(SourceProduits& source, dao::Database& societe, const ReglagesImport& reglages,
                            const std::function<bool(int lus)>& avance = {});

// The closing message of a run; `familles` is the number of families the CD
// source created, negative for the text files.
QString messageFin(int familles, const BilanImport& bilan);

} // namespace cletariff
