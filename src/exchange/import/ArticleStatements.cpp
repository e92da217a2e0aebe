/*
 * Reads and writes the article, purchase price and stock rows of a catalogue import through
 * lookups and writers kept open from row to row. A caller looks a row up with article() or
 * price(), which keep its values, then calls start() or startPrice(), sets the fields and saves.
 * The values set go both into a Pending, for checks and repeated writes, and into the open writer.
 * After a row that was started but not written, cancel() must run before the next one, because the
 * writers may still hold its values.
 */
#include "exchange/import/ArticleStatements.h"

#include "core/errors/GereErreur.h"
#include "core/tables/RecordSave.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/RowUpdater.h"
#include "platform/dao/RowWriter.h"
#include "platform/runtime/RuntimeError.h"

#include <QMetaType>

namespace {

// setPrice() finds its column here with a case-sensitive indexOf, so its callers must spell the
// names exactly as listed.
const QStringList kPriceColumns = {QStringLiteral("NumPA"),       QStringLiteral("CodeElem"),
                                   QStringLiteral("CodeFour"),    QStringLiteral("RefElemFour"),
                                   QStringLiteral("PAPublic"),    QStringLiteral("RemiseFour"),
                                   QStringLiteral("PaNet")};
// What the follow-up writes on the article besides the catalogue's lines.
const QStringList kFollowUp = {QStringLiteral("NumPA"),       QStringLiteral("CodeFour"), QStringLiteral("PA"),
                               QStringLiteral("Pr"),          QStringLiteral("coef"),     QStringLiteral("DateDernMAJ"),
                               QStringLiteral("MotifMAJ"),    QStringLiteral("Libelle"),  QStringLiteral("Famille")};

// The typed setters convert as SetValue does, without a QVariant between.
template <class Writer>
void bind(Writer& w, int column, const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        w.SetText(column, v.toString());
    else if (v.typeId() == QMetaType::Double)
        w.SetDouble(column, v.toDouble());
    else if (v.typeId() == QMetaType::Int)
        w.SetInt(column, v.toInt());
    else
        w.SetValue(column, v);
}

// Names are lowered so that stored() and storedPrice() can ignore case. If a row has the same name
// twice, the later column wins.
QHash<QString, int> namesOf(const dao::RowReader& r)
{
    QHash<QString, int> names;
    for (int i = 0; i < r.Count(); ++i)
        names.insert(r.Name(i).toLower(), i);
    return names;
}

} // namespace

// One row being written: its values, kept to be bound again when a lock
// makes the write start over, and checked as the recordset's save checks.
struct ArticleStatements::Pending {
    Pending(const QStringList& names, const FieldLimits& l) : columns(names), limits(l)
    {
        values.resize(names.size());
        set.resize(names.size());
        for (const QString& name : names)
            sizes.append(l.textSize(name));
    }
    // Resets the flags only. Old entries stay in values, which is harmless as they are used only
    // where set is true, but nothing is cleared in the writers: that is the work of openWriters().
    void start(bool isFound, QVariantList keyFound)
    {
        set.fill(false);
        bound = false;
        found = isFound;
        active = true;
        key = std::move(keyFound);
    }
    // A value the writer converts at once, as SetValue does: a value of
    // another type throws here. `cut`: a text cut to its field.
    void assign(int c, const QVariant& v, bool cut)
    {
        // With a field of 5 characters, "ABCDEFG" becomes "ABCDE" when cut is true. Otherwise the
        // text is kept whole, and fault() refuses it at the save.
        values[c] = cut && sizes[c] > 0 && v.typeId() == QMetaType::QString && v.toString().size() > sizes[c]
                        ? QVariant(v.toString().left(sizes[c]))
                        : v;
        // Marked before the length test, so that a text too long to be bound is still seen by
        // fault().
        set[c] = true;
        if (!bindable(c))
            return;
        if (found)
            bind(*change, c, values[c]);
        else
            bind(*add, c, values[c]);
        bound = true;
    }
    // Gives the first fault found, numbers before texts. Only values held as Double, Int or
    // LongLong are checked for range; a number held as text is checked for its length alone.
    std::optional<RangeFault> fault() const
    {
        FieldLimits::Row numbers(limits);
        for (int c = 0; c < columns.size(); ++c) {
            const int type = values[c].typeId();
            if (set[c] && (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong))
                numbers.number(columns[c], values[c].toDouble());
        }
        if (std::optional<RangeFault> f = numbers.fault())
            return f;
        for (int c = 0; c < columns.size(); ++c)
            if (set[c] && !bindable(c))
                return RangeFault{columns[c], QStringLiteral("plus de %1 caractères").arg(sizes[c])};
        return std::nullopt;
    }
    // A text longer than its field is refused at the save, as a recordset
    // refuses it: the writers would refuse it when set.
    bool bindable(int c) const
    {
        return sizes[c] == 0 || values[c].typeId() != QMetaType::QString || values[c].toString().size() <= sizes[c];
    }
    // EnregistreModif of the row: 0 when written.
    int save(bool silent, std::optional<RangeFault>* refusal)
    {
        const int saved = saveBoundRow(fault(), [this] {
            // For a new row only Append is repeated after a lock: the values bound by assign() are
            // expected to be still in the writer.
            if (!found) {
                add->Append();
                return;
            }
            // A lock waited for starts the write over: the updater forgot.
            if (!bound)
                for (int c = 0; c < columns.size(); ++c)
                    if (set[c])
                        bind(*change, c, values[c]);
            // Cleared before Update, not after: if Update throws on a lock, the next run must find
            // false here and bind the values again.
            bound = false;
            // No row changed means that the key no longer matches, so the row is reported as
            // deleted since it was read.
            if (change->Update(key) == 0)
                throw runtime::RuntimeError(dao::err::RecordDeleted, QString());
        }, silent, refusal);
        // After a failure active stays true, which tells cancel() that the writers may hold
        // leftovers.
        if (saved == 0)
            active = false;
        return saved;
    }

