#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <memory>

// Deletes every row of `rs` (a table recordset on an index that begins
// with `CodeElem`) whose `CodeElem` is `id`. False when a delete failed
// (reported).
bool SuppressionTable(dao::Recordset* rs, const QString& id);

// The deletion of articles chosen in the list, the tables opened once for
// them all. Each article goes with its supplier rows, its stock row and the
// component lines that use it, the works of those lines queued for pricing,
// in one transaction: a failure (reported) leaves that article whole.
class SuppressionArticles {
public:
    explicit SuppressionArticles(dao::Database& base);
    ~SuppressionArticles();

    bool supprime(const QString& code);
    // Whether any work was queued on the way.
    bool ouvragesEnFile() const { return queued_; }

private:
    dao::Database& base_;
    std::unique_ptr<dao::Recordset> composantes_;
    std::unique_ptr<dao::Recordset> file_;
    bool queued_ = false;
};
