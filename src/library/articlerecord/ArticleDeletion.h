#pragma once

#include "library/works/ElementDeletion.h"
#include "platform/dao/Forward.h"

#include <QString>

// Deletes every row of `rs` (a table recordset on an index that begins
// with `CodeElem`) whose `CodeElem` is `id`. False when a delete failed
// (reported).
bool SuppressionTable(dao::Recordset* rs, const QString& id);

// The deletion of articles chosen in the list. Each article goes with its
// supplier rows, its stock row and the component lines that use it, the
// works of those lines queued for pricing, in one transaction: a failure
// (reported) leaves that article whole.
class ArticleDeletion : public ElementDeletion {
public:
    explicit ArticleDeletion(dao::Database& base);
};
