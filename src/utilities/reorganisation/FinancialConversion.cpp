#include "utilities/reorganisation/FinancialConversion.h"

#include "company/settings/EtatEdition.h"
#include "core/tables/Tables.h"
#include "platform/dao/Field.h"
#include "platform/dao/Transaction.h"
#include "utilities/reorganisation/Tolerant.h"

#include <optional>

namespace reorg {

namespace {

struct Term {
    const char* percent;
    const char* days;
    const char* endOfMonthDays;
    const char* mode;
};

// Cash, first term, second term: the cash part has no days.
const Term kTerms[] = {
    {"PcComptant", nullptr, nullptr, "TypeRegComptant"},
    {"PcEch1", "NbJEch1", "NbJFDMEch1", "TypeRegEch1"},
    {"PcEch2", "NbJEch2", "NbJFDMEch2", "TypeRegEch2"},
};

QVariant number(const dao::Recordset& rs, const char* field)
{
    return field ? readField(rs, QString::fromLatin1(field), 0) : QVariant(0);
}

void addTermLines(dao::Recordset& lines, const dao::Recordset& old, const QVariant& code)
{
    int lig = 0;
    for (const Term& term : kTerms) {
        const QVariant percent = number(old, term.percent);
        if (percent.toDouble() == 0)
            continue;
        const int days = number(old, term.days).toInt();
        const int endOfMonth = number(old, term.endOfMonthDays).toInt();
        if (!tolerant([&] { lines.AddNew(); }))
            continue;
        setField(lines, QStringLiteral("Code"), code);
        setField(lines, QStringLiteral("Lig"), ++lig);
        setField(lines, QStringLiteral("Pour"), percent);
        setField(lines, QStringLiteral("NJ"), days);
        setField(lines, QStringLiteral("Jour"), endOfMonth);
        setField(lines, QStringLiteral("ModeP"), readField(old, QString::fromLatin1(term.mode)));
        setField(lines, QStringLiteral("TypeP"),
                 QLatin1String(days == 0 ? "C" : (endOfMonth != 0 ? "M" : "N")));
        setField(lines, QStringLiteral("MoisEntier"), false);
        saveRow(lines);
    }
}

bool found(dao::Recordset& rs, const QVariantList& keys)
{
    bool match = false;
    tolerant([&] {
        rs.Seek(QStringLiteral("="), keys);
        match = !rs.NoMatch();
    });
    return match;
}

void convertMethod(dao::Database& company, dao::Recordset& methods, dao::Recordset* lines, const dao::Recordset& old,
                   const QDate& today)
{
    const QVariant code = readField(old, QStringLiteral("Code"));
    if (found(methods, {code}) || !tolerant([&] { methods.AddNew(); }))
        return;
    setField(methods, QStringLiteral("Code"), code);
    setField(methods, QStringLiteral("Libelle"), readField(old, QStringLiteral("Libelle")));
    setField(methods, QStringLiteral("Note"), readField(old, QStringLiteral("note")));
    setField(methods, QStringLiteral("DateCreation"), today);
    setField(methods, QStringLiteral("DateModification"), today);
    saveRow(methods);
    // The code is bound, never spliced: a quote or a wildcard in it must
    // neither break the statement nor reach another method's lines.
    executeTolerant(company,
                    QStringLiteral("PARAMETERS [CodeAConvertir] Text; DELETE FROM ") + linkTables().paymentModeLines
                        + QStringLiteral(" WHERE Code = [CodeAConvertir]"),
                    {code});
    if (lines)
        addTermLines(*lines, old, code);
}

// Where an old due date of an invoice stands among its terms.
struct Share {
    double percent = 100;
    bool retention = false;
    bool manual = true;
};

Share customerShare(dao::Recordset* invoices, const QVariant& piece, int numero)
{
    Share share;
    static const char* const kFields[] = {"Comptant", "Ech1", "Ech2", "RG"};
    if (!invoices || numero < 1 || numero > 4 || !found(*invoices, {piece}))
        return share;
    tolerant([&] { share.percent = invoices->Fields(QString::fromLatin1(kFields[numero - 1])).Value().toDouble(); });
    share.retention = numero == 4;
    share.manual = false;
    return share;
}

Share supplierShare(dao::Recordset* invoices, const QVariant& piece, int numero)
{
    Share share;
    static const char* const kFields[] = {"MontantComptant", "MontantEch1", "MontantEch2"};
    if (!invoices || numero < 1 || numero > 3 || !found(*invoices, {piece}))
        return share;
    const bool euro = readField(*invoices, QStringLiteral("CalculEuro"), false).toBool();
    const QString field = QString::fromLatin1(kFields[numero - 1]) + (euro ? QStringLiteral("Euro") : QString());
    const double amount = readField(*invoices, field, 0).toDouble();
    share.manual = false;
    const double net = readField(*invoices, QStringLiteral("NetAPayer"), 0).toDouble();
    if (amount != 0 && net != 0)
        share.percent = amount / net * 100;
    return share;
}

struct DueDateTables {
    std::unique_ptr<dao::Recordset> dueDates;
    std::unique_ptr<dao::Recordset> customerInvoices;
    std::unique_ptr<dao::Recordset> supplierInvoices;
};

QVariant withDefault(dao::Recordset& old, const QString& field)
{
    QVariant value;
    tolerant([&] { value = LitChamp(&old, field); });
    return value;
}

void addDueDate(DueDateTables& t, dao::Recordset& old, int line)
{
    const QVariant piece = readField(old, QStringLiteral("Piece"));
    const int numero = readField(old, QStringLiteral("Numero"), 0).toInt();
    const bool customer = readField(old, QStringLiteral("TypeTiers")).toString() == QLatin1String("C");
    const QString type = customer ? QStringLiteral("FC") : QStringLiteral("FF");
    const Share share = customer ? customerShare(t.customerInvoices.get(), piece, numero)
                                 : supplierShare(t.supplierInvoices.get(), piece, numero);
    dao::Recordset& due = *t.dueDates;
    if (found(due, {type, piece, line}) || !tolerant([&] { due.AddNew(); }))
        return;
    setField(due, QStringLiteral("TypeDoc"), type);
    setField(due, QStringLiteral("NumeroDoc"), piece);
    setField(due, QStringLiteral("CodeTiers"), readField(old, QStringLiteral("Code")));
    setField(due, QStringLiteral("NLigne"), line);
    setField(due, QStringLiteral("PourcentageEcheance"), share.percent);
    setField(due, QStringLiteral("MontantEcheance"), readField(old, QStringLiteral("Montant")));
    setField(due, QStringLiteral("CodeDevise"),
             QLatin1String(readField(old, QStringLiteral("CalculEuro"), false).toBool() ? "E" : "F"));
    setField(due, QStringLiteral("DateEcheance"), readField(old, QStringLiteral("DateE")));
    setField(due, QStringLiteral("LibelleEcheance"), readField(old, QStringLiteral("Libelle")));
    setField(due, QStringLiteral("ModeDeReglement"), readField(old, QStringLiteral("typeModeR")));
    setField(due, QStringLiteral("EcheanceManuelle"), share.manual);
    setField(due, QStringLiteral("FlRG"), share.retention);
    setField(due, QStringLiteral("Ech_NumeroEcheance"), withDefault(old, QStringLiteral("Numero")));
    setField(due, QStringLiteral("Ech_DateP"), withDefault(old, QStringLiteral("DateP")));
    setField(due, QStringLiteral("Ech_MontantRegle"), withDefault(old, QStringLiteral("MontantRegle")));
    setField(due, QStringLiteral("Ech_Lien"), withDefault(old, QStringLiteral("Lien")));
    setField(due, QStringLiteral("Ech_Relance"), withDefault(old, QStringLiteral("Relance")));
    saveRow(due);
}

template <class Step>
void inTransaction(dao::Database& company, Step&& step)
{
    std::optional<dao::Transaction> transaction;
    tolerant([&] { transaction.emplace(company); });
    step();
    if (transaction)
        tolerant([&] { transaction->Commit(); });
}

void closeAll(std::initializer_list<dao::Recordset*> sets)
{
    for (dao::Recordset* rs : sets)
        if (rs)
            tolerant([&] { rs->Close(); });
}

} // namespace

void convertPaymentTerms(dao::Database& company, const QDate& today)
{
    const QString code = QStringLiteral("Code");
    auto old = openTolerant(company, QStringLiteral("ModeReglement"), code);
    auto methods = openTolerant(company, linkTables().modeReg, code);
    auto lines = openTolerant(company, linkTables().paymentModeLines, QStringLiteral("CodeLig"));
    if (old && methods) {
        inTransaction(company, [&] {
            tolerant([&] {
                for (old->MoveFirst(); !old->Eof(); old->MoveNext())
                    convertMethod(company, *methods, lines.get(), *old, today);
            });
        });
    }
    closeAll({old.get(), methods.get(), lines.get()});
    executeTolerant(company, QStringLiteral("DELETE FROM SysVues WHERE TypeVue LIKE 'MODREG'"));
    executeTolerant(company, QStringLiteral("DELETE FROM SysPositFiches Where Fiche LIKE 'frmModReg'"));
}

void convertDueDates(dao::Database& company)
{
    auto old = readInIndexOrder(company, QStringLiteral("Echeance"), QStringLiteral("Echeance"));
    DueDateTables t;
    t.dueDates = openTolerant(company, linkTables().schedule, QStringLiteral("EcheanceDocument"));
    t.customerInvoices = openTolerant(company, QStringLiteral("Facture"), QStringLiteral("Code"));
    t.supplierInvoices = openTolerant(company, QStringLiteral("FactureFour"), QStringLiteral("Code"));
    if (old && t.dueDates) {
        inTransaction(company, [&] {
            tolerant([&] {
                int line = 0;
                QVariant previous;
                for (old->MoveFirst(); !old->Eof(); old->MoveNext()) {
                    const QVariant piece = readField(*old, QStringLiteral("Piece"));
                    const bool restart = piece.toString().trimmed().isEmpty() || piece != previous;
                    line = restart ? 1 : line + 1;
                    previous = piece;
                    addDueDate(t, *old, line);
                }
            });
        });
    }
    closeAll({old.get(), t.dueDates.get(), t.customerInvoices.get(), t.supplierInvoices.get()});
}

} // namespace reorg
