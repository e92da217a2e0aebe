#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

namespace lists {

// One saved set of selection criteria of an edition type.
struct SavedCriteriaSet {
    QString nom;
    bool defaut = false;
};

// Creates the saved criteria table when the company lacks it; false when
// it cannot be made.
bool ensureSavedCriteriaTable(dao::Database* db);

// The sets of the type (compared in upper case) in name order.
QList<SavedCriteriaSet> savedCriteriaSets(dao::Database* db, const QString& type);

// Marks the set of that name (trimmed) as the type's default and unmarks
// every other set of the type, in one transaction.
void setDefaultCriteriaSet(dao::Database* db, const QString& type, const QString& nom);

// False when no set of that name exists.
bool deleteCriteriaSet(dao::Database* db, const QString& type, const QString& nom);

} // namespace lists