    // Both are references: the list and the limits must outlive the row. The list must also keep
    // its size and order, since sizes, values and set are parallel to it.
    const QStringList& columns;
    const FieldLimits& limits;
    dao::RowWriter* add = nullptr;
    dao::RowUpdater* change = nullptr;
    QVector<int> sizes;  // of the text fields, 0 for the others
    QVector<QVariant> values;
    QVector<bool> set;
    bool found = false;
    bool active = false;  // started and not written
    bool bound = false;   // the updater holds the values set
    QVariantList key;     // of the row found
};

// Parameters are set by position, in the order of each PARAMETERS clause. seek() sets the texts
// first and the number last, so a Long must be declared after the Text ones. The SELECT *
// statements supply values to keep; the TOP 1 ones only tell whether a row exists.
struct ArticleStatements::Lookups {
    explicit Lookups(dao::Database& b)
        : article(b, QStringLiteral("PARAMETERS [pCode] Text; SELECT * FROM ElementArt WHERE Code = [pCode]")),
          price(b, QStringLiteral("PARAMETERS [pFour] Text, [pCode] Text; SELECT * FROM ElementPrixAchat"
                                  " WHERE CodeFour = [pFour] AND CodeElem = [pCode]")),
          slot(b, QStringLiteral("PARAMETERS [pCode] Text, [pNum] Long; SELECT TOP 1 NumPA FROM ElementPrixAchat"
                                 " WHERE CodeElem = [pCode] AND NumPA = [pNum]")),
          stock(b, QStringLiteral("PARAMETERS [pCode] Text; SELECT TOP 1 CodeElem FROM ElementStock"
                                  " WHERE CodeElem = [pCode]")),
          supplier(b, QStringLiteral("PARAMETERS [pCode] Text; SELECT TOP 1 Code FROM Fournisseur WHERE Code = [pCode]")),
          family(b, QStringLiteral("PARAMETERS [pCode] Text; SELECT TOP 1 Code FROM FamilleArticle WHERE Code = [pCode]")),
          inWork(b, QStringLiteral("PARAMETERS [pCode] Text; SELECT TOP 1 CodeOuv FROM ElementCompo"
                                   " WHERE CodeCompo = [pCode]"))
    {
    }
    dao::RowLookup article, price, slot, stock, supplier, family, inWork;
};

