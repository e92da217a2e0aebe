#include "core/tables/ProchainCode.h"
#include "core/tables/ProposedCode.h"

#include "core/messages/AfficheMessage.h"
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

// Writes the record being added under `code`; `taken` tells that another
// workstation saved that code first, the record then still being added.
int writeUnderCode(dao::Recordset* rs, const QString& field, const QVariant& code, bool lastRound, bool report,
                   const std::function<void(const QVariant&)>& withCode, bool& taken)
{
    taken = false;
    return runLockedWrite(
               WriteKind::RecordUpdate,
               [&] {
                   rs->Fields(field).SetValue(code);
                   if (withCode)
                       withCode(code);
                   try {
                       rs->Update();
                   } catch (const runtime::RuntimeError& e) {
                       if (e.number() != dao::err::DuplicateKey || lastRound || !codeTaken(*rs, field, code))
                           throw;
                       taken = true;
                   }
               },
               !report)
        .result;
}

// The code after `code` in the field's own type; empty past the width or
// when a text code does not end in digits.
QVariant successorOf(const QVariant& code, bool text, int width)
{
    if (!text)
        return code.toLongLong() + 1;
    const QString next = nextCodeAfter(code.toString());
    return next.isEmpty() || next.size() > width ? QVariant(QString()) : QVariant(next);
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
        const int result = writeUnderCode(rs, field, code, round >= kCollisionRounds, report, withCode, taken);
        if (!taken)
            return result == 0 ? code : QVariant(QString());
        from = code.toString();
    }
}

QVariant firstFreeCodeFrom(dao::Recordset* rs, const QString& field, int width, const QString& proposed,
                           const std::function<bool(const QVariant&)>& claim, bool report)
{
    if (!rs || proposed.trimmed().isEmpty())
        return QString();
    const int type = rs->Fields(field).Type();
    const bool text = type == dao::dbText || type == dao::dbMemo;
    QVariant code = text ? QVariant(proposed.trimmed()) : QVariant(proposed.trimmed().toLongLong());
    QString last = code.toString();
    // Each step passes one code that another workstation holds: the bound
    // only stops at a table filled far beyond the proposal.
    for (int step = 0; step < kCollisionRounds * 50 && !EstVide(code); ++step) {
        last = code.toString();
        if (!codeTaken(*rs, field, code) && (!claim || claim(code)))
            return code;
        code = successorOf(code, text, width);
    }
    // Never a save that ends with neither a record nor a word.
    if (report)
        SignaleAucunCodeApres(last);
    return QString();
}

QVariant saveUnderProposedCode(dao::Recordset* rs, const QString& field, int width, const QString& proposed,
                               bool report, const std::function<bool(const QVariant&)>& claim,
                               const std::function<void(const QVariant&)>& withCode)
{
    if (!rs || rs->EditMode() != dao::dbEditAdd)
        return QString();
    const int type = rs->Fields(field).Type();
    const bool text = type == dao::dbText || type == dao::dbMemo;
    QString from = proposed;
    for (int round = 1;; ++round) {
        const QVariant code = firstFreeCodeFrom(rs, field, width, from, claim, report);
        if (EstVide(code))
            return QString();
        bool taken = false;
        const int result = writeUnderCode(rs, field, code, round >= kCollisionRounds, report, withCode, taken);
        if (!taken)
            return result == 0 ? code : QVariant(QString());
        from = successorOf(code, text, width).toString();
        if (from.isEmpty()) {
            if (report)
                SignaleAucunCodeApres(code.toString());
            return QString();
        }
    }
}

void SignaleCodeAttribue(const QString& propose, const QString& attribue, const QString& titre)
{
    if (propose.trimmed() == attribue.trimmed())
        return;
    AfficheMessage(QStringLiteral("i#Le code '") + propose.trimmed()
                       + QStringLiteral("' a été attribué entre-temps sur un autre poste :@l'enregistrement est fait sous le code '")
                       + attribue.trimmed() + QStringLiteral("'."),
                   titre);
}
