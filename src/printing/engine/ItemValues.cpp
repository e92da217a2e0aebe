/*
 * Finds the raw value behind a layout item or a name, before formatting. Headings are answered by
 * the calling form, which gets the heading's number and the key values of the current record in
 * its table's list; object fields are read from the lists the script opened. Names can also reach
 * script variables or a field's display name. The engine holds the preset values, the answers
 * already given and the key field names, so the resolver itself keeps no state between calls.
 */
#include "printing/engine/ItemValues.h"

#include "company/format/ValueFormat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Index.h"
#include "platform/dao/Property.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"

#include <QDate>

namespace printing {

namespace {

// With the heading number in front, six keys fill the seven arguments a call to the form can
// carry.
constexpr int kMaxHeadingKeys = 6;

// Brackets go only as a pair: "[ Nom ]" gives "Nom", while "[Nom" stays as it is.
QString unbracketed(QString s)
{
    s = s.trimmed();
    if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')))
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

const Heading* headingNamed(const PrintEngine& engine, const QString& name)
{
    const QString wanted = name.trimmed().toUpper();
    for (const Heading& h : engine.editionType().headings)
        if (h.name.trimmed().toUpper() == wanted)
            return &h;
    return nullptr;
}

const Heading* headingNumbered(const PrintEngine& engine, int number)
{
    for (const Heading& h : engine.editionType().headings)
        if (h.number == number)
            return &h;
    return nullptr;
}

// The value of a field of a list without a current record.
QVariant emptyValue(int type)
{
    // A field the list doesn't know has type 0 and so falls to the default, the number 0.
    switch (type) {
    case dao::dbText:
    case dao::dbMemo: return QString(QLatin1String(""));
    case dao::dbDate: return QDate(1980, 1, 1);
    default: return 0;
    }
}

QVariant listField(const ScriptList& list, const QString& field)
{
    // Without a current record there is nothing to read, so a blank of the field's type stands in
    // and an empty list still prints.
    if (!list.positioned())
        return emptyValue(list.fieldType(field));
    return list.field(field);
}

// The field of the list's table whose display name is `clear`; empty when none.
QString fieldByClearName(const ScriptList& list, const QString& clear)
{
    const QString table = list.tableName();
    const auto base = companyDatabase();
    if (table.isEmpty() || !base)
        return QString();
    try {
        const dao::Fields fields = base->TableDefs()[table].Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            const dao::Properties p = fields[i].Properties();
            // Not every field need carry the property, so its presence is tested before it is
            // read.
            if (p.Contains(QStringLiteral("NomClair"))
                && p[QStringLiteral("NomClair")].Value().toString().trimmed().compare(clear, Qt::CaseInsensitive) == 0)
                return fields[i].Name();
        }
    } catch (const runtime::RuntimeError&) {
    }
    // Also reached when the definitions can't be read: the error is swallowed and the name counts
    // as not found.
    return QString();
}

void unknownField(const ValueName& n)
{
    const QChar q = QLatin1Char('"');
    AfficheMessage(QStringLiteral("!#La  valeur ") + q + n.field + q
                       + QStringLiteral(" ne correspond  ni à un champ,@ni à une rubrique de la table ") + q + n.list + q,
                   QStringLiteral("Analyse d'une valeur d'un élément"));
}

// The primary-key fields of a heading's table (the text before ";").
QStringList readKeyFields(const QString& table)
{
    const auto base = companyDatabase();
    QStringList names;
    if (table.isEmpty() || !base)
        return names;
    // An error here is not reported; the names gathered before it are still returned, possibly
    // none.
    try {
        const dao::Indexes indexes = base->TableDefs()[table].Indexes();
        for (int i = 0; i < indexes.Count(); ++i)
            if (indexes[i].Primary()) {
                const dao::Fields fields = indexes[i].Fields();
                for (int f = 0; f < fields.Count() && names.size() < kMaxHeadingKeys; ++f)
                    names << fields[f].Name();
                break;
            }
    } catch (const runtime::RuntimeError&) {
    }
    return names;
}

// Gives the key values of the record the heading's table list stands on, in the order of the
// primary key. No open list under the table's name means no keys, and the form is then asked with
// the heading number alone.
QVariantList headingKeys(PrintEngine& engine, const Heading& heading)
{
    QVariantList keys;
    EditionLanguage* language = engineServices().language;
    const QString table = heading.table.section(QLatin1Char(';'), 0, 0).trimmed();
    ScriptList* list = language && !table.isEmpty() ? language->list(table) : nullptr;
    if (!list)
        return keys;
    auto& known = engine.headingKeyFields();
    auto fields = known.constFind(table);
    // Only the field names are kept, even when there are none, so the table's definition is read
    // once; the values are read again at each call, since the list moves.
    if (fields == known.constEnd())
        fields = known.insert(table, readKeyFields(table));
    for (const QString& name : *fields)
        keys << listField(*list, name);
    return keys;
}

} // namespace

// Cuts at the first point: "[Clients].[Nom]" gives list "Clients" and field "Nom", while "Total"
// gives an empty list and field "Total".
ValueName splitValueName(const QString& name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {QString(), unbracketed(name)};
    return {unbracketed(name.left(dot)), unbracketed(name.mid(dot + 1))};
}

// Tries the preset value first, then the answer kept for this item, and only then the calling
// form.
QVariant ItemValueResolver::heading(PrintEngine& engine, int item)
{
    const LayoutItem& it = engine.layout().items[item];
    const auto preset = engine.headingCache().constFind(item);
    if (preset != engine.headingCache().constEnd())
        return *preset;
    const Heading* h = headingNumbered(engine, it.heading);
    // The form is not asked for numbers in a trial edition; formatItem puts the heading's dummy in
    // place of this 0.
    if (engine.edition().Essai && h && h->type == QLatin1Char('N'))
        return 0;
    // Kept with the keys it was asked for: a list edition asks again for
    // each of its lines, a document's header asks once.
    const QVariantList keys = h ? headingKeys(engine, *h) : QVariantList();
    auto& asked = engine.askedHeadings();
    const auto known = asked.constFind(item);
    // Only the last keys are kept per item: three lines with key 12 ask the form once, key 13 asks
    // again, and so does a return to 12.
    if (known != asked.constEnd() && known->first == keys)
        return known->second;
    const QVariant value = engine.callForm(kCallHeading, QVariantList{it.heading} + keys);
    asked.insert(item, {keys, value});
    return value;
}

QVariant ItemValueResolver::objectField(PrintEngine& engine, int item)
{
    const LayoutItem& it = engine.layout().items[item];
    EditionLanguage* language = engineServices().language;
    ScriptList* list = language ? language->list(it.name) : nullptr;
    // A missing record or field raises its error: the engine prints "???".
    return list ? listField(*list, it.expression.trimmed()) : QVariant(QString());
}

// Resolves a name by falling through its possible meanings. Without a point: script variable, then
// heading, then the field text itself. With one: field of an open list, then heading, then the
// trimmed name. A variable therefore hides a heading of the same name, and an unknown name comes
// out as plain text.
QVariant ItemValueResolver::named(PrintEngine& engine, const QString& name)
{
    const ValueName n = splitValueName(name);
    if (n.list.isEmpty() && n.field.isEmpty())
        return QVariant();
    EditionLanguage* language = engineServices().language;
    if (n.list.isEmpty()) {
        if (language)
            if (const std::optional<QVariant> v = language->variable(n.field))
                return *v;
        if (const Heading* h = headingNamed(engine, n.field)) {
            // Through the heading's first item: its preset value and its answer kept.
            for (int i = 0; i < engine.layout().items.size(); ++i)
                if (engine.layout().items[i].kind == kItemHeading && engine.layout().items[i].heading == h->number)
                    return heading(engine, i);
            // No item in the layout carries this heading, so there is no slot to keep the answer
            // in and the form is asked each time.
            return engine.callForm(kCallHeading, QVariantList{h->number} + headingKeys(engine, *h));
        }
        return n.field;
    }
    if (ScriptList* list = language ? language->list(n.list) : nullptr)
        return listFieldValue(*list, n);
    // A heading's own name may hold a point, so the whole name is tried once no list answers to
    // its first part.
    if (const Heading* h = headingNamed(engine, name))
        return engine.callForm(kCallHeading, QVariantList{h->number} + headingKeys(engine, *h));
    return name.trimmed();
}

// Tries the real field name before the display name, which costs a walk through the table's
// definition. When both fail the user is told and an empty text is returned, so the caller still
// gets a value.
QVariant listFieldValue(const ScriptList& list, const ValueName& n)
{
    if (list.fieldType(n.field) != 0)
        return listField(list, n.field);
    const QString clear = fieldByClearName(list, n.field);
    if (!clear.isEmpty())
        return listField(list, clear);
    unknownField(n);
    return QString();
}

QString ItemValueResolver::format(const QVariant& value, const QString& format)
{
    // No engine is passed in, so this goes round the format store that formatItem uses.
    return FormateValeurEdition(value, format);
}

ItemValueResolver& defaultResolver()
{
    // Built at the first call and shared by all callers until the program ends.
    static ItemValueResolver r;
    return r;
}

} // namespace printing
