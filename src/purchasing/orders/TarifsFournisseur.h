#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <optional>

// The supplier tariffs of an article (`ElementPrixAchat`, at most three,
// numbered from 1, in the company's currency) as an order reads and keeps
// them up to date.
namespace purchasing {

struct PrixTarif {
    double prix = 0;    // gross
    double remise = 0;  // percent
};

// The tariff of the supplier for the article, if any.
std::optional<PrixTarif> TarifFournisseur(dao::Database& base, const QString& fournisseur, const QString& article);

// The price an order line of the article starts from: the supplier's
// tariff, else the article's main tariff (no price when that is missing),
// else the article's `PA` without discount. In the company's currency.
PrixTarif PrixAchatArticle(dao::Database& base, const QString& fournisseur, const QString& article);

// The supplier's tariff takes the price and discount; when it is the
// article's main tariff the article's `PA`, `Pr` and `Pv` follow and the
// works using it are queued for recalculation (`ouvragesMarques` set when
// any was). False when nothing could be written (no tariff, or a failed
// write, reported). `net`, when given, is the net price kept as it is
// rather than computed back from the rounded discount.
bool MajTarifFour(dao::Database& base, const QString& fournisseur, const QString& article, double prix,
                  double remise, bool& ouvragesMarques, std::optional<double> net = std::nullopt);

// The supplier's tariff takes a net price, its discount staying and its
// public price found back from it; the article follows as above.
bool MajTarifNetFour(dao::Database& base, const QString& fournisseur, const QString& article, double net,
                     bool& ouvragesMarques);

enum class AjoutTarif { Ajoute, Existant, Limite, Echec };

// Adds the supplier's tariff as the article's next one: nothing when the
// supplier has one already; refused beyond three with the limit message.
AjoutTarif AjouteTarifFour(dao::Database& base, const QString& fournisseur, const QString& article, double prix,
                           double remise);

} // namespace purchasing
