#pragma once

#include <QString>

#include <optional>

// One article of the wholesale group's tariff, from its CD database or from
// one of its text files, and the rules that turn it into the library's.
namespace cletariff {

struct ProduitCle {
    QString identifiant; // the manufacturer's
    QString codeProduit;
    QString libelle;
    std::optional<double> prix; // public price; none when the tariff's text is not a number
    QString unite;
    QString codeTaxe;
    QString codeRemise;
    QString codeFamille;
    QString info;
    QString categorie;
};

// The family code of a manufacturer: "12" gives "0012.", "12345" "2345.".
QString FormateCodeConstructeur(const QString& identifiant);

// Identifier + "-" + product code, or the product code alone past 20
// characters.
QString codeArticle(const QString& identifiant, const QString& codeProduit);

// The CD's price text as a decimal value ("12.5", "12,50", "1 250,00");
// none when it is no number.
std::optional<double> prixCd(const QString& texte);

// The price of a text-file line, given in hundredths ("0000001250").
std::optional<double> prixFichier(const QString& texte);

// The line of a tariff text file (69 or 73 characters) as a product.
ProduitCle ligneFichier(QString ligne);

struct Remise {
    double D = 0; // the one discount equal to the chain, in %
    double N = 0; // the net price
};

// Two cascaded discounts on the public price P, rounded to `decPU`.
Remise remiseCascade(double P, double R1, double R2, int decPU);

} // namespace cletariff
