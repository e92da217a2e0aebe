#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <functional>

namespace utilities {

struct BasesCopie {
    dao::Database& source;
    dao::Database& cible;
    dao::Database* editionsSource = nullptr; // the layouts of each company
    dao::Database* editionsCible = nullptr;
};

struct BilanCopie {
    QStringList vides;   // progress labels of the source tables found empty
    QString refus;       // the row refused, the group then left as it was
    bool interrompue = false;
    bool diskFull = false; // the disk stopped the copy; `refus` names the group left as it was
};

// Hears each row copied; may throw to stop the copy.
using ProgressionCopie = std::function<void(const QString& libelle, int fait, int total)>;

// Replaces the chosen groups (positions in the list of groups) in list
// order, each in one transaction: a row refused rolls its group back and
// ends the copy. An empty source table leaves the current one untouched.
BilanCopie CopieDonnees(const BasesCopie& bases, QList<int> groupes, const QDate& today,
                        const ProgressionCopie& progression = {});

// "i#La copie des données du dossier@[Soc2] est terminée." (or interrupted,
// with the row refused or the disk found full), naming the source tables
// found empty.
QString MessageFinCopie(const QString& source, const BilanCopie& bilan);

} // namespace utilities
