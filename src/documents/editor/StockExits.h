#pragma once

#include "documents/engine/LigneDocument.h"
#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

#include <vector>

namespace body {

// "Facture [code]", or "Avoir [code]" for a credit note: the provenance of
// the invoice's stock movements.
QString stockExitLabel(const QString& code, bool avoir);

// Replaces the invoice's stock exits: its earlier movements are removed and
// their quantities given back to the stock, then each supply line with a
// quantity leaves the stock when enough of it is there. Runs in the
// caller's transaction; a refused write throws SaveRefused. The number of
// supplies that could not leave the stock.
int replaceStockExits(dao::Database& db, const QString& label, const QDate& date,
                      const std::vector<LigneDocument>& lignes);

// "i#n fourniture(s) n'a (n'ont) pu être sortie(s)@du stock ...".
QString stockShortfallText(int count);

} // namespace body
