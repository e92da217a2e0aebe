#pragma once

#include "purchasing/batchdocuments/DocumentRemoval.h"
#include "utilities/purges/PurgeRun.h"

namespace shell {

// The purges take estimates, invoices and orders the batch deletion's way:
// its reservations and refusals, the customer's turnover kept as it was.
class PurgeByBatchDeletion : public utilities::PurgeRemovals {
public:
    PurgeByBatchDeletion(dao::Database& db, const QString& type);
    utilities::RetraitDocument remove(const QString& code) override;
    void release() override;

private:
    purchasing::DocumentRemovals removals_;
};

// What the start installs as the purges' way of taking documents out.
void installPurgeByBatchDeletion();

} // namespace shell
