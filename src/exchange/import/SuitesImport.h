#pragma once

#include "exchange/import/CompletionsImport.h"
#include "exchange/import/ImportEngine.h"
#include "platform/dao/Forward.h"

#include "core/tables/RecordRanges.h"

#include <QDate>

class ArticleStatements;

// The tables of a run and what each model does around the write of a row:
// the seek on its key, the values an existing record keeps, its completion
// and follow-up (`SpefModele` included).
struct ImportEngine::Tables {
    Tables(dao::Database& base, const CatalogueImport& c);
    ~Tables();

    bool cherche(const CatalogueImport& c, const QVariantList& key);
    QVariant valeurActuelle(const CatalogueImport& c, const LigneImport& l, const QList<QVariant>& v);
    // False rejects the row.
    bool complete(const CatalogueImport& c, QList<QVariant>& v);
    // The target record of the row: added, or the one found edited.
    void commence(const CatalogueImport& c, bool found);
    // A catalogue line's value into its field: RuntimeError when it cannot
    // be converted to it.
    void ecritChamp(const LigneImport& l, const QVariant& value);
    // EnregistreModif of the target, a value its field refuses in `fault`.
    int enregistre(std::optional<RangeFault>* fault);
    // The row was left before its save.
    void abandonne();
    // After the fields are set, before the target is saved; false rejects.
    bool suite(const CatalogueImport& c, const QList<QVariant>& v);

    dao::Database& base;
    std::unique_ptr<dao::Recordset> cible;
    std::unique_ptr<dao::Recordset> prix, prixPA, stock, familles, fournisseurs, composantes, file, ouvrages,
        articles, modes, modesLig;
    // The article model reads and writes through these instead of
    // recordsets.
    std::unique_ptr<ArticleStatements> statements;
    completions::Calcul calcul;
    int numLig = 0;  // components: the line a new one takes
    bool ouvragesMarques = false;
    QDate today = QDate::currentDate();

private:
    bool suiteArticle(const QList<QVariant>& v);
    bool suiteTarif();
    bool prixFournisseur(const QString& code, const QString& four, const QList<QVariant>& v, int& slot);
    void famille(dao::Recordset* table, const char* field);
    void creeFamille(dao::Recordset* table, const QString& code);
    void fournisseur(const QString& code);
    void modeReglement();
    void marque(const QString& code, bool parentsSeuls);
};
