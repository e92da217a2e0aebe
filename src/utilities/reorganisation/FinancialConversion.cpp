#include "utilities/reorganisation/FinancialConversion.h"

#include "company/settings/EtatEdition.h"
#include "core/tables/Tables.h"
#include "platform/dao/Field.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "utilities/reorganisation/Tolerant.h"
#include "utilities/reorganisation/ValueColumn.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>
#include <vector>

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

// `text` in lower case, as QString::toLower gives it; codes are mostly
// plain ASCII, lowered here without the general case mapping.
QString folded(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return text.toLower();
    QString lower = text;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const char16_t u = lower.at(i).unicode();
        if (u >= 'A' && u <= 'Z')
            lower[i] = QChar(char16_t(u + ('a' - 'A')));
    }
    return lower;
}

int columnOf(const QStringList& names, const QString& name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList columnNames(const dao::RowReader& row)
{
    QStringList names;
    for (int i = 0; i < row.Count(); ++i)
        names << row.Name(i);
    return names;
}

// A value of an invoice as the shares read it.
struct Kept {
    double number = 0;   // toDouble()
    bool flag = false;   // toBool()
    bool null = true;    // isNull()
};

Kept keptOf(const QVariant& value)
{
    return {value.toDouble(), value.toBool(), value.isNull()};
}

// An invoice found by CodeIndex: the values kept of its fields, or the
// invoice table standing on it. A field is asked by its place in the list
// the index was built with.
class Invoice {
public:
    Invoice(const Kept* values, const QVector<int>* present) : values_(values), present_(present) {}
    Invoice(dao::Recordset* table, const QStringList* names) : table_(table), names_(names) {}

    // None when the table lacks the field.
    std::optional<Kept> value(int slot) const
    {
        if (values_) {
            if (present_->value(slot, -1) < 0)
                return std::nullopt;
            return values_[slot];
        }
        QVariant value;
        if (!tolerant([&] { value = table_->Fields(names_->at(slot)).Value(); }))
            return std::nullopt;
        return keptOf(value);
    }

private:
    const Kept* values_ = nullptr;
    const QVector<int>* present_ = nullptr;
    dao::Recordset* table_ = nullptr;
    const QStringList* names_ = nullptr;
};

// Some fields of every row of a table, found by code without a read of the
// file per look-up. Codes compare as the engine compares them, case aside:
// a code the table holds in another spelling is left to the engine's seek.
// The values of all rows are held one after the other, a row's from the
// place its code gives.
class CodeIndex {
public:
    CodeIndex(dao::Database& base, const QString& table, const QStringList& fields) : fields_(fields)
    {
        tolerant([&] {
            int code = -1;
            // Only the fields kept: a whole invoice row is long to step through.
            const QString list = selectList(base, table, QStringList(fields_) << QStringLiteral("Code"));
            if (list.isEmpty())
                return;
            dao::ReadRows(base, QStringLiteral("SELECT ") + list + QStringLiteral(" FROM [") + table + QLatin1Char(']'),
                          [&](const dao::RowReader& row) {
                              if (present_.isEmpty()) {
                                  const QStringList names = columnNames(row);
                                  code = columnOf(names, QStringLiteral("Code"));
                                  for (const QString& f : fields_)
                                      present_ << columnOf(names, f);
                              }
                              if (code < 0)
                                  return;
                              // A code met again takes the values of its last row.
                              rows_.insert(folded(row.Text(code)), values_.size());
                              for (int c : std::as_const(present_))
                                  values_.push_back(c >= 0 ? keptOf(row.Value(c)) : Kept());
                          });
        });
    }

    // The invoice of the code (`key`: the code folded), or none.
    std::optional<Invoice> find(dao::Recordset* table, const QVariant& code, const QString& key) const
    {
        const auto it = rows_.constFind(key);
        if (it != rows_.constEnd())
            return Invoice(values_.data() + *it, &present_);
        if (!table || !found(*table, {code}))
            return std::nullopt;
        return Invoice(table, &fields_);
    }

private:
    QStringList fields_;
    QVector<int> present_;
    QHash<QString, std::size_t> rows_;
    std::vector<Kept> values_;
};

// Customer invoices: the share of each term, numero 1 to 4.
const QStringList kCustomerFields{QStringLiteral("Comptant"), QStringLiteral("Ech1"), QStringLiteral("Ech2"),
                                  QStringLiteral("RG")};
// Supplier invoices: the euro flag, the net, then each term's amount and
// its euro amount.
const QStringList kSupplierFields{QStringLiteral("CalculEuro"),      QStringLiteral("NetAPayer"),
                                  QStringLiteral("MontantComptant"), QStringLiteral("MontantComptantEuro"),
                                  QStringLiteral("MontantEch1"),     QStringLiteral("MontantEch1Euro"),
                                  QStringLiteral("MontantEch2"),     QStringLiteral("MontantEch2Euro")};
enum SupplierSlot { kEuro, kNet, kFirstAmount };

Share customerShare(const std::optional<Invoice>& invoice, int numero)
{
    Share share;
    if (!invoice || numero < 1 || numero > 4)
        return share;
    // A missing or Null share leaves the whole of it.
    const std::optional<Kept> percent = invoice->value(numero - 1);
    if (percent && !percent->null)
        share.percent = percent->number;
    share.retention = numero == 4;
    share.manual = false;
    return share;
}

Share supplierShare(const std::optional<Invoice>& invoice, int numero)
{
    Share share;
    if (!invoice || numero < 1 || numero > 3)
        return share;
    const auto number = [&](int slot) { return invoice->value(slot).value_or(Kept()).number; };
    const bool euro = invoice->value(kEuro).value_or(Kept()).flag;
    const double amount = number(kFirstAmount + 2 * (numero - 1) + (euro ? 1 : 0));
    share.manual = false;
    const double net = number(kNet);
    if (amount != 0 && net != 0)
        share.percent = amount / net * 100;
    return share;
}

// An old due date as the conversion reads it: each field as readField
// gives it, the kept ones as LitChamp gives them (Null as the type's
// default), a field the old table lacks as when its read fails.
struct OldDueDate {
    QVariant piece;
    int numero = 0;
    bool customer = false;
    QVariant code;
    QVariant amount;
    bool euro = false;
    QVariant date;
    QVariant label;
    QVariant mode;
    QVariant kept[5];
};

// The old due dates read, column by column: a row's values are built again
// as they were read when it is converted.
struct OldDueDates {
    struct Fixed {
        int numero;
        bool customer;
        bool euro;
    };
    std::vector<Fixed> fixed;
    ValueColumn piece, code, amount, date, label, mode, kept[5];

    std::size_t size() const { return fixed.size(); }
    void reserve(std::size_t rows)
    {
        fixed.reserve(rows);
        for (ValueColumn* c : {&piece, &code, &amount, &date, &label, &mode})
            c->reserve(rows);
        for (ValueColumn& c : kept)
            c.reserve(rows);
    }
    OldDueDate row(std::size_t i) const
    {
        OldDueDate d;
        d.piece = piece.at(i);
        d.numero = fixed[i].numero;
        d.customer = fixed[i].customer;
        d.code = code.at(i);
        d.amount = amount.at(i);
        d.euro = fixed[i].euro;
        d.date = date.at(i);
        d.label = label.at(i);
        d.mode = mode.at(i);
        for (int k = 0; k < 5; ++k)
            d.kept[k] = kept[k].at(i);
        return d;
    }
};

const char* const kKeptFields[] = {"Numero", "DateP", "MontantRegle", "Lien", "Relance"};

// The places of the old fields in the rows read, found once.
class OldDueDateColumns {
public:
    OldDueDateColumns(const dao::RowReader& row, const dao::Fields& declared)
    {
        const QStringList names = columnNames(row);
        const auto at = [&](const char* name) { return columnOf(names, QString::fromLatin1(name)); };
        piece_ = at("Piece");
        numero_ = at("Numero");
        tiers_ = at("TypeTiers");
        code_ = at("Code");
        amount_ = at("Montant");
        euro_ = at("CalculEuro");
        date_ = at("DateE");
        label_ = at("Libelle");
        mode_ = at("typeModeR");
        for (int i = 0; i < 5; ++i) {
            kept_[i] = at(kKeptFields[i]);
            if (kept_[i] >= 0)
                tolerant([&] { keptType_[i] = declared[QString::fromLatin1(kKeptFields[i])].Type(); });
        }
    }

    void read(const dao::RowReader& row, OldDueDates& rows) const
    {
        const auto value = [&](int column) { return column >= 0 ? row.Value(column) : QVariant(); };
        OldDueDates::Fixed fixed;
        fixed.numero = numero_ >= 0 ? row.Int(numero_) : 0;
        fixed.customer = tiers_ >= 0 && row.Text(tiers_) == QLatin1String("C");
        fixed.euro = euro_ >= 0 && row.Bool(euro_);
        rows.fixed.push_back(fixed);
        rows.piece.append(value(piece_));
        rows.code.append(value(code_));
        rows.amount.append(value(amount_));
        rows.date.append(value(date_));
        rows.label.append(value(label_));
        rows.mode.append(value(mode_));
        for (int i = 0; i < 5; ++i)
            rows.kept[i].append(kept_[i] >= 0 ? valueOrTypeDefault(row.Value(kept_[i]), keptType_[i]) : QVariant());
    }

private:
    int piece_, numero_, tiers_, code_, amount_, euro_, date_, label_, mode_;
    int kept_[5];
    int keptType_[5] = {};
};

// The old due dates in the order of their index, read at once before any
// is written; none when the table cannot be read.
OldDueDates readOldDueDates(dao::Database& company)
{
    const QString table = QStringLiteral("Echeance");
    OldDueDates rows;
    const bool read = tolerant([&] {
        const QString order = indexOrder(company, table, table);
        const dao::Fields declared = company.TableDefs()[table].Fields();
        dao::ReadRows(company, QStringLiteral("SELECT count(*) FROM [") + table + QLatin1Char(']'),
                      [&](const dao::RowReader& row) { rows.reserve(std::size_t(row.Int(0))); });
        std::optional<OldDueDateColumns> columns;
        dao::ReadRows(company, QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] ORDER BY ") + order,
                      [&](const dao::RowReader& row) {
                          if (!columns)
                              columns.emplace(row, declared);
                          columns->read(row, rows);
                      });
    });
    if (!read)
        rows = OldDueDates();
    return rows;
}

