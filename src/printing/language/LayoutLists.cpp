// The list assignments of the language: the calling list, tables and
// queries, related lists and the calling form's extra criteria.
#include "printing/language/LayoutLanguage.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Index.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/criteria/Joins.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LanguageErrors.h"
#include "printing/language/ListQueries.h"
#include "printing/language/QueryCutter.h"

#include <QStringList>

namespace printing::language {

namespace {

// Gives an empty word past the end, for a computed value and for a literal. Callers can look ahead
// without checking the size, and a quoted "LISTE" is not taken for the keyword.
QString plainWord(const QList<Token>& tokens, qsizetype at)
{
    if (at >= tokens.size() || tokens[at].computed || tokens[at].isLiteral())
        return QString();
    return tokens[at].text.toUpper();
}

// Expects the upper-case text that plainWord returns; both the plain and the accented spelling are
// accepted.
bool isOrderWord(const QString& w)
{
    return w == QLatin1String("CLASSEE") || w == QStringLiteral("CLASSÉE");
}

// Throws instead of returning null, so callers use the database unchecked. The error ends the run
// through the runtime handler of ExecuteScriptEdition.
std::shared_ptr<dao::Database> database()
{
    auto base = companyDatabase();
    if (!base)
        throw runtime::RuntimeError(3420, QStringLiteral("Objet incorrect ou non défini"));
    return base;
}

// The primary index is found by its flag because its name may differ from table to table; the
// usual name serves when no index carries the flag.
QString primaryIndex(dao::Database& db, const QString& table)
{
    const dao::Indexes indexes = db.TableDefs()[table].Indexes();
    for (int i = 0; i < indexes.Count(); ++i)
        if (indexes[i].Primary())
            return indexes[i].Name();
    return QStringLiteral("PrimaryKey");
}

QueryCutter& cutter()
{
    static QueryCutter c;
    return c;
}

} // namespace

// With an empty cutter, withExtraCriteria returns its query unchanged.
void setQueryCutter(QueryCutter c)
{
    cutter() = std::move(c);
}

const QueryCutter& queryCutter()
{
    return cutter();
}

// A variable that holds a list is not turned into text here: its name goes on as a table name.
QString LayoutLanguage::sourceText(const Token& t)
{
    if (t.computed)
        return runtime::CStr(t.value);
    if (t.isLiteral())
        return t.text.mid(1);
    // A variable may hold the SQL text; any other name is a table.
    if (const Variables::Variable* v = variables_.find(t.text); v && !listOf(v->value))
        return runtime::CStr(v->value);
    return t.text;
}

// Recognises the right-hand sides that build a list. The token at `at` follows the target, so `at`
// must be at least 1. Returning false leaves the tokens untouched, and the caller can still treat
// them as something else.
bool LayoutLanguage::assignList(const QString& name, QList<Token>& tokens, int at)
{
    const QList<Token> rest = tokens.mid(at + 1);
    qsizetype i = 0;
    const bool listeWord = plainWord(rest, 0) == QLatin1String("LISTE");
    if (listeWord)
        i = 1;
    // Takes everything up to the end of the statement: the tokens Nom and Ville give "Nom, Ville".
    auto orderFrom = [&](qsizetype k) {
        QStringList words;
        for (qsizetype w = k; w < rest.size(); ++w)
            words << (rest[w].computed ? runtime::CStr(rest[w].value) : rest[w].text);
        return words.join(QStringLiteral(", "));
    };

    ListHandle list;
    bool calling = false;
    // Tested before the general forms, which would otherwise take COURANTE for the name of a
    // source.
    if (listeWord && plainWord(rest, 1) == QLatin1String("COURANTE")) {
        QString order;
        if (isOrderWord(plainWord(rest, 2)) && plainWord(rest, 3) == QLatin1String("PAR"))
            order = orderFrom(4);
        list = currentList(name, order, calling);
    } else if (i < rest.size()) {
        const QString source = sourceText(rest[i]);
        const qsizetype next = i + 1;
        // A lone operand is ambiguous. Without LISTE it may be an ordinary value and is left to
        // the caller; with LISTE it is opened as a source.
        if (next >= rest.size()) {
            if (!listeWord)
                return false;
            list = openSource(source, QString());
        } else if (isOrderWord(plainWord(rest, next)) && plainWord(rest, next + 1) == QLatin1String("PAR")) {
            list = openSource(source, orderFrom(next + 2));
        } else if (!rest[next].computed && rest[next].text.startsWith(QStringLiteral("..."))) {
            // The hook may be part of the dotted token or stand in the next one: "...Tri", or
            // "..." followed by Tri, both give Tri.
            QString hook = rest[next].text.mid(3);
            if (hook.isEmpty() && next + 1 < rest.size())
                hook = rest[next + 1].text;
            list = openSource(withExtraCriteria(source, hook.trimmed()), QString());
        } else if (next + 1 == rest.size() && !rest[next].computed && !rest[next].isLiteral()) {
            // Exactly one plain word after the source names the parent list whose current record
            // selects the rows.
            list = relatedList(source, rest[next].text);
        } else {
            return false;
        }
    } else {
        return false;
    }

    const QVariant value = QVariant::fromValue(list);
    // A list assigned by the outermost script becomes a global, so it is not tied to the level
    // that ExecuteScriptEdition leaves at its end.
    if (variables_.level() == 1)
        setGlobal(name, value, calling);
    else
        AffecteVariableEdition(name, value, calling);
    // setGlobal does not tell the engine, unlike AffecteVariableEdition, so this call covers the
    // global path.
    engine().forgetList(name);
    // The whole assignment shrinks to one result token. With `at` 1 and three tokens behind it,
    // token 0 takes the list and tokens 1 to 4 are removed.
    tokens[at - 1] = Token::result(value);
    tokens.remove(at, rest.size() + 1);
    return true;
}

// The source is a table if the database has one of that name, and query text otherwise. The index
// is applied to a table only, and in analysis only query text is cut to its first row.
ListHandle LayoutLanguage::openSource(const QString& source, const QString& index)
{
    const auto base = database();
    const bool table = base->TableDefs().Contains(source.trimmed());
    QString text = source.trimmed();
    if (!table && analysis_)
        text = firstRowOnly(text);
    auto list = std::make_shared<LanguageList>(base->OpenRecordset(text), text);
    if (table) {
        // relatedList passes this name to relationFields when the list serves as a parent.
        list->setTable(text);
        if (!index.isEmpty())
            list->records()->SetIndex(index);
    }
    return list;
}

// Takes the first source available: the calling window's records, the designer's table, then the
// designer's saved view. The requested order is only noted in requiredOrder_, not applied to the
// records here.
ListHandle LayoutLanguage::currentList(const QString& name, const QString& order, bool& calling)
{
    requiredOrder_ = order;
    const DescriptionEdition& edition = engine().edition();
    if (edition.Appelant && edition.Appelant->GetRcs()) {
        // Comes back to assignList, which passes it on with the variable.
        calling = true;
        const QString table = edition.Appelant->NomTable();
        const ListHandle own = LanguageList::borrowing(edition.Appelant->GetRcs(), table);
        if (!table.isEmpty()) {
            const auto base = database();
            // Opened on the primary index because repositionCompanion seeks through the table's
            // current index.
            auto companion = std::make_shared<LanguageList>(base->OpenTable(table, primaryIndex(*base, table)), table);
            companion->setTable(table);
            // Must be stored before the next call, which finds the companion by its name:
            // "_Clients" for "Clients".
            setGlobal(QLatin1Char('_') + name, QVariant::fromValue(companion));
            repositionCompanion(name, own);
        }
        return own;
    }
    if (!designerTable_.isEmpty()) {
        const auto base = database();
        auto companion = std::make_shared<LanguageList>(
            base->OpenTable(designerTable_, primaryIndex(*base, designerTable_)), designerTable_);
        companion->setTable(designerTable_);
        setGlobal(QLatin1Char('_') + name, QVariant::fromValue(companion));
        return openSource(designerTable_, QString());
    }
    if (!designerView_.isEmpty()) {
        const auto base = database();
        auto views = base->OpenTable(QStringLiteral("SysVues"), QStringLiteral("ParamTypeNum"), QStringLiteral("="),
                                     {designerView_, designerViewNumber_});
        // A view that is not found falls through to the error below.
        if (!views->NoMatch())
            return openSource(runtime::CStr(views->Fields(QStringLiteral("SQL")).Value()), QString());
    }
    raise(kErrorNoCurrentList);
}

// Opens the rows of a table linked to the parent's current record. The key values are written into
// the query text, so the list does not follow when the parent moves; the assignment has to run
// again.
ListHandle LayoutLanguage::relatedList(const QString& table, const QString& parentName)
{
    ListHandle parent = namedList(parentName);
    const auto base = database();
    std::optional<FieldPairs> pairs = relationFields(*base, table, parent->table());
    if (!pairs) {
        // The calling list's companion knows the window's base table.
        if (const ListHandle companion = variableList(QLatin1Char('_') + parentName.trimmed())) {
            pairs = relationFields(*base, table, companion->table());
            // The parent changes together with the pairs, because the key values must be read from
            // the list whose fields the pairs name.
            if (pairs)
                parent = companion;
        }
    }
    if (!pairs)
        raise(kErrorNoRelation, table, parentName);
    QString condition;
    QString order;
    // In analysis there is no condition, so the query can show a row even where the parent has
    // none.
    if (!analysis_) {
        if (!parent->positioned()) {
            // False for each row: without a current parent record the list opens empty but still
            // has its fields.
            condition = QStringLiteral("0");
        } else {
            QStringList parts;
            // Each pair holds the parent's field, then the table's own. For Code and CodeClient
            // with a parent Code of 12, CodeClient is tested against 12.
            for (const auto& [parentField, field] : *pairs)
                parts << sqlName(field) + QStringLiteral(" = ") + sqlValue(parent->records()->Fields(parentField).Value());
            condition = parts.join(QStringLiteral(" AND "));
        }
        QStringList leading;
        for (const auto& pair : *pairs)
            leading << pair.second;
        order = relatedOrder(*base, table, leading);
    }
    return openSource(relatedSql(table, condition, order), QString());
}

QString LayoutLanguage::withExtraCriteria(const QString& sql, const QString& hook)
{
    const QString where = runtime::CStr(engine().callForm(kCallListWhere, {hook}));
    const QString order = runtime::CStr(engine().callForm(kCallListOrder, {hook}));
    // When the form adds nothing, or no cutter is installed, the query keeps its exact wording.
    if (where.trimmed().isEmpty() && order.trimmed().isEmpty())
        return sql;
    const QueryCutter& cut = queryCutter();
    if (!cut)
        return sql;
    QueryCut parts = cut(sql);
    if (!where.trimmed().isEmpty())
        parts.where = parts.where.trimmed().isEmpty() ? where : parts.where + QStringLiteral(" AND ") + where;
    // The form's sort goes behind the query's own, which stays the leading one: Nom and Ville give
    // "Nom, Ville".
    if (!order.trimmed().isEmpty())
        parts.orderBy = parts.orderBy.trimmed().isEmpty() ? order : parts.orderBy + QStringLiteral(", ") + order;
    // The form's sort may name a table of its own as well as its condition.
    criteria::ConstruitJointures(where + QStringLiteral(" , ") + order, parts.from, database().get());
    // Assembled after ConstruitJointures has worked on the FROM part. Blank conditions and sorts
    // are left out with their keywords, as a bare WHERE would not parse.
    QString out = QStringLiteral("SELECT ") + parts.select + QStringLiteral(" FROM ") + parts.from;
    if (!parts.where.trimmed().isEmpty())
        out += QStringLiteral(" WHERE ") + parts.where;
    if (!parts.orderBy.trimmed().isEmpty())
        out += QStringLiteral(" ORDER BY ") + parts.orderBy;
    return out;
}

void LayoutLanguage::repositionCompanion(const QString& name, const ListHandle& list)
{
    const ListHandle companion = variableList(QLatin1Char('_') + name.trimmed());
    // There may be no companion, since currentList creates one only when it knows a table.
    if (!companion || !list || companion.get() == list.get() || !companion->records())
        return;
    dao::Recordset* target = companion->records();
    // Without a current record there are no keys to read, so the companion stays where it is.
    if (!list->positioned())
        return;
    const auto base = database();
    // Seek compares keys in the order of the index's fields, so the values are collected in that
    // order: for an index on Type and Num, first the type, then the number.
    const dao::Indexes indexes = base->TableDefs()[companion->table()].Indexes();
    const dao::Fields fields = indexes[target->Index()].Fields();
    QVariantList keys;
    for (int f = 0; f < fields.Count(); ++f)
        keys << list->records()->Fields(fields[f].Name()).Value();
    target->Seek(QStringLiteral("="), keys);
}

} // namespace printing::language
