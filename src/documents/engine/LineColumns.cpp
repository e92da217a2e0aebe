/*
 * Moves document lines between memory and database rows through one table, lineFields, whose
 * entries know how to read, compare and write each stored member. A constructor first pairs those
 * entries with the columns that exist, in present_, and reads and writes then walk these pairs.
 * Recordset columns go through dao::Field, a forward read through its RowReader, and keyed writes
 * through an updater and a writer that is made on demand. The index of an entry in lineFields is
 * the key shared by all the per-field vectors. Reads keep earlier texts and appends keep the
 * writer, so even const calls change state.
 */
#include "documents/engine/LineColumns.h"

#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/RowUpdater.h"
#include "platform/dao/RowWriter.h"
#include "platform/runtime/RuntimeError.h"

#include <QStringList>

#include <cstring>
#include <span>
#include <utility>

namespace {

using Getter = QVariant (*)(const LigneDocument&);
using Setter = void (*)(LigneDocument&, const QVariant&);
// The same as the setter given the value of a forward read's column, which
// converts it as QVariant would.
using Reader = void (*)(LigneDocument&, const dao::RowReader&, int);
// True when two lines hold the same member, so that their values are equal
// without being built; false leaves the question to the values.
using Same = bool (*)(const LigneDocument&, const LigneDocument&);
// The same as the getter's value given to an updater's column, typed.
using Put = void (*)(const LigneDocument&, dao::RowUpdater&, int);
// The same given to a writer's column.
using Add = void (*)(const LigneDocument&, dao::RowWriter&, int);

// The entries of lineFields fill this aggregate by position, so a member added or moved here must
// be matched in the four macros and in the entries written out by hand.
struct LineField {
    const char* name;
    Getter get;
    Setter set;
    Reader take;
    // The typed read of a Null column gives the field's empty value (0,
    // false, a blank type): no need to ask the column first. Texts ask,
    // since Null and empty texts differ.
    bool takesNull = true;
    Same same = nullptr;
    Put put = nullptr;
    Add add = nullptr;
    QString LigneDocument::*text = nullptr; // the member of a text field
};

// Only trailing white space goes, tabs and line ends included; leading spaces stay, so "  m2 "
// gives "  m2". A text of spaces alone gives an empty one.
QString trimRight(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// Texts are trimmed on the way out but not on the way in, and `same` compares them untrimmed. The
// closing member pointer opens the string-sharing path of forward reads; it needs a direct member
// of LigneDocument, so a nested one such as Prix.Deb could not use this macro.
#define TEXT(field, member)                                                                             \
    {field, [](const LigneDocument& l) -> QVariant { return trimRight(l.member); },                    \
     [](LigneDocument& l, const QVariant& v) { l.member = v.toString(); },                             \
     [](LigneDocument& l, const dao::RowReader& r, int c) { l.member = r.Text(c); }, false,            \
     [](const LigneDocument& a, const LigneDocument& b) { return a.member == b.member; },               \
     [](const LigneDocument& l, dao::RowUpdater& u, int c) { u.SetText(c, trimRight(l.member)); },  \
     [](const LigneDocument& l, dao::RowWriter& u, int c) { u.SetText(c, trimRight(l.member)); },   \
     &LigneDocument::member}
// Equality is exact, with no tolerance: a difference in the last bit counts as a change. For the
// price fields this comparison is not consulted, since they are compared as a block.
#define REAL(field, member)                                                                             \
    {field, [](const LigneDocument& l) -> QVariant { return l.member; },                               \
     [](LigneDocument& l, const QVariant& v) { l.member = v.toDouble(); },                             \
     [](LigneDocument& l, const dao::RowReader& r, int c) { l.member = r.Double(c); }, true,           \
     [](const LigneDocument& a, const LigneDocument& b) { return a.member == b.member; },               \
     [](const LigneDocument& l, dao::RowUpdater& u, int c) { u.SetDouble(c, l.member); },  \
     [](const LigneDocument& l, dao::RowWriter& u, int c) { u.SetDouble(c, l.member); }}
// The updater and the writer receive the bool itself through SetValue, where the other kinds have
// a typed setter.
#define FLAG(field, member)                                                                             \
    {field, [](const LigneDocument& l) -> QVariant { return l.member; },                               \
     [](LigneDocument& l, const QVariant& v) { l.member = v.toBool(); },                               \
     [](LigneDocument& l, const dao::RowReader& r, int c) { l.member = r.Bool(c); }, true,             \
     [](const LigneDocument& a, const LigneDocument& b) { return a.member == b.member; },               \
     [](const LigneDocument& l, dao::RowUpdater& u, int c) { u.SetValue(c, l.member); },  \
     [](const LigneDocument& l, dao::RowWriter& u, int c) { u.SetValue(c, l.member); }}
// The member is widened to int on the way out. On the way in the cast keeps the low eight bits, so
// a stored 300 would read as 44.
#define BYTE(field, member)                                                                             \
    {field, [](const LigneDocument& l) -> QVariant { return int(l.member); },                          \
     [](LigneDocument& l, const QVariant& v) { l.member = static_cast<quint8>(v.toInt()); },          \
     [](LigneDocument& l, const dao::RowReader& r, int c) { l.member = static_cast<quint8>(r.Int(c)); }, \
     true, [](const LigneDocument& a, const LigneDocument& b) { return a.member == b.member; },         \
     [](const LigneDocument& l, dao::RowUpdater& u, int c) { u.SetInt(c, int(l.member)); },  \
     [](const LigneDocument& l, dao::RowWriter& u, int c) { u.SetInt(c, int(l.member)); }}

// Reverses the trimming of the type on write: a blank type is stored as an empty text and comes
// back as a blank.
QChar typeOf(const QString& s)
{
    return s.isEmpty() ? QLatin1Char(' ') : s.at(0);
}

// Positions matter here: present_, fields_, writerColumns_, previousTexts_ and the updater's
// columns are all indexed by them. A new price belongs between "Deb" and "PvNetEuro", and any
// other field outside that run, or it would be written by the wrong rule.
const LineField lineFields[] = {
    {"NumBuf", [](const LigneDocument& l) -> QVariant { return l.NumBuf; },
     [](LigneDocument& l, const QVariant& v) { l.NumBuf = v.toInt(); },
     [](LigneDocument& l, const dao::RowReader& r, int c) { l.NumBuf = r.Int(c); }, true,
     [](const LigneDocument& a, const LigneDocument& b) { return a.NumBuf == b.NumBuf; },
     [](const LigneDocument& l, dao::RowUpdater& u, int c) { u.SetInt(c, l.NumBuf); },
     [](const LigneDocument& l, dao::RowWriter& u, int c) { u.SetInt(c, l.NumBuf); }},
    TEXT("IdTranche", IdTranche),
    TEXT("IdSsTotal", IdSsTotal),
    {"Type", [](const LigneDocument& l) -> QVariant { return trimRight(QString(l.Type)); },
     [](LigneDocument& l, const QVariant& v) { l.Type = typeOf(v.toString()); },
     [](LigneDocument& l, const dao::RowReader& r, int c) { l.Type = r.FirstChar(c, QLatin1Char(' ')); }, true,
     [](const LigneDocument& a, const LigneDocument& b) { return a.Type == b.Type; },
     [](const LigneDocument& l, dao::RowUpdater& u, int c) { u.SetText(c, trimRight(QString(l.Type))); },
     [](const LigneDocument& l, dao::RowWriter& u, int c) { u.SetText(c, trimRight(QString(l.Type))); }},
    BYTE("NivTr", NivTr),
    BYTE("NivOuv", NivOuv),
    TEXT("Numerotation", Numerotation),
    TEXT("CodeElem", CodeElem),
    TEXT("Libelle", Libelle),
    REAL("Deb", Prix.Deb),
    REAL("FgF", Prix.FgF),
    REAL("FgMO", Prix.FgMO),
    REAL("FgMat", Prix.FgMat),
    REAL("Fg", Prix.Fg),
    REAL("Pr", Prix.Pr),
    REAL("Ben", Prix.Ben),
    REAL("coef", Prix.coef),
    REAL("Pv", Prix.Pv),
    REAL("PvEuro", Prix.PvEuro),
    REAL("PvNet", Prix.PvNet),
    REAL("PvNetEuro", Prix.PvNetEuro),
    REAL("Qte", Qte),
    TEXT("Unite", Unite),
    TEXT("Compte", Compte),
    TEXT("Info", Info),
    TEXT("FourSsTrait", FourSsTrait),
    BYTE("Tva", Tva),
    REAL("Temps", Temps),
    TEXT("FormuleMetre", FormuleMetre),
    TEXT("ResultatMetre", ResultatMetre),
    FLAG("NonEdit", Drapeaux.NonEdit),
    FLAG("SautLigne", Drapeaux.SautLigne),
    FLAG("SautPage", Drapeaux.SautPage),
    FLAG("Variante", Drapeaux.Variante),
    REAL("Avt", Avt),
    REAL("QteOrig", QteOrig),
    REAL("PvOrig", PvOrig),
};

#undef TEXT
#undef REAL
#undef FLAG
#undef BYTE

// Null reads as the field's empty value, by stored field of a line.
const std::vector<QVariant>& emptyValues()
{
    // Built once, at the first call, by running each getter on an emptied line. IdTranche and
    // NivTr are reset by hand because a new line starts them at "00" and 1, while a Null column
    // must read as an empty text and 0.
    static const std::vector<QVariant> values = [] {
        LigneDocument vide;
        vide.IdTranche.clear();
        vide.NivTr = 0;
        std::vector<QVariant> v;
        for (const LineField& f : lineFields)
            v.push_back(f.get(vide));
        return v;
    }();
    return values;
}

// Compares without decoding. The sizes can be compared because an ASCII character takes one byte
// in UTF-8 and one QChar in the string. An empty value answers false and takes the ordinary
// conversion.
bool sameAscii(QByteArrayView bytes, const QString& text)
{
    if (bytes.isEmpty() || bytes.size() != text.size())
        return false;
    const QChar* c = text.constData();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uchar>(bytes[i]);
        // Bytes from 0x80 up are refused even when the numbers agree: the bytes C3 A9 encode one
        // character, yet they would match a text made of the two characters U+00C3 and U+00A9.
        if (b >= 0x80 || c[i].unicode() != b)
            return false;
    }
    return true;
}

// A text the previous row gave in the same column (a section's code, a
// unit, an account) shares that row's string: a long read then holds one
// copy of it, not one per line.
void takeText(const dao::RowReader& row, int column, QString& into, QString& previous)
{
    // When the row cannot give the bytes, Text() does the conversion and no string is shared for
    // this value.
    QByteArrayView bytes;
    if (!row.Utf8(column, bytes))
        into = row.Text(column);
    else if (sameAscii(bytes, previous))
        into = previous;
    else
        into = QString::fromUtf8(bytes);
    // QString is implicitly shared, so this assignment adds a reference, not a copy of the
    // characters. A later change to the line's text detaches it and leaves the remembered one
    // intact.
    previous = into;
}

} // namespace