// The fields of the due dates written, in this order.
enum DueDateSlot {
    kTypeDoc, kNumeroDoc, kCodeTiers, kNLigne, kPourcentage, kMontant, kDevise, kDate, kLibelle, kMode, kManuelle,
    kFlRG, kKept
};

// The due dates of a table by type, document (case aside) and line. Lines
// are whole numbers here: a line held in another form (Null, "01") never
// equals one written, so it is not kept.
class WrittenDueDates {
public:
    bool contains(const QString& type, const QString& document, int line) const
    {
        return keys_.contains(Key{type, document, line});
    }
    void insert(const QString& type, const QString& document, int line) { keys_.insert(Key{type, document, line}); }

    void insertRead(const QVariant& type, const QVariant& document, const QVariant& line)
    {
        int number = 0;
        if (line.typeId() == QMetaType::Int) {
            number = line.toInt();
        } else {
            const QString text = line.toString();
            bool ok = false;
            number = text.toInt(&ok);
            if (!ok || QString::number(number) != text)
                return;
        }
        insert(type.toString(), folded(document.toString()), number);
    }

private:
    struct Key {
        QString type;
        QString document;
        int line;
        bool operator==(const Key& o) const { return line == o.line && document == o.document && type == o.type; }
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.document, k.line, k.type); }
    QSet<Key> keys_;
};

