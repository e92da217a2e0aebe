#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

#include <optional>

// The result of a workstation's last fax mailing, from `ResultatMailing`.
namespace fax {

struct MailingSummary {
    int total = 0;
    int sent = 0;
    int rejected = 0;
    QStringList rejects; // code, tab, name, tab, result
    QString sentText;    // "2 soit 66,6666666666667 %"
    QString rejectText;
};

// None when the workstation has no result row.
std::optional<MailingSummary> mailingSummary(dao::Database& db, const QString& poste);

} // namespace fax