// Keeps a pointer to the recordset, which must therefore outlive these columns. This is the only
// constructor that fills fields_, which write() indexes.
LineColumns::LineColumns(dao::Recordset& rs) : rs_(&rs)
{
    const dao::Fields fields = rs.Fields();
    const int count = fields.Count();
    // The names once: a line written alone builds its columns each time.
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << fields[i].Name();
    // Must come before the loop below, which walks the pairs that bind() puts in present_.
    bind(names);
    fields_.assign(std::size(lineFields), dao::Field());
    for (const auto& [field, column] : present_)
        fields_[std::size_t(field)] = fields[column];
}

LineColumns::LineColumns(const QStringList& names)
{
    bind(names);
}

// The binding is kept by the recordset's Memo, so repeated calls need not search the names again.
// The result holds no pointer to `rs`: callers pass it the row's values, and the read() that takes
// only a line does nothing on it.
std::shared_ptr<const LineColumns> LineColumns::reading(const dao::Recordset& rs)
{
    // Only the address of this variable serves, as a key that no other memo can share; its value
    // is never read.
    static const char key = 0;
    return std::static_pointer_cast<const LineColumns>(rs.Memo(&key, [&rs] {
        const dao::Fields fields = rs.Fields();
        QStringList names;
        names.reserve(fields.Count());
        for (int i = 0; i < fields.Count(); ++i)
            names << fields[i].Name();
        // The constructor is private, which rules out make_shared. The pointer is typed before it
        // becomes void, so the right destructor still runs.
        return std::shared_ptr<const void>(std::shared_ptr<const LineColumns>(new LineColumns(names)));
    }));
}

