#pragma once

#include "documents/engine/LigneDocument.h"
#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>

namespace body {

// What a search request (F4, Shift+F4) in a cell opens.
enum class CellSearchKind {
    None,            // nothing: the key goes on as any function key
    Refused,         // read-only document: a beep
    ArticleList,
    WorkList,
    PurchasePrices,  // the purchase prices of the line's article
    Suppliers,
    SupplierRecord,
    AccountChooser,
    DesignationEditor,
};

struct CellSearchRequest {
    CellSearchKind kind = CellSearchKind::None;
    QString typeListe;
    QString mode;
    QString filtre;
};

struct CellSearchContext {
    bool readOnly = false;
    bool worksFirst = false;     // the company searches works first
    bool accountingLink = false;
};

CellSearchRequest cellSearch(const LigneDocument& ligne, int colonne, bool shift, const CellSearchContext& contexte);

// The buttons of the purchase price list opened from a line.
QString purchasePriceButtons();

} // namespace body

namespace body {

// A purchase price chosen in the list of a line's article.
struct PurchaseChoice {
    bool found = false;
    bool withoutSupplier = false; // price number 5: its cost applies directly
    QString fournisseur;
    double paNet = 0;
};
PurchaseChoice readPurchasePrice(dao::Database& db, const QString& codeElem, int numPA);
// From the key of the purchase-price list (element, price number); a key
// short of either finds nothing.
PurchaseChoice readPurchasePrice(dao::Database& db, const QVariant& listKey);
// The supplier of an element's purchase price numPA, as stored; empty when none.
QString preferredSupplier(dao::Database& db, const QString& code, int numPA);

} // namespace body
