#pragma once

#include "exchange/import/CatalogueImport.h"

#include <QList>
#include <QVariant>

#include <optional>

// The model rules of an import row, on its converted values (one per
// catalogue line). Article lines by position: see `ImportChamp`.
namespace completions {

enum Article {
    Code = 0,
    Type = 3,
    Fournisseur = 7,
    Brut = 9,
    Remise1 = 10,
    Remise2 = 11,
    Net = 12,
    Fg = 13,
    Ben = 14,
    Pv = 15,
    Tva = 16,
    Reference = 17,
    Compte = 18,
};

// Tariff model lines.
enum Tarif { TarifFournisseur = 0, TarifArticle = 1, TarifBrut = 2, TarifRemise = 3, TarifNet = 4 };

// What the article rules compute besides the lines.
struct Calcul {
    double coef = 1;
    double remiseGlobale = 0;  // the first discount written
};

// `CompleteArticle`: false rejects the row (a discount of 100 % with a net
// price and no gross price).
bool CompleteArticle(const CatalogueImport& c, QList<QVariant>& v, Calcul& calcul);
// `CompleteOuvrage`: the VAT code within 0 to 5.
void CompleteOuvrage(const CatalogueImport& c, QList<QVariant>& v);
// `CompleteTarif`: the purchase prices with one discount; false rejects.
bool CompleteTarif(const CatalogueImport& c, QList<QVariant>& v);

// Gross from net under two discounts, rounded to `decimales`; nothing for a
// discount of 100 % (no gross price gives that net).
std::optional<double> brutDepuisNet(double net, double d1, double d2, int decimales);

double nombre(const QVariant& v);

} // namespace completions
