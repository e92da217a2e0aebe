#pragma once

#include <QString>

#include <functional>
#include <memory>

// The article form and the window of its accounts per VAT code sit side by
// side in the layers: each knows the other through these interfaces, and the
// window's maker is filled at start.

// What the accounts window sets on the article form.
class ArticleVatHost {
public:
    virtual ~ArticleVatHost() = default;
    // The article was changed.
    virtual void ModifUtil() = 0;
    // The article's own accounts (those of its VAT code).
    virtual void LetCompteVente(const QString& compte) = 0;
    virtual void LetCompteAchat(const QString& compte) = 0;
};

// One article's sales (0) and purchase (1) accounts for VAT codes 0 to 5,
// kept by the article form between openings.
class ArticleVatAccounts {
public:
    virtual ~ArticleVatAccounts() = default;
    virtual void SetTypeArticle(const QString& TypeArticle) = 0;
    virtual void SetCompte(int TypeAchatVente, int CodeTva, const QString& Compte) = 0;
    virtual QString GetCompte(int TypeAchatVente, int CodeTva) const = 0;
    virtual void SetTvaArticle(int CodeTvaArticle) = 0;
    // Shows the window for the article form.
    virtual void ActiveForm(ArticleVatHost* FArticle) = 0;
};

using ArticleVatAccountsMaker = std::function<std::unique_ptr<ArticleVatAccounts>()>;
void setArticleVatAccountsMaker(ArticleVatAccountsMaker maker);
// A new window; none before the maker is filled.
std::unique_ptr<ArticleVatAccounts> createArticleVatAccounts();
