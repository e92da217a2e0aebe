#pragma once

#include "platform/dao/Forward.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The tranches of one site as a tree: tranche 0 stands for the whole site
// and holds the top tranches. A tranche whose parent is not a tranche of the
// site (its line left the document) hangs under 0, so that the whole site
// still reaches it.
namespace followup {

class TrancheTree {
public:
    static TrancheTree load(dao::Database& db, const QString& suivi);

    // The children's codes joined by ";" (RenvoiOrga).
    QString RenvoiOrga(int tranche) const;
    bool VerifOrgaExistante(int tranche) const { return tranche == 0 || parents_.contains(tranche); }
    QList<int> children(int tranche) const { return children_.value(tranche); }
    // `tranche` is `current` or one of its descendants.
    bool belongsTo(int tranche, int current) const;
    bool isEmpty() const { return parents_.isEmpty(); }
    QString name(int tranche) const { return names_.value(tranche); }
    // `current` and every tranche below it.
    QSet<int> subtree(int current) const;

private:
    QHash<int, int> parents_;
    QHash<int, QList<int>> children_;
    QHash<int, QString> names_;
};

} // namespace followup
