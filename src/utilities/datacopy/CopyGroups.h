#pragma once

#include <QList>
#include <QString>

namespace utilities {

struct TableCopiee {
    QString table;
    QString libelle; // the progress label
};

// One item of the list of groups and the tables it replaces.
struct GroupeCopie {
    QString item;
    QList<TableCopiee> tables;
};

// Positions of the groups the copy treats apart or warns about.
enum PositionGroupe {
    kFamillesArticles = 1,
    kFamillesOuvrages = 2,
    kModesReglement = 6,
    kArticles = 8,
    kOuvrages = 9,
    kClients = 10,
    kFournisseurs = 11,
    kEditions = 13,
};

// The 16 groups in the order of the list; the layouts group holds no table
// of the company database.
const QList<GroupeCopie>& groupesCopie();

} // namespace utilities
