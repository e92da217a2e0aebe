/*
 * Turns a search key pressed in a cell into a request, and reads back the purchase price picked
 * from a list. cellSearch only fills in the request, without touching the database or opening
 * anything. The lookups further down each read one ElementPrixAchat row, found by element code and
 * price number.
 */
#include "documents/editor/CellSearch.h"

#include "documents/editor/PriceCascade.h"

namespace body {

CellSearchRequest cellSearch(const LigneDocument& l, int colonne, bool shift, const CellSearchContext& c)
{
    CellSearchRequest r;
    // Tested before the read-only state, so a column without a search yields None rather than
    // Refused even in a read-only document.
    const bool searched = colonne == 1 || colonne == 3 || colonne == 20 || (colonne == 21 && c.accountingLink);
    if (!searched)
        return r;
    if (c.readOnly) {
        r.kind = CellSearchKind::Refused;
        return r;
    }
    switch (colonne) {
    case 1:
        // Shift swaps the company's default: with worksFirst set, the plain key lists works and
        // Shift lists articles; without it, the reverse.
        if (shift != c.worksFirst) {
            r.kind = CellSearchKind::WorkList;
            r.typeListe = QStringLiteral("ELEMOUVDF");
        } else {
            r.kind = CellSearchKind::ArticleList;
            r.typeListe = QStringLiteral("ELEMARTDF");
        }
        r.mode = QStringLiteral("Selection");
        break;
    case 3:
        r.kind = CellSearchKind::DesignationEditor;
        break;
    case 20:
        // Shift is tested before the line type, so it asks for the supplier record on every kind
        // of line.
        if (shift) {
            r.kind = CellSearchKind::SupplierRecord;
        } else if (l.Type == u'F' || l.Type == u' ') {
            r.kind = CellSearchKind::PurchasePrices;
            r.typeListe = QStringLiteral("ELEMPA");
            r.mode = purchasePriceButtons();
            r.filtre = purchasePriceFilter(l.CodeElem.trimmed());
        } else {
            r.kind = CellSearchKind::Suppliers;
            r.typeListe = QStringLiteral("FOURNI");
            r.mode = QStringLiteral("Recherche");
        }
        break;
    // Only column 21 gets here, since the test at the top has turned away the other columns.
    default:
        r.kind = CellSearchKind::AccountChooser;
    }
    return r;
}

QString purchasePriceButtons()
{
    return QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,Ent,13,1;2,&Tous,F3,114,0:2002");
}

} // namespace body

#include "core/format/SqlText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace body {

PurchaseChoice readPurchasePrice(dao::Database& db, const QString& codeElem, int numPA)
{
    PurchaseChoice c;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT CodeFour, PaNet FROM ElementPrixAchat WHERE CodeElem = %1 AND NumPA = %2")
                                   .arg(sqlText(codeElem))
                                   .arg(numPA),
                               dao::dbOpenSnapshot);
    // Must precede the field reads; without a row the result keeps found at false and its other
    // fields at their defaults.
    if (rs->Eof())
        return c;
    c.found = true;
    // Derived from the price number alone; the row's supplier code is still read and returned.
    c.withoutSupplier = numPA == 5;
    c.fournisseur = rs->Fields(0).Value().toString().trimmed();
    c.paNet = rs->Fields(1).Value().toDouble();
    return c;
}

// Unlike readPurchasePrice, returns the code untrimmed, so trailing blanks must be expected when
// comparing.
QString preferredSupplier(dao::Database& db, const QString& code, int numPA)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT CodeFour FROM ElementPrixAchat WHERE CodeElem = %1 AND NumPA = %2")
                                   .arg(sqlText(code))
                                   .arg(numPA),
                               dao::dbOpenSnapshot);
    return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
}

PurchaseChoice readPurchasePrice(dao::Database& db, const QVariant& listKey)
{
    // A value that is not a list converts to an empty one and is caught by the size test, which
    // protects the two index reads.
    const QVariantList cle = listKey.toList();
    if (cle.size() < 2)
        return {};
    return readPurchasePrice(db, cle[0].toString(), cle[1].toInt());
}

} // namespace body
