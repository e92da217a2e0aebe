#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

// One field that a global modification may change.
struct ChampMaj {
    QString colonne;
    int type = 0;  // the column's type number; 100 choice list, 101 account
    QString nom;   // its `NomClair`; empty: not offered
    QString format;
    QString liste;       // search list code
    QString tableLiee;   // table the entry is checked against
    int taille = 0;      // text columns: the declared size
};

inline constexpr int kChampsMaj = 50;
inline constexpr int kTypeChoix = 100;
inline constexpr int kTypeCompte = 101;

// "ELEMART" (articles) or "ELEMOUV" (works): the table, and the description
// text of its standard fields (the VAT choice list from the open company).
QString tableMaj(const QString& typeListe);
QString descriptionMaj(const QString& typeListe);

// Appends "name|format[\M]/" for each column of the table marked "Supplement".
void LitRubSup(dao::Database& base, const QString& table, QString& description);

// The catalogue of "/"-separated entries "column[|format[|list[|table]]]",
// at most kChampsMaj; entries naming no column of the table are dropped.
QList<ChampMaj> construitCatalogue(dao::Database& base, const QString& table, const QString& description);
