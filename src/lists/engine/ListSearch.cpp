// Searches in the list: the quick search and the search dialog's, both
// from the current line.
#include "lists/engine/ListEngine.h"

#include "core/messages/AfficheMessage.h"
#include "lists/sql/QueryText.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

namespace lists {

// A condition on the list's columns as the recordset names them, so that it
// can be tested against its records.
QString ListEngine::criteriaOnColumns(const QString& condition) const
{
    QString c = condition;
    for (const ListColumn& col : columns_) {
        if (col.sourceTable.isEmpty())
            continue;
        const QString named = QLatin1Char('[') + col.name + QLatin1Char(']');
        RemplaceTexte(c, QLatin1Char('[') + col.sourceTable + QStringLiteral("].[") + col.sourceField + QLatin1Char(']'), named);
        RemplaceTexte(c, EncadreNomChamp(col.sourceTable, col.sourceField), named);
        RemplaceTexte(c, col.sourceTable + QLatin1Char('.') + col.sourceField, named);
    }
    return c;
}

ListEngine::Found ListEngine::search(const QString& condition, bool next, bool silent, const QString& shownText)
{
    return runFind(
        [&] {
            if (next) {
                rs_->FindNext(lastCondition_);
            } else {
                lastCondition_ = criteriaOnColumns(condition);
                rs_->FindFirst(lastCondition_);
            }
        },
        silent, shownText);
}

ListEngine::Found ListEngine::find(const QString& condition, FindFrom from, const QString& shownValue)
{
    return runFind(
        [&] {
            const QString criteria = criteriaOnColumns(condition);
            switch (from) {
            case FindFrom::First: rs_->FindFirst(criteria); break;
            case FindFrom::Last: rs_->FindLast(criteria); break;
            case FindFrom::Next: rs_->FindNext(criteria); break;
            case FindFrom::Previous: rs_->FindPrevious(criteria); break;
            }
        },
        false, shownValue);
}

// Both searches start from the current line, come back to it, and move the
// list only to a record found.
ListEngine::Found ListEngine::runFind(const std::function<void()>& findCall, bool silent, const QString& shownText)
{
    if (!rs_ || !hasCurrent())
        return Found::No;
    long long position = -1;
    const SharedRead read(sharedRead_, db_.get());
    try {
        goToLine(currentLine_);
        findCall();
        if (!rs_->NoMatch())
            position = rs_->AbsolutePosition();
    } catch (const runtime::RuntimeError&) {
        goToLine(currentLine_);
        sharedRead_.reset();
        AfficheMessage(QStringLiteral("!#Expression de recherche invalide."), QStringLiteral("Recherche"));
        return Found::Invalid;
    }
    goToLine(currentLine_);
    if (position < 0) {
        sharedRead_.reset();
        if (!silent)
            AfficheMessage(QStringLiteral("i#\"") + shownText + QStringLiteral("\" non trouvé."), QStringLiteral("Recherche"));
        return Found::No;
    }
    moveTo(position, PositAbsolute);
    return Found::Yes;
}

} // namespace lists
