/*
 * Turns the search dialog's entries into a filter row, and picks the relation, caption and default
 * button that the dialog proposes.
 */
#include "lists/window/SearchCriterion.h"

#include "lists/sql/FieldInfo.h"
#include "lists/sql/QueryText.h"
#include "platform/dao/Types.h"

namespace lists {

QList<FilterCriterion> SearchCriterion::values() const
{
    if (champ.isEmpty() || relation.isEmpty())
        return {};
    return {FilterCriterion{champ, relation, valeur}};
}

QString proposedRelation(dao::Database* db, const QString& champ)
{
    FieldInfo info;
    // InfoChamp runs first: a field it cannot find counts as no text and gets ">=".
    const bool text = InfoChamp(db, champ, info) && (info.type == dao::dbText || info.type == dao::dbMemo);
    return text ? QStringLiteral("Comme") : QStringLiteral(">=");
}

QString labelOrName(dao::Database* db, const QString& tablePrincipale, const QString& reference)
{
    const QString caption = LibelleChamp(db, tablePrincipale, reference);
    if (!caption.isEmpty())
        return caption;
    const int dot = referenceDotIndex(reference);
    // Without a caption, the part after the table's dot stands in, or the whole reference when it
    // has no dot.
    return withoutBrackets(dot < 0 ? reference : reference.mid(dot + 1));
}

SearchButton nextButton(SearchButton sens)
{
    return sens == SearchButton::First || sens == SearchButton::Next ? SearchButton::Next : SearchButton::Previous;
}

} // namespace lists
