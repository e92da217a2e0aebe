#include "core/tables/ProchainCode.h"

#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QSet>

namespace {

// Codes tried in a row before a duplicate is reported as any other: that
// many workstations saving at once is far beyond an office.
constexpr int kCollisionRounds = 200;

QString criteriaFor(const QString& field, const QVariant& code)
{
    const QString name = QLatin1Char('[') + field + QLatin1Char(']');
    if (code.typeId() == QMetaType::QString)
        return name + QStringLiteral(" = '") + code.toString().replace(QLatin1Char('\''), QStringLiteral("''"))
            + QLatin1Char('\'');
    return name + QStringLiteral(" = ") + code.toString();
}

// Whether the duplicate met is the code itself, not another unique key.
bool codeTaken(const dao::Recordset& rs, const QString& field, const QVariant& code)
{
    std::unique_ptr<dao::Recordset> clone = rs.Clone();
    clone->FindFirst(criteriaFor(field, code));
    return !clone->NoMatch();
}

} // namespace

QVariant nextClaimedCode(dao::Recordset* rs, const QString& field, int width,
                         const std::function<bool(const QVariant&)>& claim, const QString& start, bool report,
                         dao::Database* database)
{
    QString from = start;
    QSet<QString> refused;
    for (;;) {
        QVariant code = ProchainCode(rs, field, width, from, report, database);
        if (EstVide(code))
            return QString();
        const bool text = code.typeId() == QMetaType::QString;
        // An empty table gives its first code whatever the start.
        if (refused.contains(code.toString()))
            code = text ? QVariant(from) : QVariant(from.toLongLong());
        if (!claim || claim(code))
            return code;
        refused.insert(code.toString());
        // Free in the table, so the next search starts past it.
        from = text ? nextCodeAfter(code.toString()) : QString::number(code.toLongLong() + 1);
        if (from.isEmpty() || (text && from.size() > width)) {
            if (report)
                SignaleAucunCodeApres(code.toString());
            return QString();
        }
    }
}

QVariant saveUnderNextCode(dao::Recordset* rs, const QString& field, int width, const QString& start, bool report,
                           dao::Database* database, const std::function<bool(const QVariant&)>& claim,
                           const std::function<void(const QVariant&)>& withCode)
{
    if (!rs || rs->EditMode() != dao::dbEditAdd)
        return QString();
    QString from = start;
    for (int round = 1;; ++round) {
        const QVariant code = nextClaimedCode(rs, field, width, claim, from, report, database);
        if (EstVide(code))
            return QString();
        bool taken = false;
        const bool lastRound = round >= kCollisionRounds;
        const int result = runLockedWrite(
                               WriteKind::RecordUpdate,
                               [&] {
                                   rs->Fields(field).SetValue(code);
                                   if (withCode)
                                       withCode(code);
                                   try {
                                       rs->Update();
                                   } catch (const runtime::RuntimeError& e) {
                                       if (e.number() != dao::err::DuplicateKey || lastRound
                                           || !codeTaken(*rs, field, code))
                                           throw;
                                       taken = true;
                                   }
                               },
                               !report)
                               .result;
        if (!taken)
            return result == 0 ? code : QVariant(QString());
        from = code.toString();
    }
}
