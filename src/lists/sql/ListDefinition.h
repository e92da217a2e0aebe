#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace lists {

class ListOwner;

// What a list window is created from: filled by the list launcher and by the
// few forms that create their list themselves.
struct DefListe {
    QString typeListe;           // upper-cased by InitialiseListe
    QString databaseName;        // empty: the open company database
    // A database its caller holds open (exclusively, it may be): the list
    // reads it and leaves it open. Wins over `databaseName`.
    std::shared_ptr<dao::Database> database;
    QString table;
    QString sqlDefaut;
    QString boutons;
    bool boutonsHoriz = false;
    int largBouton = 0;
    ListOwner* feuille = nullptr;
    QString nomFeuille;
    bool multiSelect = false;
    bool toutSelectionner = false;
    QString wherePrincipal;
    QString paramType;
    bool reuseWithoutAsking = false; // bring an identical open list forward without asking
    QString titre;
    bool simple = false;
    QVariant resVueIco;
    int helpContext = 0;
    bool forceCodeFormLiee = false;
    bool forceSqlVueStd = false;
    int iconCreerIndex = 0;
    bool modeStat = false;
    bool gestionTotaux = false;
    int openingFlag = 0;
};

// The list definition of a list type code in a list mode (3.105), without
// the caller's optional arguments. `parentEstListe`: the caller is itself a
// list window; `avecCondition`: the caller gives a main condition.
DefListe listDefinition(const QString& typeListe, const QString& mode, bool parentEstListe = false,
                         bool avecCondition = false);

// Every list type code the definitions know, in the order declared.
QStringList listTypeCodes();

} // namespace lists
