#pragma once

#include "library/works/ElementDeletion.h"
#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

// The deletion of works chosen in the list. Each work goes with its own
// lines and the lines that use it, the works holding those lines queued for
// pricing, in one transaction: a failure (reported) leaves that work whole.
class WorkDeletion : public ElementDeletion {
public:
    explicit WorkDeletion(dao::Database& base);
};

// Deletes the works and then prices the queue when any holder was queued;
// the codes deleted.
QStringList SupprElem(const QStringList& codes);
