#pragma once

// The prices an imported article gets from the tariff's public price P and
// net price N, under the rates of the import window.
namespace cletariff {

struct TauxImport {
    double fg = 0;       // overheads %, of new articles
    double ben = 0;      // profit %, of new articles
    bool fgVide = true;  // "Frais généraux" left empty
    bool benVide = true; // "Bénéfice" left empty
    bool prixVente = false; // the tariff price is a sale price ("PV")
};

struct PrixArticle {
    double PA = 0;
    double Fg = 0;
    double Pr = 0;
    double Ben = 0;
    double coef = 1;
    double Pv = 0;
};

// A new article: the tariff price is its cost price when it is not a sale
// price and no overheads were given, its sale price when it is one and no
// profit was given; otherwise the rates make the prices.
PrixArticle prixNouvelArticle(double P, double N, const TauxImport& taux, int decPU);

// An article already there keeps its own overheads and coefficient.
PrixArticle prixArticleExistant(double N, double fgArticle, double coefArticle, int decPU);

// A tariff amount in the company's currency: multiplied by the rate from
// euros into francs, divided from francs into euros, else unchanged.
double enMonnaieSociete(double montant, bool tarifEuro, bool dossierEuro, double taux, int decPU);

} // namespace cletariff
