#include "printing/language/LanguageList.h"

#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

namespace printing::language {

LanguageList::LanguageList(std::unique_ptr<dao::Recordset> records) : records_(std::move(records)) {}

LanguageList::~LanguageList() = default;

bool LanguageList::positioned() const
{
    return records_ && !records_->Bof() && !records_->Eof();
}

QVariant LanguageList::bookmark() const
{
    if (!positioned())
        return QVariant();
    return records_->Bookmark();
}

void LanguageList::setBookmark(const QVariant& bookmark)
{
    if (records_ && !bookmark.isNull())
        records_->SetBookmark(bookmark.toByteArray());
}

QVariant LanguageList::field(const QString& name) const
{
    if (!positioned())
        return QString(QLatin1String(""));
    return LitValeurChamp(records_.get(), name);
}

int LanguageList::count() const
{
    if (!records_)
        return 0;
    try {
        return int(records_->RecordCount());
    } catch (const runtime::RuntimeError&) {
        return 0;
    }
}

bool LanguageList::atEnd() const
{
    return !records_ || records_->Eof();
}

bool LanguageList::atStart() const
{
    return !records_ || records_->Bof();
}

std::shared_ptr<LanguageList> LanguageList::clone() const
{
    if (!records_)
        return std::make_shared<LanguageList>(nullptr);
    auto copy = std::make_shared<LanguageList>(records_->Clone());
    if (positioned() && records_->Bookmarkable())
        copy->records_->SetBookmark(records_->Bookmark());
    return copy;
}

void LanguageList::close()
{
    if (records_)
        records_->Close();
    records_.reset();
}

} // namespace printing::language
