#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>
#include <QVariant>

// One importable target field with what the definition says of it.
struct LigneImport {
    // The definition grid.
    QString designation;
    QString position;    // column or field number from 1, or a source field name
    int longueur = 0;    // fixed width only
    QString debut;       // selection bounds
    QString fin;
    QString formule;     // constant, formula, date pattern or prefix
    bool correspondance = false;  // translations exist ("»")
    // The target.
    QString nom;
    QString table;
    QString format;      // codes separated by ";"
    bool obligatoire = false;
    int type = 10;       // the engine's field types
    int taille = 0;
    QVariant defaut;
    bool virtuelle = false;  // the article model's second discount

    bool remplie() const
    {
        return !position.trimmed().isEmpty() || longueur != 0 || !debut.isEmpty() || !fin.isEmpty()
               || !formule.isEmpty();
    }
    bool nombre() const { return type >= 2 && type <= 7; }
    bool date() const { return type == 8; }
    bool booleen() const { return type == 1; }
};

struct ModeleImport {
    int code = 0;
    QString nom;
    QString table;           // target table
    QString index;           // `IndexRecherche`
    QList<int> cles;         // key lines, in the index's order
};

// The article model's virtual line sits after the first discount.
constexpr int kLigneRemise2 = 11;

struct CatalogueImport {
    ModeleImport modele;
    QList<LigneImport> lignes;

    // The `Ordre` a line is stored under: the virtual line 255, the lines
    // after it one less, so that it keeps matching `ImportChamp`.
    int ordreStocke(int ligne) const;
    int ligneDeOrdre(int ordre) const;
    int ligne(const QString& nom) const;  // -1 when none
};

// The model's row and catalogue: `ImportChamp` in order with their display
// names, the article model's second discount, the target table's extra
// fields, and each field's type, size and default. Nothing (code 0) when
// the model is not set up.
CatalogueImport chargeCatalogue(dao::Database& base, int modele);
