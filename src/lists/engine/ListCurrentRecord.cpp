// The current record's key and values, read from the page or, for a field
// the view does not show, from the list's table.
#include "lists/engine/ListEngine.h"

#include "core/errors/ErrorReport.h"
#include "core/messages/AfficheMessage.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace lists {

// Gives the value itself for a key of one field and a list in keyFields_ order for a longer one.
// The result is an invalid QVariant when there is no current record, no key, or a failure.
QVariant ListEngine::getId(bool showError) const
{
    if (!hasCurrent() || keyFields_.isEmpty())
        return QVariant();
    try {
        // The recordset may stand on another record than the one shown, so it is moved back before
        // its fields are read.
        if (!goToLine(currentLine_))
            return QVariant();
        const dao::Fields& fields = fields_;
        QVariantList values;
        for (const QString& key : keyFields_) {
            int found = -1;
            // A field that truly comes from the list's table is preferred; a column that merely
            // bears the key's name is used only if there is none.
            for (int i = 0; i < fields.Count() && found < 0; ++i)
                if (fields[i].SourceField().compare(key, Qt::CaseInsensitive) == 0
                    && fields[i].SourceTable().compare(table_, Qt::CaseInsensitive) == 0)
                    found = i;
            for (int i = 0; i < fields.Count() && found < 0; ++i)
                if (fields[i].Name().compare(key, Qt::CaseInsensitive) == 0)
                    found = i;
            if (found < 0)
                dao::raise(dao::err::ItemNotFound, key);
            values << fields[found].Value();
        }
        return values.size() == 1 ? values.first() : QVariant(values);
    } catch (const runtime::RuntimeError& e) {
        if (showError) {
            errors::journalError(QStringLiteral("Liste (GI)"), e);
            AfficheMessage(QStringLiteral("!#") + e.description() + errors::developerWords(e), QStringLiteral("Erreur"));
        }
        return QVariant();
    }
}

QVariant ListEngine::valueOf(const QString& name) const
{
    if (!hasCurrent())
        return QVariant();
    const PageLine& line = page_[currentLine_];
    // A line can hold fewer values than there are columns, hence both bounds.
    for (int i = 0; i < columns_.size() && i < line.values.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return line.values[i];
    return tableValue(name);
}

QVariant ListEngine::tableValue(const QString& name) const
{
    try {
        const QVariant id = getId();
        // table_ must name a real table here, since it is about to be opened as one and searched
        // by its key.
        if (id.isNull() || !db_ || table_.isEmpty() || !db_->TableDefs().Contains(table_))
            return QVariant();
        // Opened at the first need and kept for later calls. The index has to be chosen before
        // Seek can be used.
        if (!lookup_) {
            lookup_ = db_->OpenRecordset(table_, dao::dbOpenTable);
            lookup_->SetIndex(QStringLiteral("PrimaryKey"));
        }
        // Seek is given a list in both cases, so a single key value is wrapped in one.
        lookup_->Seek(QStringLiteral("="), id.typeId() == QMetaType::QVariantList ? id.toList() : QVariantList{id});
        return lookup_->NoMatch() ? QVariant() : lookup_->Fields(name).Value();
    } catch (const runtime::RuntimeError&) {
        // A name that is no field of the table prints empty, as before.
        return QVariant();
    }
}

} // namespace lists
