#pragma once

#include "platform/dao/Forward.h"
#include "platform/dao/QueryDef.h"

#include <QString>

// The stored due dates of documents (`FinancEcheancier`), read and removed
// document by document by query: a run over many documents makes one and
// hands it to each call, so that its texts are prepared once.
class DueDateRows {
public:
    explicit DueDateRows(dao::Database& db);

    // Whether a payment was received against one of the document's due dates.
    bool paid(const QString& typeDoc, const QString& code);
    // Whether a due date is not settled: something still owed on an invoice,
    // credit not used up on a credit note.
    bool owed(const QString& typeDoc, const QString& code);
    void remove(const QString& typeDoc, const QString& code);

private:
    dao::Database& db_;
    dao::QueryDef paid_;
    dao::QueryDef amounts_;
};