ArticleStatements::ArticleStatements(dao::Database& base, const CatalogueImport& c)
    : base_(base), articleLimits_(base, c.modele.table), priceLimits_(base, QStringLiteral("ElementPrixAchat")),
      stockLimits_(base, QStringLiteral("ElementStock")), look_(std::make_unique<Lookups>(base))
{
    // Gives a field one column however often it is named: if a catalogue line brings "LIBELLE",
    // the follow-up's "Libelle" adds nothing. Both the lowered and the given spelling are entered,
    // so that column() usually finds a name without lowering it.
    auto add = [this](const QString& name) {
        if (!columnOf_.contains(name.toLower())) {
            columnOf_.insert(name.toLower(), int(columns_.size()));
            columnOf_.insert(name, int(columns_.size()));
            columns_ << name;
        }
    };
    // Virtual lines and lines of other tables get no column; setLine() throws ItemNotFound for
    // them unless their name is already among the columns.
    for (const LigneImport& l : c.lignes)
        if (!l.virtuelle && l.table.compare(c.modele.table, Qt::CaseInsensitive) == 0)
            add(l.nom);
    for (const QString& name : kFollowUp)
        add(name);
    // Needs the finished columns_, as Pending sizes its arrays from it. openWriters() comes last
    // because it fills the add and change pointers of both rows.
    row_ = std::make_unique<Pending>(columns_, articleLimits_);
    priceRow_ = std::make_unique<Pending>(kPriceColumns, priceLimits_);
    openWriters();
}

ArticleStatements::~ArticleStatements() = default;

// Replaces all five writers together, so whatever was bound for a row not yet written is lost with
// the old ones.
void ArticleStatements::openWriters()
{
    newArticle_ = std::make_unique<dao::RowWriter>(base_, QStringLiteral("ElementArt"), columns_);
    article_ = std::make_unique<dao::RowUpdater>(base_, QStringLiteral("ElementArt"), columns_,
                                                 QStringList{QStringLiteral("Code")});
    newPrice_ = std::make_unique<dao::RowWriter>(base_, QStringLiteral("ElementPrixAchat"), kPriceColumns);
    // The key columns are in the order in which startPrice() builds its key: NumPA, then CodeElem.
    price_ = std::make_unique<dao::RowUpdater>(base_, QStringLiteral("ElementPrixAchat"), kPriceColumns,
                                               QStringList{QStringLiteral("NumPA"), QStringLiteral("CodeElem")});
    newStock_ = std::make_unique<dao::RowWriter>(base_, QStringLiteral("ElementStock"),
                                                 QStringList{QStringLiteral("CodeElem"), QStringLiteral("PAMP")});
    // The rows keep plain pointers, which would dangle after the old writers are destroyed if they
    // were not set again here.
    row_->add = newArticle_.get();
    row_->change = article_.get();
    priceRow_->add = newPrice_.get();
    priceRow_->change = price_.get();
}

// A negative numPA means that the statement has no number parameter. When row is given, names must
// be too: the first row read is copied into row, and names is filled once, then reused for later
// reads. A RuntimeError goes to GereErreur and gives false, so the caller sees the same answer as
// for a row not found.
bool ArticleStatements::seek(dao::RowLookup& lookup, const QStringList& keys, int numPA, QVector<QVariant>* row,
                             QHash<QString, int>* names)
{
    try {
        for (int k = 0; k < keys.size(); ++k)
            lookup.SetText(k, keys[k]);
        if (numPA >= 0)
            lookup.SetInt(int(keys.size()), numPA);
        bool first = true;
        return lookup.Read([&](const dao::RowReader& r) {
            if (!row || !first)
                return;
            first = false;
            if (names->isEmpty())
                *names = namesOf(r);
            row->resize(r.Count());
            for (int i = 0; i < r.Count(); ++i)
                (*row)[i] = r.Value(i);
        });
    } catch (const runtime::RuntimeError&) {
        GereErreur(QStringLiteral("Tache (SA)"));
        return false;
    }
}

bool ArticleStatements::article(const QString& code)
{
    // Emptied before the read, so that after a miss stored() gives null values and not those of
    // the previous article.
    stored_.clear();
    return seek(look_->article, {code}, -1, &stored_, &storedNames_);
}

bool ArticleStatements::price(const QString& four, const QString& code)
{
    storedPrice_.clear();
    return seek(look_->price, {four, code}, -1, &storedPrice_, &priceNames_);
}

bool ArticleStatements::slotTaken(const QString& code, int numPA)
{
    return seek(look_->slot, {code}, numPA);
}

