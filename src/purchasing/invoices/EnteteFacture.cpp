/*
 * Decides whether the date, supplier and currency of an invoice header may change, and applies the
 * first two. ChangeDate and ChangeFournisseur refuse a read-only invoice; once they accept a value
 * they put it in `entete` and set `modifie`, leaving the header row to a later save.
 */
#include "purchasing/invoices/FactureFournisseur.h"

#include "company/settings/Monnaie.h"
#include "documents/engine/EcheancesDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <algorithm>

namespace purchasing {

bool FactureFournisseur::ChangeDate(const QDate& date)
{
    if (!lectureSeule.isEmpty() || !date.isValid())
        return false;
    // The due dates come first: when the user declines, the header still holds its former date.
    if (existe) {
        auto f = base_.OpenTable(QStringLiteral("FactureFour"), QStringLiteral("Code"), QStringLiteral("="), {entete.Code});
        if (!f->NoMatch()
            && !MajReglementAvoir(base_, QStringLiteral("F"), *f, date,
                                  QStringLiteral("?#Confirmez-vous la mise à jour des dates@d'échéances de cette facture ?")))
            return false;
    }
    entete.Date = date;
    modifie = true;
    return true;
}

bool FactureFournisseur::ChangeFournisseur(const QString& code)
{
    const QString cle = code.trimmed().toUpper();
    if (cle.isEmpty() || !lectureSeule.isEmpty())
        return false;
    auto fournisseur = base_.OpenTable(QStringLiteral("Fournisseur"), QStringLiteral("Code"), QStringLiteral("="), {cle});
    if (fournisseur->NoMatch())
        return false;
    entete.CodeFou = cle;
    entete.ModeReg = fournisseur->Fields(QStringLiteral("ModeReg")).Value().toString().trimmed();
    modifie = true;
    return true;
}

bool FactureFournisseur::DeviseModifiable() const
{
    // One text line is enough to refuse, since aGarder counts it; blank rows do not.
    const bool sansLigne =
        std::none_of(lignes.begin(), lignes.end(), [](const LigneFactureFour& l) { return l.aGarder(); });
    return !existe && sansLigne && !EstPeriodeEuro();
}

} // namespace purchasing
