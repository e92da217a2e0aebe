#pragma once

#include "platform/dao/Forward.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace wholesalers {

// Adds table `Grossiste` to a company that lacks it.
void CreeTableGrossiste(dao::Database& base);

// The discounts of one wholesaler's discount families (table `Grossiste`),
// read once for a run; families compare without regard to case, as the
// table's index does.
class RemisesGrossiste {
public:
    RemisesGrossiste(dao::Database& base, const QString& cle);

    // The row of that family.
    std::optional<double> cherche(const QString& famille) const;
    // The first family of the list that has a row.
    std::optional<double> cascade(const QStringList& familles) const;
    // The last row sorting at or before the family, when the family begins
    // with it.
    std::optional<double> prefixe(const QString& famille) const;

    // Adds or changes the row of a family (cut to 12 characters).
    void ecrit(const QString& famille, double remise);
    // Removes the row of a family; with no family, every row of the
    // wholesaler, in one transaction.
    void supprime(const QString& famille);
    void supprimeTout();
    bool vide() const { return rows_.isEmpty(); }

private:
    dao::Database& base_;
    QString cle_;
    QMap<QString, double> rows_;
};

} // namespace wholesalers
