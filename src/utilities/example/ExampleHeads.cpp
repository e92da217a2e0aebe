/*
 * Creates document headers in the company database in two ways: from scratch, with the customer's
 * texts copied out of his Client row, or by transferring an estimate or an earlier invoice into a
 * new one. A transfer reads the source header into a TransferredInvoice, lets the invoicing engine
 * create the invoice, then overwrites that invoice's header with the source's texts, the engine's
 * work and the overwriting sharing one transaction. A lookup or transfer that fails ends in
 * refused(), which throws, so the code after it can count on its recordset.
 */
#include "utilities/example/ExampleHeads.h"
#include "utilities/example/ExampleRows.h"

#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/tables/Tables.h"
#include "documents/engine/DocumentHeader.h"
#include "documents/engine/HeaderColumns.h"
#include "documents/engine/InvoiceTransfer.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <algorithm>

namespace example {

void writeHead(const QString& table, const DocumentHead& h)
{
    auto client = database().OpenRecordset(QStringLiteral("Client"), dao::dbOpenTable);
    client->SetIndex(QStringLiteral("PrimaryKey"));
    // The index must be chosen before the key lookup. The recordset then stays on the customer's
    // row, which the text() lambda below reads column by column.
    if (!ChercheCle(client.get(), QStringLiteral("="), {h.client}))
        refused(QStringLiteral("Client inconnu : ") + h.client);
    auto text = [&client](const char* column) { return readColumn(*client, QString::fromLatin1(column), QString()).toString(); };
    HeaderEntry e;
    e.code = h.code;
    e.codeClient = h.client;
    e.civilite = text("Civilite");
    e.nom = text("Nom");
    e.interloc = text("Interloc");
    e.adr = text("Adr");
    e.adrSuite = text("SuiteAdr");
    e.cp = text("CP");
    e.ville = text("Ville");
    e.tel = text("Tel");
    e.fax = text("Fax");
    e.adrTrav = h.adrTrav;
    e.cpTrav = h.cpTrav;
    e.villeTrav = h.villeTrav;
    e.sujet = h.sujet;

    const CompanyParameters& societe = companyParameters();
    const bool facture = table == QLatin1String("Facture");
    auto rs = database().OpenRecordset(table, dao::dbOpenTable);
    rs->AddNew();
    auto set = [&rs](const char* column, const QVariant& value) { rs->Fields(QString::fromLatin1(column)).SetValue(value); };
    set("Code", h.code);
    set("Date", dateValue(h.date));
    set("DateTrav", dateValue(h.dateTrav));
    writeHeaderTexts(*rs, e);
    set("CalculEuro", true);
    set("DossierEuro", societe.DossierEuro);
    // The customer's column is ModeReg, the document's ModReg. A credit note gets no payment
    // terms.
    if (!h.avoir)
        set("ModReg", text("ModeReg"));
    // Copies the five current VAT rates into Taux1 to Taux5, so the document holds its own rates.
    for (int i = 1; i <= 5; ++i)
        set(QStringLiteral("Taux%1").arg(i).toLatin1().constData(), TauxTva(i));
    if (!facture) {
        set("Etat", h.etat);
    } else {
        set("Avoir", h.avoir);
        set("TvaEnc", societe.TvaEnc);
        // A new invoice opens its own series at 1, and its retention date falls a year after its
        // own: 5 October 2026 gives 5 October 2027.
        if (!h.avoir) {
            set("NumOrdre", 1);
            set("RG", societe.RG);
            set("DateRG", dateValue(h.date.addYears(1)));
        }
    }
    rs->Update();
}

namespace {

// What the header writes over a transferred invoice: its own date and the
// texts of the document it comes from.
void writeTransferredHead(const QString& code, const QString& sourceTable, const QString& source, const QDate& date)
{
    auto from = openDocumentHeader(database(), sourceTable, source);
    auto rs = openDocumentHeader(database(), QStringLiteral("Facture"), code);
    if (!from || !rs)
        refused(QStringLiteral("Transfert impossible : ") + source);
    HeaderEntry e;
    readHeaderTexts(*from, e);
    // Edit, not AddNew: the engine has already created the row under this code.
    rs->Edit();
    writeHeaderTexts(*rs, e);
    rs->Fields(QStringLiteral("Date")).SetValue(dateValue(date));
    rs->Fields(QStringLiteral("DateTrav")).SetValue(from->Fields(QStringLiteral("DateTrav")).Value());
    rs->Fields(QStringLiteral("Avoir")).SetValue(false);
    // Taken from the company's present settings, whereas CodeTvaElement and DateTrav follow the
    // source document.
    rs->Fields(QStringLiteral("TvaEnc")).SetValue(companyParameters().TvaEnc);
    rs->Fields(QStringLiteral("CodeTvaElement")).SetValue(from->Fields(QStringLiteral("CodeTvaElement")).Value());
    rs->Update();
}

// Fills what both kinds of transfer share; the caller still has to set numOrdre and devOrig, and
// facPrec for a progress invoice.
TransferredInvoice invoiceFrom(dao::Recordset& source, const QString& code, const QDate& date)
{
    TransferredInvoice f;
    f.code = code;
    f.codeClient = readColumn(source, QStringLiteral("CodeClient"), QString()).toString();
    f.nom = readColumn(source, QStringLiteral("Nom"), QString()).toString();
    f.date = date;
    f.calculEuro = true;
    return f;
}

} // namespace

double transferEstimate(const QString& devis, const QString& code, const QDate& date)
{
    auto source = openDocumentHeader(database(), QStringLiteral("Devis"), devis);
    if (!source)
        refused(QStringLiteral("Devis inconnu : ") + devis);
    TransferredInvoice f = invoiceFrom(*source, code, date);
    f.numOrdre = 1;
    f.devOrig = devis;
    // The source header is let go before the transaction starts; f already holds what was needed
    // from it.
    source.reset();
    dao::Transaction transaction(database());
    // Success is judged by whether a value came back, not by its amount, so a deposit of 0 still
    // counts as a transfer.
    const std::optional<double> acompte = transfereDevis(database(), devis, f);
    if (!acompte)
        refused(QStringLiteral("Transfert impossible : ") + devis);
    writeTransferredHead(code, QStringLiteral("Devis"), devis, date);
    transaction.Commit();
    return *acompte;
}

void transferProgress(const QString& precedente, const QString& code, const QDate& date)
{
    auto source = openDocumentHeader(database(), QStringLiteral("Facture"), precedente);
    if (!source)
        refused(QStringLiteral("Facture inconnue : ") + precedente);
    TransferredInvoice f = invoiceFrom(*source, code, date);
    // A missing or zero NumOrdre counts as 1, so the next invoice is at least number 2: 0 gives 2,
    // 1 gives 2, 2 gives 3.
    f.numOrdre = std::max(1, readColumn(*source, QStringLiteral("NumOrdre"), 0).toInt()) + 1;
    // Passed on from invoice to invoice, so that a later progress invoice still names the estimate
    // the series began with.
    f.devOrig = readColumn(*source, QStringLiteral("DevOrig"), QString()).toString();
    f.facPrec = precedente;
    source.reset();
    dao::Transaction transaction(database());
    if (!transfereSituation(database(), precedente, f))
        refused(QStringLiteral("Transfert impossible : ") + precedente);
    writeTransferredHead(code, QStringLiteral("Facture"), precedente, date);
    transaction.Commit();
}

} // namespace example
