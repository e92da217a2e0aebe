/*
 * Keeps one maker function per table, keyed by upper-cased name so that case does not matter, and
 * runs it at each request for a form.
 */
#include "core/records/RecordForms.h"

#include <QHash>

namespace records {

namespace {
QHash<QString, RecordFormMaker>& makers()
{
    static QHash<QString, RecordFormMaker> m;
    return m;
}
} // namespace

void setRecordFormMaker(const QString& table, RecordFormMaker maker)
{
    if (maker)
        makers().insert(table.toUpper(), std::move(maker));
    else
        makers().remove(table.toUpper());
}

std::shared_ptr<RecordForm> recordFormFor(const QString& table)
{
    const RecordFormMaker maker = makers().value(table.toUpper());
    return maker ? maker() : nullptr;
}

} // namespace records
