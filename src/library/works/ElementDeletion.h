#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// The deletion of library elements chosen in a list, the tables opened once
// for them all. Each element goes with its own rows (`lignes`: the tables and
// the field that holds its code) and the component lines that use it, the
// works holding those lines queued for pricing, in one transaction: a failure
// (reported under `lieu`) leaves that element whole.
class ElementDeletion {
public:
    using Lignes = std::vector<std::pair<QString, QString>>;

    ElementDeletion(dao::Database& base, Lignes lignes, QString lieu);
    ~ElementDeletion();

    bool supprime(const QString& code);
    // Whether any work was queued on the way.
    bool ouvragesEnFile() const { return queued_; }

private:
    dao::Database& base_;
    Lignes lignes_;
    QString lieu_;
    std::unique_ptr<dao::Recordset> composantes_;
    std::unique_ptr<dao::Recordset> file_;
    bool queued_ = false;
};
