/*
 * Brings an old company's tables up to date: import models copied from a reference database,
 * obsolete euro fields dropped, euro amounts moved into the main fields and net amounts worked
 * out. Rows are copied one by one only for the models; the value conversions build UPDATE
 * statements from the fields the table really declares, so an absent table or field shortens or
 * cancels a statement. Where a table has a euro flag, its amounts must be converted before
 * anything is derived from them.
 */
#include "utilities/reorganisation/OldStructureSteps.h"

#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "utilities/reorganisation/Tolerant.h"

#include <QStringList>

#include <optional>

namespace reorg {

namespace {

// Replaces the rows of the company's table by those of the reference. The reference is looked at
// before the delete, so a table that is missing or empty there leaves the company's rows alone.
void copyTable(dao::Database& reference, dao::Database& company, const QString& table)
{
    std::unique_ptr<dao::Recordset> from, to;
    tolerant([&] { from = reference.OpenRecordset(table, dao::dbOpenTable); });
    tolerant([&] { to = company.OpenRecordset(table, dao::dbOpenTable); });
    if (!from || from->Eof())
        return;
    // Optional because beginning the transaction may itself fail; the copy then goes on without
    // one, and there is nothing to commit.
    std::optional<dao::Transaction> transaction;
    tolerant([&] { transaction.emplace(company); });
    executeTolerant(company, QStringLiteral("DELETE * FROM ") + table);
    if (to) {
        // The outer guard ends the loop when reading the reference fails; the inner ones give up
        // only a row or a single value, and the rest goes on.
        tolerant([&] {
            for (; !from->Eof(); from->MoveNext()) {
                const QVector<QVariant> values = from->Values();
                if (!tolerant([&] { to->AddNew(); }))
                    continue;
                // Values are matched by position, not by name, so both tables must declare their
                // fields in the same order. A value with no field at its position is passed over.
                for (int i = 0; i < values.size(); ++i)
                    tolerant([&] { assignTolerant(to->Fields(i), values.at(i)); });
                saveRow(*to);
            }
        });
        tolerant([&] { to->Close(); });
    }
    if (transaction)
        tolerant([&] { transaction->Commit(); });
    tolerant([&] { from->Close(); });
}

// Eight totals, then three fields for each index from 0 to 5 (HT0Euro, HTNet0Euro, TVA0Euro and so
// on): 26 names.
QStringList documentEuroFields()
{
    QStringList fields{QStringLiteral("TotalPVEuro"),  QStringLiteral("TotalHTEuro"), QStringLiteral("TotalHTNetEuro"),
                       QStringLiteral("TotalTVAEuro"), QStringLiteral("TvaReelleEuro"), QStringLiteral("TotalTTCEuro"),
                       QStringLiteral("AcompteEuro"),  QStringLiteral("VarianteEuro")};
    for (int i = 0; i <= 5; ++i)
        fields << QStringLiteral("HT%1Euro").arg(i) << QStringLiteral("HTNet%1Euro").arg(i)
               << QStringLiteral("TVA%1Euro").arg(i);
    return fields;
}

void dropFields(dao::Database& company, const QString& table, const QStringList& fields)
{
    // Each deletion is guarded on its own, so a field already gone does not keep the following
    // ones from being dropped.
    for (const QString& field : fields)
        tolerant([&] { company.TableDefs()[table].Fields().Delete(field); });
}

// The fields of `table` among `names`, spelt as declared; none when the
// table is missing.
QStringList declaredAmong(dao::Database& company, const QString& table, const QStringList& names)
{
    QStringList found;
    tolerant([&] {
        const dao::Fields declared = company.TableDefs()[table].Fields();
        for (int i = 0; i < declared.Count(); ++i)
            if (const QString name = declared[i].Name(); names.contains(name, Qt::CaseInsensitive))
                found << name;
    });
    return found;
}

// Brackets let the engine take a name that holds a space or is a reserved word.
QString bracketed(const QString& field)
{
    return QLatin1Char('[') + field + QLatin1Char(']');
}

// Each field of `pairs` := the field after it, over the rows `where` picks
// (every row when empty), in one statement; a pair either side of which the
// table lacks is passed over. The engine copies the values itself: no row
// goes through the program.
void copyColumns(dao::Database& company, const QString& table, const QList<QPair<QString, QString>>& pairs,
                 const QString& where = {})
{
    QStringList names;
    for (const auto& [to, from] : pairs)
        names << to << from;
    // Both sides are checked beforehand because the engine rejects a whole statement for one
    // unknown field, which would lose the valid pairs too.
    const QStringList declared = declaredAmong(company, table, names);
    QStringList sets;
    for (const auto& [to, from] : pairs)
        if (declared.contains(to, Qt::CaseInsensitive) && declared.contains(from, Qt::CaseInsensitive))
            sets << bracketed(to) + QStringLiteral(" = ") + bracketed(from);
    if (sets.isEmpty())
        return;
    // For Client with both pairs declared: UPDATE [Client] SET [CA] = [CAEuro], [Solde] =
    // [SoldeEuro] WHERE [CalculEuro] <> 0.
    executeTolerant(company, QStringLiteral("UPDATE ") + bracketed(table) + QStringLiteral(" SET ")
                                 + sets.join(QStringLiteral(", "))
                                 + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
}

// The rows kept in euros; none when the table has no such flag (a Null
// flag is no euro either).
QString keptInEuro(dao::Database& company, const QString& table)
{
    // Callers must test for the empty result and skip the copy: passed on to copyColumns as it is,
    // it would mean every row.
    return declaredAmong(company, table, {QStringLiteral("CalculEuro")}).isEmpty() ? QString()
                                                                                    : QStringLiteral("[CalculEuro] <> 0");
}

// NetAPayer := TotalTTC - Acompte (a Null counting as 0), rounded to four
// decimals as Arrondit rounds: the same operations on the same doubles.
void netOfDeposit(dao::Database& company, const QString& table)
{
    const QStringList fields{QStringLiteral("TotalTTC"), QStringLiteral("Acompte"), QStringLiteral("NetAPayer")};
    // All three fields are needed; with one missing, the table is left as it is.
    if (declaredAmong(company, table, fields).size() < fields.size())
        return;
    // Int rounds down, so the added 0.500001 makes it round to nearest: a total of 100.12345 with
    // a Null deposit gives 1001234.5, then 1001235.000001, cut to 1001235 and stored as 100.1235.
    executeTolerant(company, QStringLiteral("UPDATE ") + bracketed(table)
                                 + QStringLiteral(" SET [NetAPayer] = Int((IIf(IsNull([TotalTTC]), 0, [TotalTTC])"
                                                  " - IIf(IsNull([Acompte]), 0, [Acompte])) * 10000 + 0.500001) / 10000"));
}

// Works in a fixed order: lines, then invoice totals, then the net to pay, which reads a total the
// step before may have changed.
void convertSupplierInvoices(dao::Database& company)
{
    const QString invoices = QStringLiteral("FactureFour");
    // Hidden fields stay in the table: the copies below still read the euro ones.
    hideFields(company, invoices,
               {QStringLiteral("TotalHTEuro"), QStringLiteral("TotalTvaEuro"), QStringLiteral("TotalTTCEuro"),
                QStringLiteral("TotalNetEuro"), QStringLiteral("MontantComptant"), QStringLiteral("MontantComptantEuro"),
                QStringLiteral("MontantEch1"), QStringLiteral("MontantEch1Euro"), QStringLiteral("MontantEch2"),
                QStringLiteral("MontantEch2Euro"), QStringLiteral("DateEch1"), QStringLiteral("DateEch2")});
    if (const QString euro = keptInEuro(company, invoices); !euro.isEmpty()) {
        // The lines first, while the invoices' flags pick them; a line
        // belongs to its invoice whatever the case of its code, as the
        // index sorts them together.
        if (!declaredAmong(company, invoices, {QStringLiteral("Code")}).isEmpty())
            copyColumns(company, QStringLiteral("FactureFourLigne"), {{QStringLiteral("PA"), QStringLiteral("PAEuro")}},
                        QStringLiteral("[Code] IN (SELECT [Code] FROM [FactureFour] WHERE ") + euro + QLatin1Char(')'));
        copyColumns(company, invoices,
                    {{QStringLiteral("TotalHT"), QStringLiteral("TotalHTEuro")},
                     {QStringLiteral("TotalTVA"), QStringLiteral("TotalTvaEuro")},
                     {QStringLiteral("TotalTTC"), QStringLiteral("TotalTTCEuro")},
                     {QStringLiteral("TotalNet"), QStringLiteral("TotalNetEuro")}},
                    euro);
    }
    // Runs for every invoice, flagged or not, and after the euro copy: a flagged invoice with
    // TotalNet 656 and TotalNetEuro 100 ends with 100 in both TotalNet and NetAPayer, an unflagged
    // one keeps 656.
    copyColumns(company, invoices, {{QStringLiteral("NetAPayer"), QStringLiteral("TotalNet")}});
}

} // namespace

// A reference that cannot be opened leaves the company's models untouched, with no error raised to
// the caller.
void importModels(dao::Database& company, const QString& referencePath)
{
    std::unique_ptr<dao::Database> reference;
    if (!tolerant([&] { reference = dao::OpenDatabase(referencePath); }))
        return;
    copyTable(*reference, company, QStringLiteral("ImportModele"));
    copyTable(*reference, company, QStringLiteral("ImportChamp"));
    tolerant([&] { reference->Close(); });
}

// The values go with the fields, without being copied first. convertDocumentValues reads none of
// the fields dropped here, so the two do not depend on each other's order.
void dropEuroFields(dao::Database& company)
{
    const QStringList documents = documentEuroFields();
    dropFields(company, QStringLiteral("Devis"), documents);
    dropFields(company, QStringLiteral("Facture"), documents);
    dropFields(company, QStringLiteral("DevisPoste"), {QStringLiteral("MontantEuro")});
    dropFields(company, QStringLiteral("FacturePoste"), {QStringLiteral("MontantEuro")});
    dropFields(company, QStringLiteral("SysStatCht"), {QStringLiteral("TotalHTEuro")});
    dropFields(company, QStringLiteral("SysStatCli"), {QStringLiteral("TotalHTEuro")});
}

// Clients and supplier invoices take over their euro values where flagged; quotes and invoices get
// only a net computed from the total and deposit they already hold.
void convertDocumentValues(dao::Database& company)
{
    // Each change is one statement over the whole table, in a transaction.
    hideFields(company, QStringLiteral("Client"), {QStringLiteral("CAEuro"), QStringLiteral("SoldeEuro")});
    inTransaction(company, [&] {
        if (const QString euro = keptInEuro(company, QStringLiteral("Client")); !euro.isEmpty())
            copyColumns(company, QStringLiteral("Client"),
                        {{QStringLiteral("CA"), QStringLiteral("CAEuro")}, {QStringLiteral("Solde"), QStringLiteral("SoldeEuro")}},
                        euro);
    });
    inTransaction(company, [&] { netOfDeposit(company, QStringLiteral("Devis")); });
    hideFields(company, QStringLiteral("Facture"),
               {QStringLiteral("Comptant"), QStringLiteral("Ech1"), QStringLiteral("Ech2"), QStringLiteral("DateEch1"),
                QStringLiteral("DateEch2")});
    inTransaction(company, [&] { netOfDeposit(company, QStringLiteral("Facture")); });
    inTransaction(company, [&] {
        // No deposit is subtracted here: the net to pay is the full total, for every row.
        copyColumns(company, QStringLiteral("CmdFou"), {{QStringLiteral("NetAPayer"), QStringLiteral("TotalTTC")}});
    });
    // Lines, totals and net share one transaction, since the lines are picked through their
    // invoices and must change along with them.
    inTransaction(company, [&] { convertSupplierInvoices(company); });
}

} // namespace reorg
