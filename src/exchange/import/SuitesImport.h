#pragma once

#include "exchange/import/CompletionsImport.h"
#include "exchange/import/MoteurImport.h"
#include "platform/dao/Forward.h"

#include <QDate>

// The tables of a run and what each model does around the write of a row:
// the seek on its key, the values an existing record keeps, its completion
// and follow-up (`SpefModele` included).
struct MoteurImport::Tables {
    Tables(dao::Database& base, const CatalogueImport& c);
    ~Tables();

    bool cherche(const CatalogueImport& c, const QVariantList& key);
    QVariant valeurActuelle(const CatalogueImport& c, const LigneImport& l, const QList<QVariant>& v);
    // False rejects the row.
    bool complete(const CatalogueImport& c, QList<QVariant>& v);
    void nouveau(const CatalogueImport& c, const QList<QVariant>& v);
    // After the fields are set, before the target is saved; false rejects.
    bool suite(const CatalogueImport& c, const QList<QVariant>& v);

    dao::Database& base;
    std::unique_ptr<dao::Recordset> cible;
    std::unique_ptr<dao::Recordset> prix, prixPA, stock, familles, fournisseurs, composantes, file, ouvrages,
        articles, modes, modesLig;
    completions::Calcul calcul;
    int numLig = 0;  // components: the line a new one takes
    bool ouvragesMarques = false;
    QDate today = QDate::currentDate();

private:
    bool suiteArticle(const QList<QVariant>& v);
    bool suiteTarif();
    bool prixFournisseur(const QString& code, const QString& four, const QList<QVariant>& v, int& slot);
    void famille(dao::Recordset* table, const char* field);
    void fournisseur(const QString& code);
    void modeReglement();
    void marque(const QString& code, bool parentsSeuls);
};