// Takes only the names from the row and keeps no reference to it, so the same columns serve for
// the rows that follow.
LineColumns::LineColumns(const dao::RowReader& row)
{
    QStringList names;
    names.reserve(row.Count());
    for (int i = 0; i < row.Count(); ++i)
        names << row.Name(i);
    bind(names);
}

// Pairs come out in the order of lineFields, not of the columns, and a field with no column gets
// no pair. With the names Code, NumLig, Type, the sole pair is (3, 2): entry 3 of the table,
// column 2 of the row. Case is ignored, and the first of two equal names wins.
void LineColumns::bind(const QStringList& names)
{
    for (std::size_t f = 0; f < std::size(lineFields); ++f) {
        const QLatin1StringView name(lineFields[f].name);
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
                present_.emplace_back(int(f), i);
                break;
            }
        }
    }
}

void LineColumns::read(LigneDocument& ligne) const
{
    // Columns made from a forward read, a table or reading() have no recordset, and the line is
    // left untouched.
    if (!rs_)
        return;
    QVector<QVariant> row;
    try {
        row = rs_->Values();
    } catch (const runtime::RuntimeError&) {
        // No row to read: the line stays as it is.
        return;
    }
    read(row, ligne);
}

void LineColumns::read(const QVector<QVariant>& row, LigneDocument& ligne) const
{
    const std::vector<QVariant>& empty = emptyValues();
    const QVariant* values = row.constData();
    const int size = int(row.size());
    for (const auto& [field, column] : present_) {
        // A row shorter than the bound columns leaves the remaining members with the values they
        // already had.
        if (column >= size)
            continue;
        const QVariant& v = values[column];
        // Null goes through the setter as the field's empty value, so a line being reused does not
        // keep the previous row's content.
        lineFields[field].set(ligne, v.isNull() ? empty[std::size_t(field)] : v);
    }
}

