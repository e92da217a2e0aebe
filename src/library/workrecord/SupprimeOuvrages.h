#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

#include <memory>

// The deletion of works chosen in the list, the tables opened once for
// them all. Each work goes with its own lines and the lines that use it,
// the works holding those lines queued for pricing, in one transaction: a
// failure (reported) leaves that work whole.
class SuppressionOuvrages {
public:
    explicit SuppressionOuvrages(dao::Database& base);
    ~SuppressionOuvrages();

    bool supprime(const QString& code);
    // Whether any work was queued on the way.
    bool ouvragesEnFile() const { return queued_; }

private:
    dao::Database& base_;
    std::unique_ptr<dao::Recordset> composantes_;
    std::unique_ptr<dao::Recordset> file_;
    bool queued_ = false;
};

// Deletes the works and then prices the queue when any holder was queued;
// the codes deleted.
QStringList SupprElem(const QStringList& codes);
