#include "core/tables/ProchainCode.h"
#include "core/tables/ProposedCode.h"
#include "core/tables/TypedCode.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/RecordSave.h"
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

bool textField(dao::Recordset& rs, const QString& field)
{
    const int type = rs.Fields(field).Type();
    return type == dao::dbText || type == dao::dbMemo;
}

// Saves the record being added under the code `find` gives from `start`;
// when another workstation saved that code first, the search goes on from
// `after` it. Gives the code saved, or empty.
QVariant saveUnderFoundCode(dao::Recordset* rs, const QString& field, const QString& start, bool report,
                            const std::function<void(const QVariant&)>& withCode,
                            const std::function<QVariant(const QString&)>& find,
                            const std::function<QString(const QVariant&)>& after)
{
    if (!rs || rs->EditMode() != dao::dbEditAdd)
        return QString();
    QString from = start;
    for (int round = 1;; ++round) {
        const QVariant code = find(from);
        if (EstVide(code))
            return QString();
        bool taken = false;
        const int result = writeUnderCode(rs, field, code, round >= kCollisionRounds, report, withCode, taken);
        if (!taken)
            return result == 0 ? code : QVariant(QString());
        from = after(code);
        if (from.isEmpty()) {
            if (report)
                SignaleAucunCodeApres(code.toString());
            return QString();
        }
    }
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
    return saveUnderFoundCode(
        rs, field, start, report, withCode,
        [&](const QString& from) { return nextClaimedCode(rs, field, width, claim, from, report, database); },
        [](const QVariant& code) { return code.toString(); });
}

QVariant firstFreeCodeFrom(dao::Recordset* rs, const QString& field, int width, const QString& proposed,
                           const std::function<bool(const QVariant&)>& claim, bool report)
{
    if (!rs || proposed.trimmed().isEmpty())
        return QString();
    const bool text = textField(*rs, field);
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
    return saveUnderFoundCode(
        rs, field, proposed, report, withCode,
        [&](const QString& from) { return firstFreeCodeFrom(rs, field, width, from, claim, report); },
        [&](const QVariant& code) { return successorOf(code, textField(*rs, field), width).toString(); });
}

TypedCodeSave saveUnderTypedCode(dao::Recordset* rs, const QString& field, bool report)
{
    if (!rs)
        return TypedCodeSave::NotSaved;
    const bool adding = rs->EditMode() == dao::dbEditAdd;
    bool taken = false;
    const int result = saveRecord(rs, !report, nullptr, [&](const runtime::RuntimeError& e) {
        taken = adding && e.number() == dao::err::DuplicateKey && codeTaken(*rs, field, rs->Fields(field).Value());
        return taken;
    });
    if (taken)
        return TypedCodeSave::Taken;
    return result == 0 ? TypedCodeSave::Saved : TypedCodeSave::NotSaved;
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
