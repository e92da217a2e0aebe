#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

#include <optional>

// Stock movements as the movements window enters, changes and deletes them:
// the journal row and the article's stock move together or not at all.
namespace purchasing {

struct Mouvement {
    QString TypeMvt;  // "E" entry, "S" exit
    QDate Date;
    QString CodeElem;
    QString Fournisseur;
    double Quantite = 0;
    double PA = 0;
    QString Info;
    QString Provenance;  // "M" entered by hand; only those may change
};

std::optional<Mouvement> LitMouvement(dao::Database& base, qint64 numLig);

// Journals a movement entered by hand and applies it to the stock. A changed
// movement (`remplace`) is first taken back out of the stock its stored
// values moved. One transaction: false (reported) leaves stock and journal
// as they were.
bool EnregistreMouvement(dao::Database& base, const Mouvement& mouvement, std::optional<qint64> remplace = {});

// Takes the movement back out of its article's stock, its quantity and price
// rounded as they are shown; deleting the row is the caller's, inside the
// caller's transaction. False when the write failed (reported).
bool RetireMouvement(dao::Database& base, qint64 numLig);

// An article's stock as the window shows it; an article without stock row
// has none (stock 0, no average).
struct StockArticle {
    bool ligne = false;
    double stock = 0;  // supplied less consumed, each rounded to the quantity decimals
    double pamp = 0;
};
StockArticle LitStockArticle(dao::Database& base, const QString& article);

// The price an entry starts from: the supplier's net price for the article
// when a supplier is given (none without a tariff), else the article's `PA`.
std::optional<double> PrixEntree(dao::Database& base, const QString& article, const QString& fournisseur);

} // namespace purchasing