struct DueDateTables {
    std::unique_ptr<dao::Recordset> dueDates;
    std::optional<FieldSlots> fields;
    std::unique_ptr<dao::Recordset> customerInvoices;
    std::unique_ptr<dao::Recordset> supplierInvoices;
    std::optional<CodeIndex> customers;
    std::optional<CodeIndex> suppliers;
    WrittenDueDates written;
};

WrittenDueDates dueDateKeys(dao::Database& base, const QString& table)
{
    WrittenDueDates keys;
    tolerant([&] {
        dao::ReadRows(base, QStringLiteral("SELECT TypeDoc, NumeroDoc, NLigne FROM [") + table + QLatin1Char(']'),
                      [&](const dao::RowReader& row) { keys.insertRead(row.Value(0), row.Value(1), row.Value(2)); });
    });
    return keys;
}

void addDueDate(DueDateTables& t, const OldDueDate& old, const QString& document, int line)
{
    static const QString customerType = QStringLiteral("FC"), supplierType = QStringLiteral("FF");
    const QString& type = old.customer ? customerType : supplierType;
    // Already there: nothing written. One the set misses (another spelling of
    // the document) is refused by the table's unique key.
    if (t.written.contains(type, document, line))
        return;
    const Share share = old.customer
        ? customerShare(t.customers->find(t.customerInvoices.get(), old.piece, document), old.numero)
        : supplierShare(t.suppliers->find(t.supplierInvoices.get(), old.piece, document), old.numero);
    dao::Recordset& due = *t.dueDates;
    if (!tolerant([&] { due.AddNew(); }))
        return;
    FieldSlots& f = *t.fields;
    f.set(kTypeDoc, type);
    f.set(kNumeroDoc, old.piece);
    f.set(kCodeTiers, old.code);
    f.set(kNLigne, line);
    f.set(kPourcentage, share.percent);
    f.set(kMontant, old.amount);
    static const QVariant euro = QStringLiteral("E"), franc = QStringLiteral("F");
    f.set(kDevise, old.euro ? euro : franc);
    f.set(kDate, old.date);
    f.set(kLibelle, old.label);
    f.set(kMode, old.mode);
    f.set(kManuelle, share.manual);
    f.set(kFlRG, share.retention);
    for (int i = 0; i < 5; ++i)
        f.set(kKept + i, old.kept[i]);
    if (saveRow(due))
        t.written.insert(type, document, line);
}

