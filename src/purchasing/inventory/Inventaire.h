#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <optional>

// The inventory sets an article's stock row directly: no movement is
// journalled.
namespace purchasing {

struct ValeursInventaire {
    double appro = 0;    // QttAppro
    double conso = 0;    // QttConso
    double pamp = 0;
    double seuil = 0;    // SeuilSecu
    double normale = 0;  // QteNormale, the rolling stock

    double stock() const { return appro - conso; }
    // Never below 0: a negative stock is worth nothing.
    double valeur() const;
};

enum class ChampInventaire { Appro, Conso, Stock, Pamp, Valeur, Seuil, Normale };

// One field of the window was left with `saisie`: the others follow. A new
// stock moves the supplied quantity up or the consumed one up; a value sets
// the average from the stock, and is refused (false, nothing changed) when
// the stock is not above 0.
bool CalculeInventaire(ValeursInventaire& v, ChampInventaire champ, double saisie);

// The article's stock row; none without one.
std::optional<ValeursInventaire> LitInventaire(dao::Database& base, const QString& article);

// Writes the article's row, created when missing; an average of 0 leaves
// the stored one. False when the write failed (reported).
bool EnregistreInventaire(dao::Database& base, const QString& article, const ValeursInventaire& v);

// The values of a global update; a value left out changes nothing, a 0
// given forces 0.
struct MajInventaire {
    std::optional<double> appro, conso, stock, pamp, seuil, normale;
    bool vide() const { return !appro && !conso && !stock && !pamp && !seuil && !normale; }
};

enum class ResultatMaj { SansStock, Inchange, MisAJour, Echec };

// Applies the update to one marked article that has a stock row. The
// threshold and the rolling stock are written only together and only when
// the rolling stock stays at or above the threshold.
ResultatMaj AppliqueMajInventaire(dao::Database& base, const QString& article, const MajInventaire& maj);

// The closing message of a global update of `n` articles.
QString MessageMajInventaire(int n);

} // namespace purchasing
