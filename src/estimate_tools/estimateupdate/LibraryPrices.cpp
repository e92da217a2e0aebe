/*
 * Answers price, VAT and account questions from the library tables, with one hash per kind of
 * question in front of the database. Each lookup tries its hash first, and on a miss queries and
 * stores the outcome, an absent record included, so an unknown code costs one query too. Entries
 * are never dropped, so a library change made while the object lives is not seen for a key already
 * asked.
 */
#include "estimate_tools/estimateupdate/LibraryPrices.h"

#include "company/vat/ComptesTva.h"
#include "core/format/SqlText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Types.h"

namespace estimateupdate {

LibraryPrices::LibraryPrices(dao::Database& db) : db_(db) {}

LibraryPrices::~LibraryPrices() = default;

std::optional<Article> LibraryPrices::article(const QString& code)
{
    const auto known = parArticle_.constFind(code);
    if (known != parArticle_.constEnd())
        return *known;
    std::optional<Article> found;
    dao::ReadRows(db_,
                  QStringLiteral("SELECT PA, Pv, CodeTva, CompteVente FROM ElementArt WHERE Code = %1").arg(sqlText(code)),
                  [&](const dao::RowReader& row) {
                      found = Article{row.Double(0), row.Double(1), quint8(row.Int(2)), row.Text(3)};
                  });
    parArticle_.insert(code, found);
    return found;
}

std::optional<double> LibraryPrices::prixFournisseur(const QString& article, const QString& fournisseur)
{
    // The null character keeps the two codes apart: "A1" with "2" and "A" with "12" would
    // otherwise share the key "A12".
    const QString cle = article + QChar(0) + fournisseur;
    const auto known = parFournisseur_.constFind(cle);
    if (known != parFournisseur_.constEnd())
        return *known;
    std::optional<double> found;
    dao::ReadRows(db_,
                  QStringLiteral("SELECT PaNet FROM ElementPrixAchat WHERE CodeElem = %1 AND CodeFour = %2 ORDER BY NumPA")
                      .arg(sqlText(article), sqlText(fournisseur)),
                  [&](const dao::RowReader& row) {
                      // Rows come in `NumPA` order and only the first counts: prices 12 then 10
                      // give 12.
                      if (!found)
                          found = row.Double(0);
                  });
    parFournisseur_.insert(cle, found);
    return found;
}

std::optional<quint8> LibraryPrices::tvaOuvrage(const QString& code)
{
    const auto known = parOuvrage_.constFind(code);
    if (known != parOuvrage_.constEnd())
        return *known;
    std::optional<quint8> found;
    dao::ReadRows(db_, QStringLiteral("SELECT CodeTva FROM ElementOuv WHERE Code = %1").arg(sqlText(code)),
                  [&](const dao::RowReader& row) { found = quint8(row.Int(0)); });
    parOuvrage_.insert(code, found);
    return found;
}

QString LibraryPrices::compteVente(const QString& article, quint8 codeTva)
{
    const QString cle = article + QChar(0) + QString::number(codeTva);
    const auto known = comptes_.constFind(cle);
    if (known != comptes_.constEnd())
        return *known;
    // The table is opened at the first account not yet in the hash and stays open for later ones,
    // so its index is set once.
    if (!articles_) {
        articles_ = db_.OpenRecordset(QStringLiteral("ElementArt"), dao::dbOpenTable);
        articles_->SetIndex(QStringLiteral("Code"));
    }
    QString compte;
    if (!LitComptesTva(articles_.get(), article, codeTva, compte, false))
        compte.clear();
    comptes_.insert(cle, compte);
    return compte;
}

} // namespace estimateupdate