bool ArticleStatements::stock(const QString& code)
{
    return seek(look_->stock, {code});
}

bool ArticleStatements::supplier(const QString& code)
{
    return seek(look_->supplier, {code});
}

bool ArticleStatements::family(const QString& code)
{
    return seek(look_->family, {code});
}

bool ArticleStatements::inWork(const QString& code)
{
    return seek(look_->inWork, {code});
}

QVariant ArticleStatements::stored(const QString& field) const
{
    const int at = storedNames_.value(field.toLower(), -1);
    // The size test matters after a miss: the names survive from an earlier read while the row is
    // empty.
    return at >= 0 && at < stored_.size() ? stored_[at] : QVariant();
}

QVariant ArticleStatements::storedPrice(const QString& field) const
{
    const int at = priceNames_.value(field.toLower(), -1);
    return at >= 0 && at < storedPrice_.size() ? storedPrice_[at] : QVariant();
}

// The key is the code as stored in the row that article() last read, so that lookup must come
// first. For a new row it is null, and save() does not use it.
void ArticleStatements::start(bool found)
{
    row_->start(found, {stored(QStringLiteral("Code"))});
}

int ArticleStatements::column(const QString& field) const
{
    const auto exact = columnOf_.constFind(field);
    return exact != columnOf_.cend() ? *exact : columnOf_.value(field.toLower(), -1);
}

// Does not cut: a catalogue text longer than its field makes save() refuse the row, whereas set()
// shortens it.
void ArticleStatements::setLine(const LigneImport& l, const QVariant& value)
{
    const int c = column(l.nom);
    if (c < 0)
        throw runtime::RuntimeError(dao::err::ItemNotFound, l.nom);
    row_->assign(c, value, false);
}

void ArticleStatements::set(const QString& field, const QVariant& value)
{
    row_->assign(column(field), value, true);
}

// What the row will hold once saved: a value set since start() comes first, then the stored one if
// the row was found. A new row gives null for a field not yet set.
QVariant ArticleStatements::current(const QString& field) const
{
    const int c = column(field);
    if (c >= 0 && row_->set[c])
        return row_->values[c];
    return row_->found ? stored(field) : QVariant();
}

int ArticleStatements::save(std::optional<RangeFault>* fault)
{
    return row_->save(false, fault);
}

// For a found price the key comes from the row read by price(), and slot is ignored. For a new one
// slot becomes its NumPA; slotTaken() tells whether the article already uses that number.
void ArticleStatements::startPrice(bool found, int slot)
{
    priceRow_->start(found, {found ? storedPrice(QStringLiteral("NumPA")) : QVariant(slot),
                             storedPrice(QStringLiteral("CodeElem"))});
    if (!found)
        setPrice(QStringLiteral("NumPA"), slot);
}

void ArticleStatements::setPrice(const QString& field, const QVariant& value)
{
    priceRow_->assign(int(kPriceColumns.indexOf(field)), value, true);
}

bool ArticleStatements::savePrice()
{
    return priceRow_->save(false, nullptr) == 0;
}

// The stock row has no Pending, so the local bound flag does its work: if the write runs again
// after a lock, the values are not bound twice and only Append is repeated.
bool ArticleStatements::addStock(const QString& code, double pamp)
{
    FieldLimits::Row numbers(stockLimits_);
    numbers.number(QStringLiteral("PAMP"), pamp);
    bool bound = false;
    const bool saved = saveBoundRow(numbers.fault(), [&] {
        if (!bound) {
            // Cut to its field, as the other follow-up texts.
            const int size = stockLimits_.textSize(QStringLiteral("CodeElem"));
            newStock_->SetText(0, size > 0 ? code.left(size) : code);
            newStock_->SetDouble(1, pamp);
            bound = true;
        }
        newStock_->Append();
    }) == 0;
    // If the write never ran, nothing was bound and the writers can stay. Otherwise the values
    // left in newStock_ must not reach the next stock row.
    if (!saved && bound)
        openWriters();
    return saved;
}

// Reopens the writers only if a row was started and not written, so calling it after successful
// saves costs nothing.
void ArticleStatements::cancel()
{
    // A writer still holding values of a row not written would give them
    // to the next row.
    if (row_->active || priceRow_->active)
        openWriters();
    row_->active = false;
    priceRow_->active = false;
}
