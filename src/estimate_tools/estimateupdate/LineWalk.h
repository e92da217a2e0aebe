#pragma once

#include "documents/engine/LigneDocument.h"
#include "estimate_tools/estimateupdate/UpdateOptions.h"

#include <vector>

// The walk over the lines of one estimate that brings their purchase prices,
// cost and sale prices and their VAT codes up to date from the library.
namespace estimateupdate {

class LibraryPrices;

// The company and estimate figures the walk reads.
struct WalkRules {
    bool devisEuro = false;   // the estimate's prices are in euros (`DossierEuro`)
    bool societeEuro = false; // the company's amounts are in euros
    double tauxEuro = 6.55957; // francs for one euro
    int decPU = 2;
    bool pvBibliotheque = false; // `ModeCalcPVOuv` "S": work components too take the library price
    bool tempsMat = false;       // equipment lines count their time
};

// Those of the open company; `devisEuro` is left to each estimate.
WalkRules reglesParcours();

// A library purchase price in the estimate's currency.
double prixDansDevis(double prixBibliotheque, const WalkRules& regles);

// Rewrites the lines in place; the indexes of those whose stored values
// changed, in line order.
std::vector<int> parcourtLignes(std::vector<LigneDocument>& lignes, const Options& options,
                                const WalkRules& regles, LibraryPrices& bibliotheque);

} // namespace estimateupdate
