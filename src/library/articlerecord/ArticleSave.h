#pragma once

#include "library/articlerecord/FicheArticle.h"
#include "platform/dao/Forward.h"

#include <functional>

// How the rows that go with an article are written with it. Left empty,
// the supplier rows stay as stored and the stock row gets its defaults.
struct LignesArticle {
    std::function<bool(const QString& code)> fournisseurs;  // the supplier sub-form
    std::function<bool(const QString& code)> stock;         // the stock sub-form
    // The extra fields, written into the article row before it is saved.
    std::function<void(dao::Recordset* article)> supplements;
};

struct ArticleEnregistre {
    bool ecrit = false;
    // A modified article whose dry cost changed, or in works mode "S" its
    // cost or sale price: the works that use it are to be priced again.
    bool changementPrix = false;
};

// Writes the article row (added or edited), then for a supply its stock
// row and its supplier rows, all in one transaction: a failure (reported)
// leaves every row as it was. An article that is not a supply keeps no
// default supplier and no supplier rows. `modification`: the form's modify
// mode, where the price change is measured. `codeLibre`: a new article's
// code left as the form proposed it, which another workstation may have
// taken since: the article then takes the first free code after it, given
// back in `fiche.code`, instead of replacing that workstation's article.
ArticleEnregistre EnregistreArticle(dao::Database& base, FicheArticle& fiche, bool modification,
                                    const LignesArticle& lignes = {}, bool codeLibre = false);

// The default stock row of a supply saved without its stock sub-form: a
// missing row is made with quantities 0 and the dry cost as average price;
// a row never supplied takes the dry cost when there is one.
bool EcritStockParDefaut(dao::Database& base, const QString& code, double pa);
