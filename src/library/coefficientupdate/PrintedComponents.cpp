/*
 * Finds, for a printed component line, the element that the line refers to and returns one of its
 * columns. ouvre must come first, as it opens the three tables that valeur searches; valeur goes
 * from the line to its component code, then from the code to a work or an article. Failed lookups
 * give an empty text, so printing can go on.
 */
#include "library/coefficientupdate/PrintedComponents.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"

namespace {

QString column(int champ)
{
    static const char* const names[] = {"LibelleStd", "LibelleTec", "PA",        "PV",
                                        "Type",       "UnitAchat",  "UnitStock", "UnitVente"};
    // Field numbers start at 1: 3 reads names[2], "PA". A number outside 1 to 8 gives an empty
    // name, which read turns into an empty text.
    return champ >= 1 && champ <= 8 ? QString::fromLatin1(names[champ - 1]) : QString();
}

// A column the element's table lacks answers like a missing element: the
// print goes on instead of stopping on the engine's "item not found".
QVariant read(dao::Recordset* rs, const QString& name)
{
    if (name.isEmpty() || !rs->Fields().Contains(name))
        return QString();
    return LitChamp(rs, name);
}

} // namespace

PrintedComponents::PrintedComponents() = default;
PrintedComponents::~PrintedComponents() = default;

void PrintedComponents::ouvre(dao::Database& base)
{
    works_ = openTableOnIndex(&base, QStringLiteral("ElementOuv"), QStringLiteral("Code"));
    articles_ = openTableOnIndex(&base, QStringLiteral("ElementArt"), QStringLiteral("Code"));
    lines_ = openTableOnIndex(&base, QStringLiteral("ElementCompo"), QStringLiteral("OuvLig"));
}

void PrintedComponents::ferme()
{
    FermeRecordset(works_);
    FermeRecordset(articles_);
    FermeRecordset(lines_);
}

QVariant PrintedComponents::valeur(int champ, const QString& ouvrage, const QVariant& ligne)
{
    // lines_ is null until ouvre has run, and the test covers the other two tables as well, since
    // they are opened together.
    if (!lines_ || !ChercheCle(lines_.get(), QStringLiteral("="), {ouvrage, ligne.toInt()}))
        return QString();
    const QString code = LitValeurChamp(lines_.get(), QStringLiteral("CodeCompo")).toString();
    // Works are searched before articles, so a code present in both tables answers with the work.
    for (dao::Recordset* elements : {works_.get(), articles_.get()})
        if (ChercheCle(elements, QStringLiteral("="), {code}))
            return read(elements, column(champ));
    return QString();
}
