#pragma once

#include "core/records/ExistenceTable.h"
#include "platform/dao/Forward.h"

#include <QString>

#include <optional>

// How a new invoice starts: the entries of the choice and, for the two
// transfers, what the code of their source is asked with.
namespace invoicechoice {

enum class Start { Direct = 0, FromEstimate = 1, FromInvoice = 2 };

struct SourceStep {
    QString typeTrans;    // "DEVCLI" or "FACCLI"
    const records::ExistenceTable* table = nullptr; // where the code is sought
    QString caption;
    QString listType;     // the search list
    QString status;
    QString emptyMessage;
    QString emptyTitle;
    int helpContext = 0;
};

// The entries in their order.
QStringList startEntries();
int helpContext(Start start);
// The second step of a transfer (not of a direct invoice).
SourceStep sourceStep(Start start);

// The checks of a source found in its table (the recordset stands on it):
// the questions asked or the refusal told. The description of an accepted
// source, or nothing when refused.
std::optional<QString> acceptSource(Start start, dao::Recordset& source);

} // namespace invoicechoice
