#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVector>

// The supplier-order lines destined to a site, taken into its consumption.
namespace followup {

class PendingEntries;
class TrancheTree;
struct ConsumptionLine;

struct SiteOrderLine {
    QString commande;
    int id = 0;
    int numLig = 0;
    QString codeElem;
    QString libelle;
    QString unite;
    double paNet = 0;
    bool calculEuro = true;
    double qte = 0;      // the site's share
    double qteConso = 0; // of it already taken in
};

// The site's shares of article and free lines, by order and line.
QVector<SiteOrderLine> siteOrderLines(dao::Database& db, const QString& suivi);

// Adds what remains of each chosen share to the line of its article (by
// label for a line without article, a new unreferenced supply when there is
// none) at the order's price, on tranche `current`; the share is marked
// taken in the pending entries, written at validation only. Gives the
// number of shares that brought something.
int integreCommandes(dao::Database& db, const QString& suivi, const QVector<SiteOrderLine>& chosen,
                     QVector<ConsumptionLine>& lines, PendingEntries& pending, int current);

} // namespace followup
