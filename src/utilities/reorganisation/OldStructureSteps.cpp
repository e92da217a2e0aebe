#include "utilities/reorganisation/OldStructureSteps.h"

#include "core/format/Arrondit.h"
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

void copyTable(dao::Database& reference, dao::Database& company, const QString& table)
{
    std::unique_ptr<dao::Recordset> from, to;
    tolerant([&] { from = reference.OpenRecordset(table, dao::dbOpenTable); });
    tolerant([&] { to = company.OpenRecordset(table, dao::dbOpenTable); });
    if (!from || from->Eof())
        return;
    std::optional<dao::Transaction> transaction;
    tolerant([&] { transaction.emplace(company); });
    executeTolerant(company, QStringLiteral("DELETE * FROM ") + table);
    if (to) {
        tolerant([&] {
            for (; !from->Eof(); from->MoveNext()) {
                const QVector<QVariant> values = from->Values();
                if (!tolerant([&] { to->AddNew(); }))
                    continue;
                for (int i = 0; i < values.size(); ++i)
                    tolerant([&] { to->Fields(i).SetValue(values.at(i)); });
                saveRow(*to);
            }
        });
        tolerant([&] { to->Close(); });
    }
    if (transaction)
        tolerant([&] { transaction->Commit(); });
    tolerant([&] { from->Close(); });
}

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
    for (const QString& field : fields)
        tolerant([&] { company.TableDefs()[table].Fields().Delete(field); });
}

// NetAPayer := TotalTTC - Acompte, kept to four decimals.
const QStringList kNetOfDepositFields{QStringLiteral("TotalTTC"), QStringLiteral("Acompte"),
                                      QStringLiteral("NetAPayer")};
void netOfDeposit(dao::Recordset&, NamedFields& fields)
{
    dao::Field total = fields.find(QStringLiteral("TotalTTC"));
    dao::Field deposit = fields.find(QStringLiteral("Acompte"));
    dao::Field net = fields.find(QStringLiteral("NetAPayer"));
    if (!total.IsValid() || !deposit.IsValid() || !net.IsValid())
        return;
    tolerant([&] { net.SetValue(Arrondit(total.Value().toDouble() - deposit.Value().toDouble(), 4)); });
}

bool keptInEuro(NamedFields& fields)
{
    return readField(fields, QStringLiteral("CalculEuro"), false).toBool();
}

void supplierLinesInEuro(dao::Recordset& lines, const QVariant& code)
{
    tolerant([&] {
        lines.Seek(QStringLiteral(">="), {code});
        for (; !lines.NoMatch() && !lines.Eof(); lines.MoveNext()) {
            if (lines.Fields(QStringLiteral("Code")).Value() != code)
                break;
            if (!tolerant([&] { lines.Edit(); }))
                continue;
            copyField(lines, QStringLiteral("PA"), QStringLiteral("PAEuro"));
            saveRow(lines);
        }
    });
}

void convertSupplierInvoices(dao::Database& company)
{
    hideFields(company, QStringLiteral("FactureFour"),
               {QStringLiteral("TotalHTEuro"), QStringLiteral("TotalTvaEuro"), QStringLiteral("TotalTTCEuro"),
                QStringLiteral("TotalNetEuro"), QStringLiteral("MontantComptant"), QStringLiteral("MontantComptantEuro"),
                QStringLiteral("MontantEch1"), QStringLiteral("MontantEch1Euro"), QStringLiteral("MontantEch2"),
                QStringLiteral("MontantEch2Euro"), QStringLiteral("DateEch1"), QStringLiteral("DateEch2")});
    auto lines = openTolerant(company, QStringLiteral("FactureFourLigne"), QStringLiteral("CodeNumLig"));
    const QStringList fields{QStringLiteral("Code"),        QStringLiteral("CalculEuro"),   QStringLiteral("TotalHT"),
                             QStringLiteral("TotalHTEuro"), QStringLiteral("TotalTVA"),     QStringLiteral("TotalTvaEuro"),
                             QStringLiteral("TotalTTC"),    QStringLiteral("TotalTTCEuro"), QStringLiteral("TotalNet"),
                             QStringLiteral("TotalNetEuro"), QStringLiteral("NetAPayer")};
    walkTable(company, QStringLiteral("FactureFour"), QStringLiteral("Code"), fields,
              [&](dao::Recordset&, NamedFields& f) {
                  if (keptInEuro(f)) {
                      copyField(f, QStringLiteral("TotalHT"), QStringLiteral("TotalHTEuro"));
                      copyField(f, QStringLiteral("TotalTVA"), QStringLiteral("TotalTvaEuro"));
                      copyField(f, QStringLiteral("TotalTTC"), QStringLiteral("TotalTTCEuro"));
                      copyField(f, QStringLiteral("TotalNet"), QStringLiteral("TotalNetEuro"));
                      if (lines)
                          supplierLinesInEuro(*lines, readField(f, QStringLiteral("Code")));
                  }
                  copyField(f, QStringLiteral("NetAPayer"), QStringLiteral("TotalNet"));
              });
    if (lines)
        tolerant([&] { lines->Close(); });
}

} // namespace

void importModels(dao::Database& company, const QString& referencePath)
{
    std::unique_ptr<dao::Database> reference;
    if (!tolerant([&] { reference = dao::OpenDatabase(referencePath); }))
        return;
    copyTable(*reference, company, QStringLiteral("ImportModele"));
    copyTable(*reference, company, QStringLiteral("ImportChamp"));
    tolerant([&] { reference->Close(); });
}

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

void convertDocumentValues(dao::Database& company)
{
    const QString code = QStringLiteral("Code");
    hideFields(company, QStringLiteral("Client"), {QStringLiteral("CAEuro"), QStringLiteral("SoldeEuro")});
    inTransaction(company, [&] {
        const QStringList fields{QStringLiteral("CalculEuro"), QStringLiteral("CA"), QStringLiteral("CAEuro"),
                                 QStringLiteral("Solde"), QStringLiteral("SoldeEuro")};
        walkTable(company, QStringLiteral("Client"), code, fields, [](dao::Recordset&, NamedFields& f) {
            if (!keptInEuro(f))
                return;
            copyField(f, QStringLiteral("CA"), QStringLiteral("CAEuro"));
            copyField(f, QStringLiteral("Solde"), QStringLiteral("SoldeEuro"));
        });
    });
    inTransaction(company,
                  [&] { walkTable(company, QStringLiteral("Devis"), code, kNetOfDepositFields, netOfDeposit); });
    hideFields(company, QStringLiteral("Facture"),
               {QStringLiteral("Comptant"), QStringLiteral("Ech1"), QStringLiteral("Ech2"), QStringLiteral("DateEch1"),
                QStringLiteral("DateEch2")});
    inTransaction(company,
                  [&] { walkTable(company, QStringLiteral("Facture"), code, kNetOfDepositFields, netOfDeposit); });
    inTransaction(company, [&] {
        const QStringList fields{QStringLiteral("NetAPayer"), QStringLiteral("TotalTTC")};
        walkTable(company, QStringLiteral("CmdFou"), code, fields, [](dao::Recordset&, NamedFields& f) {
            copyField(f, QStringLiteral("NetAPayer"), QStringLiteral("TotalTTC"));
        });
    });
    inTransaction(company, [&] { convertSupplierInvoices(company); });
}

} // namespace reorg
