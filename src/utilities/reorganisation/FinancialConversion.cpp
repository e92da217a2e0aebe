#include "utilities/reorganisation/FinancialConversion.h"

#include "company/settings/EtatEdition.h"
#include "core/tables/Tables.h"
#include "platform/dao/Field.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "utilities/reorganisation/Tolerant.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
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

// Some fields of every row of a table, found by code without a read of the
// file per look-up. Codes compare as the engine compares them, case aside:
// a code the table holds in another spelling is left to the engine's seek.
class CodeIndex {
public:
    CodeIndex(dao::Database& base, const QString& table, const QStringList& fields) : fields_(fields)
    {
        tolerant([&] {
            auto rs = base.OpenRecordset(QStringLiteral("SELECT * FROM [") + table + QLatin1Char(']'), dao::dbOpenSnapshot);
            const dao::Fields all = rs->Fields();
            const int code = columnOf(all, QStringLiteral("Code"));
            QVector<int> columns;
            for (const QString& f : fields)
                columns << columnOf(all, f);
            for (; code >= 0 && !rs->Eof(); rs->MoveNext()) {
                const QVector<QVariant> values = rs->Values();
                QVector<QVariant> kept;
                for (int c : columns)
                    kept << (c >= 0 ? values.at(c) : QVariant());
                rows_.insert(values.at(code).toString().toLower(), kept);
            }
            present_ = columns;
            rs->Close();
        });
    }

    // The field's value; none when the table lacks the field.
    using Reader = std::function<std::optional<QVariant>(const char*)>;

    // The invoice of the code, or none.
    std::optional<Reader> find(dao::Recordset* table, const QVariant& code) const
    {
        const auto it = rows_.constFind(code.toString().toLower());
        if (it != rows_.constEnd()) {
            const QVector<QVariant>& values = *it;
            return Reader([this, values](const char* field) -> std::optional<QVariant> {
                const int i = fields_.indexOf(QString::fromLatin1(field));
                if (i < 0 || present_.value(i, -1) < 0)
                    return std::nullopt;
                return values.at(i);
            });
        }
        if (!table || !found(*table, {code}))
            return std::nullopt;
        return Reader([table](const char* field) -> std::optional<QVariant> {
            QVariant value;
            if (!tolerant([&] { value = table->Fields(QString::fromLatin1(field)).Value(); }))
                return std::nullopt;
            return value;
        });
    }

private:
    static int columnOf(const dao::Fields& all, const QString& name)
    {
        for (int i = 0; i < all.Count(); ++i)
            if (all[i].Name().compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    QStringList fields_;
    QVector<int> present_;
    QHash<QString, QVector<QVariant>> rows_;
};

const QStringList kCustomerFields{QStringLiteral("Comptant"), QStringLiteral("Ech1"), QStringLiteral("Ech2"),
                                  QStringLiteral("RG")};
const QStringList kSupplierFields{QStringLiteral("CalculEuro"),      QStringLiteral("NetAPayer"),
                                  QStringLiteral("MontantComptant"), QStringLiteral("MontantComptantEuro"),
                                  QStringLiteral("MontantEch1"),     QStringLiteral("MontantEch1Euro"),
                                  QStringLiteral("MontantEch2"),     QStringLiteral("MontantEch2Euro")};

Share customerShare(const std::optional<CodeIndex::Reader>& invoice, int numero)
{
    Share share;
    static const char* const kFields[] = {"Comptant", "Ech1", "Ech2", "RG"};
    if (!invoice || numero < 1 || numero > 4)
        return share;
    // A missing or Null share leaves the whole of it.
    const std::optional<QVariant> percent = (*invoice)(kFields[numero - 1]);
    if (percent && !percent->isNull())
        share.percent = percent->toDouble();
    share.retention = numero == 4;
    share.manual = false;
    return share;
}

Share supplierShare(const std::optional<CodeIndex::Reader>& invoice, int numero)
{
    Share share;
    static const char* const kFields[] = {"MontantComptant", "MontantEch1", "MontantEch2"};
    static const char* const kEuroFields[] = {"MontantComptantEuro", "MontantEch1Euro", "MontantEch2Euro"};
    if (!invoice || numero < 1 || numero > 3)
        return share;
    const auto number = [&](const char* field) { return (*invoice)(field).value_or(QVariant()).toDouble(); };
    const bool euro = (*invoice)("CalculEuro").value_or(false).toBool();
    const double amount = number(euro ? kEuroFields[numero - 1] : kFields[numero - 1]);
    share.manual = false;
    const double net = number("NetAPayer");
    if (amount != 0 && net != 0)
        share.percent = amount / net * 100;
    return share;
}

struct DueDateTables {
    std::unique_ptr<dao::Recordset> dueDates;
    std::unique_ptr<dao::Recordset> customerInvoices;
    std::unique_ptr<dao::Recordset> supplierInvoices;
    std::optional<CodeIndex> customers;
    std::optional<CodeIndex> suppliers;
    QSet<QString> written; // type, document (case aside) and line of the due dates there
};

QString dueDateKey(const QVariant& type, const QVariant& document, const QVariant& line)
{
    return type.toString() + QChar(0x1f) + document.toString().toLower() + QChar(0x1f) + line.toString();
}

QSet<QString> dueDateKeys(dao::Database& base, const QString& table)
{
    QSet<QString> keys;
    tolerant([&] {
        auto rs = base.OpenRecordset(QStringLiteral("SELECT TypeDoc, NumeroDoc, NLigne FROM [") + table + QLatin1Char(']'),
                                     dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVector<QVariant> v = rs->Values();
            keys.insert(dueDateKey(v.at(0), v.at(1), v.at(2)));
        }
        rs->Close();
    });
    return keys;
}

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
    const QString key = dueDateKey(type, piece, line);
    // Already there: nothing written. One the set misses (another spelling of
    // the document) is refused by the table's unique key.
    if (t.written.contains(key))
        return;
    const Share share = customer ? customerShare(t.customers->find(t.customerInvoices.get(), piece), numero)
                                 : supplierShare(t.suppliers->find(t.supplierInvoices.get(), piece), numero);
    dao::Recordset& due = *t.dueDates;
    if (!tolerant([&] { due.AddNew(); }))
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
    if (saveRow(due))
        t.written.insert(key);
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
    t.customers.emplace(company, QStringLiteral("Facture"), kCustomerFields);
    t.suppliers.emplace(company, QStringLiteral("FactureFour"), kSupplierFields);
    t.written = dueDateKeys(company, linkTables().schedule);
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