void LineColumns::read(const dao::RowReader& row, LigneDocument& ligne) const
{
    const std::vector<QVariant>& empty = emptyValues();
    const int size = row.Count();
    // Sized at the first forward read only. The texts then pass from one call to the next, which
    // is what lets successive rows share them.
    if (previousTexts_.empty())
        previousTexts_.resize(std::size(lineFields));
    for (const auto& [field, column] : present_) {
        if (column >= size)
            continue;
        const LineField& f = lineFields[field];
        // The test for Null comes first because takeText() makes no such distinction. Numbers,
        // flags and the type skip it and go straight to their typed read.
        if (!f.takesNull && row.IsNull(column))
            f.set(ligne, empty[std::size_t(field)]);
        else if (f.text)
            takeText(row, column, ligne.*f.text, previousTexts_[std::size_t(field)]);
        else
            f.take(ligne, row, column);
    }
}

// The price fields, "Deb" to "PvNetEuro", follow one another in the table.
bool isPrice(std::size_t i)
{
    // The bounds are searched by name once, so fields may be added before the prices without
    // changing this function. With the present table they are 9 and 20, twelve fields in all.
    static const std::pair<std::size_t, std::size_t> range = [] {
        std::size_t first = 0, last = 0;
        for (std::size_t n = 0; n < std::size(lineFields); ++n) {
            if (qstrcmp(lineFields[n].name, "Deb") == 0)
                first = n;
            if (qstrcmp(lineFields[n].name, "PvNetEuro") == 0)
                last = n;
        }
        return std::pair{first, last};
    }();
    return i >= range.first && i <= range.second;
}

