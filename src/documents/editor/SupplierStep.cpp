/*
 * Checks a supplier or subcontractor code for a line and, for a supply with a reference, brings in
 * that supplier's price. The existence check goes through a replaceable function and comes before
 * the price lookup. A false result tells the caller to give up the entry; the code itself is not
 * stored here, only the cost may change.
 */
#include "documents/editor/SupplierStep.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/ModifValeurLigne.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <optional>

namespace body {

namespace {

bool found(dao::Database& db, const QString& sql)
{
    return !db.OpenRecordset(sql, dao::dbOpenSnapshot)->Eof();
}

// No value means that the supplier has no price for the article, which is different from a price
// of 0.
std::optional<double> purchasePrice(dao::Database& db, const QString& fournisseur, const QString& article)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT PaNet FROM ElementPrixAchat WHERE CodeFour = %1 AND CodeElem = %2")
                                   .arg(sqlText(fournisseur), sqlText(article)),
                               dao::dbOpenSnapshot);
    if (rs->Eof())
        return std::nullopt;
    return rs->Fields(0).Value().toDouble();
}

} // namespace

std::function<bool(BodyDocument&, const QString&)>& supplierExists()
{
    // Returned by reference, so assigning to the result replaces the check for all later calls.
    static std::function<bool(BodyDocument&, const QString&)> f = [](BodyDocument& doc, const QString& code) {
        return found(doc.database(), QStringLiteral("SELECT Code FROM Fournisseur WHERE Code = ") + sqlText(code));
    };
    return f;
}

bool SetFourSsTrait(BodyDocument& doc, int Op, const QString& code, int NumLig)
{
    const LigneDocument& l = doc.store().line(NumLig);
    const bool sousTraitant = l.Type == kSection || l.Type == kWork;
    const bool fourniture = l.Type == u'F' || l.Type == u' ';
    // An empty code is accepted without a lookup, which lets a supplier be cleared.
    if ((!sousTraitant && !fourniture) || code.isEmpty())
        return true;
    if (!supplierExists()(doc, code))
        return false;
    // The price step needs a real supply with a reference: a free line, a work or a section is
    // done once the code exists.
    if (Op == 1 || l.Type != u'F' || l.CodeElem.trimmed().isEmpty())
        return true;
    const std::optional<double> prix = purchasePrice(doc.database(), code, l.CodeElem.trimmed());
    if (!prix) {
        // Choosing the first button keeps the supplier and leaves the cost as it is; another
        // answer refuses the code.
        return AfficheMessage(QStringLiteral("i#Aucun tarif de cet article n'a@été défini pour ce fournisseur."),
                              QStringLiteral("Fournisseur"), QStringLiteral("+&Ignorer;-&Annuler"))
               == 1;
    }
    return ModifValeurLigne(doc, NumLig, 5, *prix);
}

} // namespace body
