#pragma once

#include "core/tables/RecordRanges.h"
#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// One article of an import as its source gives it: a supply (or labour) with
// the public price P, the discount D and the net price N of one supplier.
struct ArticleImporte {
    QString code;
    QString libelle;           // up to 80 characters
    std::optional<QString> libelleLong;  // the full label of a new article, when it has more lines
    QChar type = QLatin1Char('F');
    QString famille;           // for a new article
    QString unite;
    QString codeFour;          // blank: no supplier row of its own
    QString refElemFour;
    std::optional<int> codeTva;  // the policy's when not given
    double P = 0;
    double D = 0;
    double N = 0;
    QDate date;                // today when not given
    // Written when given (new articles only unless said otherwise).
    std::optional<QString> motCle, info, suiteInfo, libelleTec;
    // The library the article comes from, written on new and existing ones.
    std::optional<QString> biblio;
    // False for labour and equipment of a price library: no supplier price
    // row nor stock row, and an existing article keeps its prices.
    bool prixAchat = true;
    // An existing article of another type is left alone.
    bool memeType = false;
    // An existing article takes the family too.
    bool familleReecrite = false;
    // Without a price row, an existing article still takes the new price
    // (its own overheads and coefficient applied).
    bool prixExistant = false;
    // The source gives no discount (a price library): the supplier row keeps
    // its own and N follows it. Otherwise D is written, 0 included.
    bool sansRemise = false;
};

// What the caller decides for every article it writes.
struct PolitiqueArticles {
    int decPU = 2;
    // The rates of new articles.
    double Fg = 0;
    double Ben = 0;
    double coef = 1;
    int codeTva = 0;
    QString compteVente;
    QString compteAchat;
    // The public price gives the sale price.
    bool prixPublic = false;
    // The supplier becomes the article's default one ("Par défaut").
    bool parDefaut = false;
    // Keyword and information written on existing articles too.
    bool infosExistants = false;
    // The reason of the update written to `MotifMAJ`; empty leaves it.
    QString motif;
};

enum class ResultatArticle {
    Nouveau,
    MisAJour,
    Ouvrage,          // the code is a work: left alone
    SansEmplacement,  // three other suppliers already: left alone
    AutreType,        // an existing article of another type: left alone
    Echec,            // a write failed (reported, or refused midway: `motif`); the caller undoes the line
    Refus,            // a value that cannot be stored (`motif`): nothing written, nothing shown
};

// Why an imported article cannot be stored: a price or discount not finite
// or outside the range of its field, a code or text holding control
// characters; empty when it can.
QString refusArticle(const ArticleImporte& a);

// Writes imported articles into the library: the article, its supplier
// price row and, for a new article, its stock row. The tables are opened
// once; the caller holds the transaction. A value a field refuses is shown
// to no one: the article is refused (`motif`), or fails when part of it was
// already written, so that the caller takes its batch back. Works using an
// article whose prices changed are queued for pricing.
class EcritureArticles {
public:
    EcritureArticles(dao::Database& base, PolitiqueArticles politique);
    ~EcritureArticles();

    // N of `article` ends as the net price written.
    ResultatArticle ecrit(ArticleImporte& article);
    // Why the last article was refused.
    const QString& motif() const { return motif_; }
    // Why `article` would be refused before anything of it is written
    // (refusArticle, and a code longer than a field it goes into); empty
    // when it would not.
    QString refusalBeforeWriting(const ArticleImporte& article) const;

    // Libraries change the rates with the type of each article.
    void politique(const PolitiqueArticles& p) { politique_ = p; }
    const PolitiqueArticles& politique() const { return politique_; }

    bool existe(const QString& code);
    // The family of an article of the library; nothing when it is not one.
    std::optional<QString> famille(const QString& code);
    bool ouvragesEnFile() const { return queued_; }
    // The articles given the public price as their sale price although it
    // is below their cost price, in the order written.
    const QStringList& sousPrixDeRevient() const { return sousPrixDeRevient_; }

private:
    struct Tables;
    struct Found;
    struct Row;
    static QString refusal(const RangeFault& fault);
    std::optional<RangeFault> codeTooLong(const ArticleImporte& a) const;
    std::optional<Found> cherche(const QString& code);
    ResultatArticle nouveau(ArticleImporte& a);
    ResultatArticle existant(ArticleImporte& a, const Found& found);
    // The article's price rows, read once for the line, its supplier's told.
    std::vector<Row> lignes(const ArticleImporte& a);
    // On the supplier's row just found when `surFournisseur`.
    // `taken`: a new row whose slot is held is not written, and said so.
    void ecritLigne(ArticleImporte& a, int slot, const std::vector<Row>& rows, bool surFournisseur = false,
                    bool* taken = nullptr);
    // The row of a new article added in `slot`; false, nothing written,
    // when a row left behind holds that slot.
    bool ajouteLigne(ArticleImporte& a, int slot);
    void ajouteStock(const QString& code, double pamp);
    void verifieMarge(const QString& code, double pv, double pr);
    int emplacement(const ArticleImporte& a, int numPA, const std::vector<Row>& rows, bool& surFournisseur);

    PolitiqueArticles politique_;
    std::unique_ptr<Tables> t_;
    bool queued_ = false;
    // Read once: the clock costs more than a row.
    QDate today_;
    QString motif_;
    bool wrote_ = false;  // part of the article under way is written
    QStringList sousPrixDeRevient_;
};
