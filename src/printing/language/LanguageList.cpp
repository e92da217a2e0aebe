/*
 * Wraps a recordset as a list value, either owning it or borrowing one from elsewhere. The methods
 * reach it through records(), which prefers the borrowed pointer, and give neutral answers when
 * there is none.
 */
#include "printing/language/LanguageList.h"

#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

namespace printing::language {

LanguageList::LanguageList(std::unique_ptr<dao::Recordset> records, const QString& source)
    : records_(std::move(records)), source_(source)
{
}

LanguageList::~LanguageList() = default;

std::shared_ptr<LanguageList> LanguageList::borrowing(dao::Recordset* records, const QString& table)
{
    // The owning pointer stays empty, which is what keeps close() from closing the borrowed
    // records.
    auto list = std::make_shared<LanguageList>(nullptr, table);
    list->borrowed_ = records;
    list->table_ = table;
    return list;
}

bool LanguageList::positioned() const
{
    const dao::Recordset* r = records();
    return r && !r->Bof() && !r->Eof();
}

QVariant LanguageList::bookmark() const
{
    if (!positioned())
        return QVariant();
    return records()->Bookmark();
}

void LanguageList::setBookmark(const QVariant& bookmark)
{
    // A null bookmark is what bookmark() returns off any record, so handing it back here moves
    // nothing.
    if (records() && !bookmark.isNull())
        records()->SetBookmark(bookmark.toByteArray());
}

QVariant LanguageList::field(const QString& name) const
{
    // An empty string rather than a null value, so a read off the records still gives text.
    if (!positioned())
        return QString(QLatin1String(""));
    return LitValeurChamp(records(), name);
}

int LanguageList::fieldType(const QString& name) const
{
    if (!records())
        return 0;
    try {
        // A name the recordset refuses with a RuntimeError is answered like a missing recordset,
        // with 0.
        return records()->Fields(name).Type();
    } catch (const runtime::RuntimeError&) {
        return 0;
    }
}

int LanguageList::count() const
{
    if (!records())
        return 0;
    try {
        return int(records()->RecordCount());
    } catch (const runtime::RuntimeError&) {
        return 0;
    }
}

bool LanguageList::atEnd() const
{
    // Without records a list is at its end and at its start alike, so a loop testing either stops
    // at once.
    return !records() || records()->Eof();
}

bool LanguageList::atStart() const
{
    return !records() || records()->Bof();
}

std::shared_ptr<LanguageList> LanguageList::clone() const
{
    if (!records())
        return std::make_shared<LanguageList>(nullptr, source_);
    // The copy owns its recordset even when this list borrows its own, so closing the copy does
    // not close the original.
    auto copy = std::make_shared<LanguageList>(records()->Clone(), source_);
    copy->table_ = table_;
    // Without a current record or bookmarks, the copy stays where Clone() left it.
    if (positioned() && records()->Bookmarkable())
        copy->records_->SetBookmark(records()->Bookmark());
    return copy;
}

void LanguageList::close()
{
    if (records_)
        records_->Close();
    // Afterwards records() is null for owned and borrowed lists alike, and the methods fall back
    // to their empty answers.
    records_.reset();
    borrowed_ = nullptr;
}

} // namespace printing::language