// Without `avant`, each field present is put. With it, one changed price sends all the price
// fields present and an unchanged block sends none, while the other fields are judged one by one.
// The block is compared byte by byte, which works because LinePrices holds only doubles; 0 and -0
// then count as different.
template <class Put>
void LineColumns::forFieldsToWrite(const LigneDocument& ligne, const LigneDocument* avant, Put put) const
{
    // Prices go together: rows of a batch then change the same columns and
    // share one statement.
    const bool prix = !avant || std::memcmp(&ligne.Prix, &avant->Prix, sizeof ligne.Prix) != 0;
    for (const auto& [i, column] : present_) {
        const std::size_t n = std::size_t(i);
        try {
            const bool price = isPrice(n);
            if (price && !prix)
                continue;
            const LineField& f = lineFields[n];
            // Compares the members directly, so an unchanged field costs no QVariant. Prices must
            // not be tested here, or a changed block would lose its equal members.
            if (avant && !price && f.same && f.same(ligne, *avant))
                continue;
            put(f, n);
        } catch (const runtime::RuntimeError&) {
            // An older company file may refuse one field; the line is still written.
        }
    }
}

void LineColumns::write(const LigneDocument& ligne, const LigneDocument* avant) const
{
    forFieldsToWrite(ligne, avant, [&](const LineField& f, std::size_t i) {
        if (!fields_[i].IsValid())
            return;
        QVariant valeur = f.get(ligne);
        // A second test, on the values as stored: "m2 " and "m2" differ in memory but both give
        // "m2" once trimmed, so the column is not touched. Prices are exempt, to keep their block
        // whole.
        if (avant && !isPrice(i) && valeur == f.get(*avant))
            return;
        dao::Field field = fields_[i];
        field.SetValue(valeur);
    });
}

// The updater gets the names in the order of lineFields, so a field's index is also its column
// number there. The two key names come in the order in which update() gives their values.
LineColumns::LineColumns(dao::Database& db, const QString& table) : database_(&db), table_(table)
{
    QStringList names;
    for (const LineField& f : lineFields)
        names << QLatin1String(f.name);
    updater_ = std::make_unique<dao::RowUpdater>(db, table, names,
                                                 QStringList{QStringLiteral("Code"), QStringLiteral("NumLig")}, true);
    for (int i = 0; i < names.size(); ++i)
        if (updater_->Has(i))
            present_.emplace_back(i, i);
}

// Defined here, as is the move below, because unique_ptr needs the complete types of the updater
// and the writer, and the header only declares RowWriter.
LineColumns::~LineColumns() = default;
LineColumns::LineColumns(LineColumns&&) noexcept = default;

int LineColumns::update(const QString& code, int numLig, const LigneDocument& ligne, const LigneDocument* avant) const
{
    if (!updater_)
        return 0;
    // The values are set first and sent together by the Update() that follows. A field refused
    // while being set is passed over, but an error from Update() itself reaches the caller.
    forFieldsToWrite(ligne, avant, [&](const LineField& f, std::size_t i) { f.put(ligne, *updater_, int(i)); });
    return updater_->Update({code, numLig});
}

void LineColumns::append(const QString& code, int numLig, const LigneDocument& ligne) const
{
    if (!updater_)
        return;
    if (!writer_) {
        // Made at the first new row: most saves only change rows.
        QStringList names{QStringLiteral("Code"), QStringLiteral("NumLig")};
        // Maps a field to its place in the writer, which differs from its index because the two
        // key columns come first and missing fields take no place. When all are present, NumBuf is
        // at 2 and IdTranche at 3.
        writerColumns_.assign(std::size(lineFields), -1);
        for (const auto& [field, column] : present_) {
            writerColumns_[std::size_t(field)] = int(names.size());
            names << QLatin1String(lineFields[field].name);
        }
        writer_ = std::make_unique<dao::RowWriter>(*database_, table_, names);
    }
    // The writer is kept from one append to the next, so the key is set again for each row.
    writer_->SetText(0, code);
    writer_->SetInt(1, numLig);
    // No earlier line is given, so each field present is set, prices included. Only present fields
    // come through, so the -1 of a missing one is never used as a column.
    forFieldsToWrite(ligne, nullptr,
                     [&](const LineField& f, std::size_t i) { f.add(ligne, *writer_, writerColumns_[i]); });
    writer_->Append();
}
