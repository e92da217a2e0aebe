/*
 * Works out two figures again, CA and Solde, for the rows of a customer or supplier table and
 * writes them into those rows. RecalculeCumulsCopies walks the table and hands each row to one of
 * two helpers, which take the party's code from the row and the currency settings from
 * documentSettings(). CA is the invoiced total, Solde that total less the payments. CopieDonnees
 * calls it inside the group's transaction, so the group's rollback undoes these updates too.
 */
#include "utilities/datacopy/PartyTotals.h"

#include "core/settings/DocumentSettings.h"
#include "parties/customers/MontantsClient.h"
#include "parties/suppliers/EncoursFournisseur.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"

namespace utilities {

namespace {

struct Cumuls {
    double ca = 0;
    double solde = 0;
};

Cumuls customer(dao::Database& base, dao::Recordset& row, const QString& programme)
{
    const DocumentSettings& s = documentSettings();
    const QVariant euro = row.Fields(QStringLiteral("CalculEuro")).Value();
    // A null CalculEuro falls back to the company's own currency setting.
    const ContexteMontants c{row.Fields(QStringLiteral("Code")).Value().toString().trimmed(),
                             euro.isNull() ? s.DossierEuro : euro.toBool(), s.TauxEuro, s.DecPTot};
    // A base without the table counts as no invoices, not as an error.
    const double ca = base.TableDefs().Contains(QStringLiteral("Facture")) ? ChiffreAffairesClient(base, c) : 0.0;
    // Invoices of 1200 and payments of 900 give CA 1200 and Solde 300.
    return {ca, ca - ReglementsClient(c, programme)};
}

Cumuls supplier(dao::Database& base, dao::Recordset& row, const QString& programme)
{
    const DocumentSettings& s = documentSettings();
    const ContexteEncours c{row.Fields(QStringLiteral("Code")).Value().toString().trimmed(), s.DossierEuro,
                            s.TauxEuro, s.DecPTot};
    const double factures =
        base.TableDefs().Contains(QStringLiteral("FactureFour")) ? FacturesFournisseur(base, c) : 0.0;
    return {factures, factures - ReglementsFournisseur(c, programme)};
}

} // namespace

void RecalculeCumulsCopies(dao::Database& base, const QString& table, const QString& programme)
{
    // Any name other than exactly "Client" takes the supplier path.
    const bool clients = table == QLatin1String("Client");
    auto rs = base.OpenRecordset(table, dao::dbOpenTable);
    for (; !rs->Eof(); rs->MoveNext()) {
        const Cumuls cumuls = clients ? customer(base, *rs, programme) : supplier(base, *rs, programme);
        rs->Edit();
        rs->Fields(QStringLiteral("CA")).SetValue(cumuls.ca);
        rs->Fields(QStringLiteral("Solde")).SetValue(cumuls.solde);
        rs->Update();
    }
}

} // namespace utilities
