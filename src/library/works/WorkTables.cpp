/*
 * Gives work pricing its rows: cursors on works, articles and component lines, cloned from the
 * caller's recordsets or opened on the company's tables. Lines come back as a finished vector, so
 * the cursor is free again before they are priced. Articles are sought in their table until
 * keepArticles has run, and read from memory after it.
 */
#include "library/works/WorkTables.h"

#include "core/tables/Tables.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace works {

std::unique_ptr<dao::Recordset> cloneOrOpen(dao::Recordset* given, const QString& table, const QString& index)
{
    std::unique_ptr<dao::Recordset> rs =
        given ? given->Clone() : OuvreTable(companyDatabase().get(), {table, dao::dbOpenTable});
    if (!rs)
        throw runtime::RuntimeError(dao::err::ObjectNotFound, QStringLiteral("Objet '%1' introuvable.").arg(table));
    rs->SetLockEdits(false);
    // Set before any Seek, which searches on the current index; article() and linesOf() rely on
    // the one chosen here.
    rs->SetIndex(index);
    return rs;
}

WorkTables::WorkTables(dao::Recordset* ouvrages, dao::Recordset* articles_, dao::Recordset* composantes)
    : works(cloneOrOpen(ouvrages, QStringLiteral("ElementOuv"), QStringLiteral("Code"))),
      articles(cloneOrOpen(articles_, QStringLiteral("ElementArt"), QStringLiteral("Code"))),
      lines(cloneOrOpen(composantes, QStringLiteral("ElementCompo"), QStringLiteral("OuvLig")))
{
}

dao::Recordset& WorkTables::subLines()
{
    if (!subLines_)
        subLines_ = cloneOrOpen(lines.get(), QStringLiteral("ElementCompo"), QStringLiteral("OuvLig"));
    return *subLines_;
}

namespace {

WorkTables::Article current(dao::Recordset& a)
{
    return {elementType(a.Fields(QStringLiteral("Type")).Value().toString()),
            a.Fields(QStringLiteral("PA")).Value().toDouble(), a.Fields(QStringLiteral("Pr")).Value().toDouble(),
            a.Fields(QStringLiteral("Pv")).Value().toDouble()};
}

} // namespace

void WorkTables::keepArticles()
{
    kept_.clear();
    // Keys are upper-cased here and in article(), so a line that writes a code in another case
    // still finds it.
    for (articles->MoveFirst(); !articles->Eof(); articles->MoveNext())
        kept_.insert(articles->Fields(QStringLiteral("Code")).Value().toString().toUpper(), current(*articles));
    // Set last: a read that throws above leaves lookups on the table, not on a half-filled map.
    keeping_ = true;
}

QVector<WorkTables::Line> WorkTables::linesOf(const QString& code, bool subWork)
{
    QVector<Line> found;
    dao::Recordset& rs = subWork ? subLines() : *lines;
    // With the code alone as key, ">=" lands on the work's first line, and the loop stops at the
    // first row of another work. A work without lines gives an empty vector.
    rs.Seek(QStringLiteral(">="), {code});
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.Fields(QStringLiteral("CodeOuv")).Value().toString().compare(code, Qt::CaseInsensitive) != 0)
            break;
        found.append({rs.Fields(QStringLiteral("CodeCompo")).Value().toString(),
                      rs.Fields(QStringLiteral("Quantite")).Value().toDouble()});
    }
    return found;
}

bool WorkTables::article(const QString& code, Article& found)
{
    if (keeping_) {
        const auto it = kept_.constFind(code.toUpper());
        if (it == kept_.constEnd())
            return false;
        found = it.value();
        return true;
    }
    if (!ChercheCle(articles.get(), QStringLiteral("="), {code}))
        return false;
    found = current(*articles);
    return true;
}

} // namespace works
