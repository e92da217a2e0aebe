/*
 * Walks through the codes of a batch and hands out those that pass the date and party filters. The
 * constructor fixes the list of codes once, while each code is checked against the database only
 * when suivant reaches it, so changes made during the walk are seen.
 */
#include "purchasing/batchdocuments/BatchDocumentWalk.h"

#include "core/format/SqlText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace purchasing {

bool choixExplicite(const BatchCriteria& criteres)
{
    using documents::BatchChoice;
    // An empty code or an empty selection is no choice, even when its kind is set.
    return (criteres.pieces.kind == BatchChoice::One && !criteres.pieces.code.isEmpty())
           || (criteres.pieces.kind == BatchChoice::Selection && !criteres.pieces.selection.isEmpty());
}

BatchDocumentWalk::BatchDocumentWalk(dao::Database& db, const GenrePiece& genre, BatchCriteria criteres)
    : db_(db), genre_(genre), criteres_(std::move(criteres))
{
    using documents::BatchChoice;
    if (criteres_.pieces.kind == BatchChoice::One) {
        source_ << criteres_.pieces.code;
    } else if (criteres_.pieces.kind == BatchChoice::Selection) {
        source_ = criteres_.pieces.selection;
    } else {
        // The codes are copied to memory up front, so deleting documents during the walk does not
        // disturb it.
        auto rs = db_.OpenRecordset(QStringLiteral("SELECT Code FROM %1 ORDER BY Code").arg(genre_.table),
                                    dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            source_ << rs->Fields(0).Value().toString();
    }
}

QString BatchDocumentWalk::suivant()
{
    while (position_ < source_.size()) {
        // The position moves on before the test, so a rejected code is not tried again until
        // recommence.
        const QString code = source_.at(position_++);
        if (retenu(code))
            return code;
    }
    return {};
}

// A code of a marked list may have been deleted since it was marked.
bool BatchDocumentWalk::retenu(const QString& code) const
{
    auto rs = db_.OpenRecordset(QStringLiteral("SELECT %1, %2 FROM %3 WHERE Code = %4")
                                    .arg(genre_.champDate, genre_.champTiers, genre_.table, sqlText(code)),
                                dao::dbOpenSnapshot);
    if (rs->Eof())
        return false;
    const QDate date = rs->Fields(0).Value().toDate();
    // Both bounds are inclusive: with a start of 1 March, a document of that day stays and one of
    // 28 February goes. A document without a valid date passes both tests.
    if (criteres_.debut.isValid() && date.isValid() && date < criteres_.debut)
        return false;
    if (criteres_.fin.isValid() && date.isValid() && date > criteres_.fin)
        return false;
    const QString tiers = rs->Fields(1).Value().toString();
    if (!criteres_.tiers.isEmpty() && tiers != criteres_.tiers)
        return false;
    // The marked list counts only when no party is typed; if it is in force but empty, no document
    // passes.
    if (criteres_.tiers.isEmpty() && criteres_.selectionTiers && !criteres_.tiersMarques.contains(tiers))
        return false;
    return true;
}

} // namespace purchasing