void closeAll(std::initializer_list<dao::Recordset*> sets)
{
    for (dao::Recordset* rs : sets)
        if (rs)
            tolerant([&] { rs->Close(); });
}

// The link's tables that a conversion writes into: named here when the main
// window has not named them yet, and present in the company, or the
// conversion stops rather than converting nothing.
void requireLinkTable(dao::Database& company, const QString LinkTables::*table, const QString& what)
{
    if ((linkTables().*table).isEmpty())
        setFinancialLinkTables();
    const QString name = linkTables().*table;
    if (name.isEmpty() || !company.TableDefs().Contains(name))
        throw runtime::RuntimeError(3078, QStringLiteral("La table '") + name
                                              + QStringLiteral("' du lien financier est absente du dossier : ") + what
                                              + QStringLiteral(" ne peuvent pas être convertis."));
}

} // namespace

void convertPaymentTerms(dao::Database& company, const QDate& today)
{
    requireLinkTable(company, &LinkTables::modeReg, QStringLiteral("les modes de règlement"));
    requireLinkTable(company, &LinkTables::paymentModeLines, QStringLiteral("les modes de règlement"));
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
    requireLinkTable(company, &LinkTables::schedule, QStringLiteral("les échéances"));
    const OldDueDates old = readOldDueDates(company);
    DueDateTables t;
    t.dueDates = openTolerant(company, linkTables().schedule, QStringLiteral("EcheanceDocument"));
    t.customerInvoices = openTolerant(company, QStringLiteral("Facture"), QStringLiteral("Code"));
    t.supplierInvoices = openTolerant(company, QStringLiteral("FactureFour"), QStringLiteral("Code"));
    t.customers.emplace(company, QStringLiteral("Facture"), kCustomerFields);
    t.suppliers.emplace(company, QStringLiteral("FactureFour"), kSupplierFields);
    t.written = dueDateKeys(company, linkTables().schedule);
    if (t.dueDates) {
        t.fields.emplace(*t.dueDates, std::initializer_list<const char*>{
                                         "TypeDoc", "NumeroDoc", "CodeTiers", "NLigne", "PourcentageEcheance",
                                         "MontantEcheance", "CodeDevise", "DateEcheance", "LibelleEcheance",
                                         "ModeDeReglement", "EcheanceManuelle", "FlRG", "Ech_NumeroEcheance",
                                         "Ech_DateP", "Ech_MontantRegle", "Ech_Lien", "Ech_Relance"});
        inTransaction(company, [&] {
            tolerant([&] {
                int line = 0;
                QVariant previous;
                QString document;
                for (std::size_t i = 0; i < old.size(); ++i) {
                    const OldDueDate d = old.row(i);
                    // The index sorts a document's rows together whatever the
                    // case of their code: so does the numbering, or the rows after
                    // a change of spelling would be taken as already written.
                    const bool same = d.piece == previous
                                      || (i > 0 && !d.piece.isNull() && !previous.isNull()
                                          && folded(d.piece.toString()) == folded(previous.toString()));
                    const bool restart = !same || d.piece.toString().trimmed().isEmpty();
                    line = restart ? 1 : line + 1;
                    // The rows of a document follow each other: its code is folded once.
                    if (i == 0 || !same || d.piece.typeId() != previous.typeId())
                        document = folded(d.piece.toString());
                    previous = d.piece;
                    addDueDate(t, d, document, line);
                }
            });
        });
    }
    t.fields.reset();
    closeAll({t.dueDates.get(), t.customerInvoices.get(), t.supplierInvoices.get()});
}

} // namespace reorg
