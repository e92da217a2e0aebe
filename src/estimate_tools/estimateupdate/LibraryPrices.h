#pragma once

#include "platform/dao/Forward.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// What the update of estimate lines reads from the library, each record read
// once per run: a batch meets the same articles in estimate after estimate.
namespace estimateupdate {

struct Article {
    double PA = 0;
    double Pv = 0;
    quint8 CodeTva = 0;
    QString CompteVente;
};

class LibraryPrices {
public:
    explicit LibraryPrices(dao::Database& db);
    ~LibraryPrices();

    std::optional<Article> article(const QString& code);
    // `PaNet` of the supplier's purchase price for the article.
    std::optional<double> prixFournisseur(const QString& article, const QString& fournisseur);
    std::optional<quint8> tvaOuvrage(const QString& code);
    // The sales account of the article for a VAT code; empty when none.
    QString compteVente(const QString& article, quint8 codeTva);

private:
    dao::Database& db_;
    std::unique_ptr<dao::Recordset> articles_;
    QHash<QString, std::optional<Article>> parArticle_;
    QHash<QString, std::optional<double>> parFournisseur_;
    QHash<QString, std::optional<quint8>> parOuvrage_;
    QHash<QString, QString> comptes_;
};

} // namespace estimateupdate
