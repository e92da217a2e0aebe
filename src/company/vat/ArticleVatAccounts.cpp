/*
 * Keeps one maker function in a static and calls it for each new window, giving null while none is
 * set.
 */
#include "company/vat/ArticleVatAccounts.h"

namespace {

ArticleVatAccountsMaker& maker()
{
    static ArticleVatAccountsMaker m;
    return m;
}

} // namespace

void setArticleVatAccountsMaker(ArticleVatAccountsMaker m) { maker() = std::move(m); }

std::unique_ptr<ArticleVatAccounts> createArticleVatAccounts()
{
    return maker() ? maker()() : nullptr;
}
