/*
 * Counts a workstation's fax mailing results in one pass over its rows, sorting each into sent or
 * rejected, then words both counts as shares of the total.
 */
#include "fax/MailingSummary.h"

#include "fax/EmetFax.h"

#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/Conversions.h"

namespace fax {

namespace {

// The cast comes first so that the division is not done on integers: 2 of 3 would otherwise give
// 0. `total` must not be zero, which mailingSummary makes sure of.
QString share(int part, int total)
{
    return QString::number(part) + QStringLiteral(" soit ") + runtime::CStr(double(part) / total * 100)
        + QStringLiteral(" %");
}

} // namespace

std::optional<MailingSummary> mailingSummary(dao::Database& db, const QString& poste)
{
    // A quote in the workstation name is doubled so that it does not end the SQL text: L'ACCUEIL
    // becomes L''ACCUEIL.
    auto rs = db.OpenRecordset(QStringLiteral("Select * from ResultatMailing where Utilisateur='")
                               + QString(poste).replace(QLatin1Char('\''), QStringLiteral("''"))
                               + QStringLiteral("'"));
    MailingSummary s;
    for (; !rs->Eof(); rs->MoveNext()) {
        ++s.total;
        const QString result = rs->Fields(QStringLiteral("Resultat")).Value().toString();
        // Success is recognised by its wording, the text of error 0, so rows must be written with
        // that same text to count as sent.
        if (result == TexteErreurFax(0)) {
            ++s.sent;
            continue;
        }
        ++s.rejected;
        s.rejects << rs->Fields(QStringLiteral("IdTiers")).Value().toString() + QLatin1Char('\t')
                + rs->Fields(QStringLiteral("NomTiers")).Value().toString() + QLatin1Char('\t') + result;
    }
    if (s.total == 0)
        return std::nullopt;
    s.sentText = share(s.sent, s.total);
    s.rejectText = share(s.rejected, s.total);
    return s;
}

} // namespace fax
