#include "core/tables/ProchainCode.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/VerifieTableVide.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Index.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"

namespace {

const QString kLastCodeKey = QStringLiteral("Dernier code");
constexpr int kFallbackRounds = 100;
// Successors of the start passed over at most before the last code of the
// index is tried: far more than workstations can save between two reads.
constexpr int kWalkSteps = 100;

// Adds one to a run of decimal digits, as text so that long codes never overflow.
QString incrementDigits(const QString& digits)
{
    QString result = digits;
    for (qsizetype i = result.size() - 1; i >= 0; --i) {
        if (result[i] != QLatin1Char('9')) {
            result[i] = QChar(result[i].unicode() + 1);
            return result;
        }
        result[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + result;
}

int indexFieldCount(dao::Database* base, const dao::Recordset& rs)
{
    try {
        if (!base || rs.Type() != dao::dbOpenTable || rs.Index().isEmpty())
            return 0;
        return base->TableDefs()[rs.Name()].Indexes()[rs.Index()].Fields().Count();
    } catch (const runtime::RuntimeError&) {
        // No index to describe: taken as a key of several fields.
        return 0;
    }
}

bool isTextField(int type) { return type == dao::dbText || type == dao::dbMemo; }

bool exists(dao::Recordset& rs, const QVariant& key)
{
    rs.Seek(QStringLiteral("="), {key});
    return !rs.NoMatch();
}

// One attempt from a start code; nullopt sends the search to the fallback.
// `numbered` is set when the start had a successor that could not be taken,
// the one case worth telling the user about. With `walk`, taken successors
// are passed over: another workstation saved them and has yet to write its
// "Dernier code", and the last code of the index may have no successor.
std::optional<QVariant> attempt(dao::Recordset& rs, bool text, const QVariant& start, int width, bool oneField,
                                bool seekStart, bool walk, bool& numbered)
{
    const int steps = walk ? kWalkSteps : 1;
    if (text) {
        const QString code = start.toString();
        if (oneField && seekStart && !exists(rs, code))
            return std::nullopt;
        QString candidate = code;
        for (int step = 0; step < steps; ++step) {
            candidate = nextCodeAfter(candidate);
            if (candidate.isEmpty())
                return std::nullopt;
            numbered = true;
            if (candidate.size() > width)
                return std::nullopt;
            if (!oneField || !exists(rs, candidate))
                return QVariant(candidate);
        }
        return std::nullopt;
    }
    const double number = runtime::Val(start.toString());
    if (oneField && seekStart && !exists(rs, number))
        return std::nullopt;
    numbered = true;
    // Without a one-field index nothing can prove the number free.
    if (!oneField)
        return std::nullopt;
    double next = number;
    for (int step = 0; step < steps; ++step) {
        next += 1;
        if (runtime::Trim(runtime::Str(next)).size() > width)
            return std::nullopt;
        if (!exists(rs, next))
            return next == runtime::Int(next) && qAbs(next) < 9e15 ? QVariant(qlonglong(next)) : QVariant(next);
    }
    return std::nullopt;
}

} // namespace

QString nextCodeAfter(const QString& code)
{
    if (code.isEmpty() || !code.back().isDigit())
        return QString();
    qsizetype end = code.size();
    while (end > 0 && code[end - 1].isDigit())
        --end;
    const QString prefix = code.left(end);
    qsizetype zerosEnd = end;
    while (zerosEnd < code.size() && code[zerosEnd] == QLatin1Char('0'))
        ++zerosEnd;
    QString zeros = code.mid(end, zerosEnd - end);
    const QString digits = code.mid(zerosEnd);
    const QString next = incrementDigits(digits.isEmpty() ? QStringLiteral("0") : digits);
    // The number grew a digit: one zero of the run makes room for it.
    if (next.size() > digits.size() && !zeros.isEmpty())
        zeros.chop(1);
    return prefix + zeros + next;
}

void SignaleAucunCodeApres(const QString& code)
{
    AfficheMessage(QStringLiteral("i#Impossible de déterminer le premier@code qui suit '") + code + QStringLiteral("'."),
                   QStringLiteral("Premier code disponible"));
}

void EcritDernierCode(const QString& table, const QString& code)
{
    EcritParametreDossier(table, kLastCodeKey, code);
}

QVariant ProchainCode(dao::Recordset* rs, const QString& champ, int largeur, const QString& codeDepart,
                      bool signale, dao::Database* base)
{
    if (!rs)
        return QString();
    QString lastTried;
    // Codes that never end in digits (names, say) have no successor: no code
    // is proposed then, and nothing is said.
    bool numbered = false;
    try {
        std::unique_ptr<dao::Recordset> clone = rs->Clone();
        if (rs->Type() == dao::dbOpenTable && !rs->Index().isEmpty())
            clone->SetIndex(rs->Index());
        const bool text = isTextField(clone->Fields(champ).Type());
        if (VerifieTableVide(clone.get()))
            return text ? QVariant(QString(qMax(largeur - 1, 0), QLatin1Char('0')) + QLatin1Char('1')) : QVariant(1);

        QString start = codeDepart;
        if (start.isEmpty()) {
            start = runtime::Trim(LitParametreDossier(rs->Name(), kLastCodeKey));
            if (start.isEmpty())
                EcritDernierCode(rs->Name(), QString()); // the key exists from now on
        }
        const bool oneField = indexFieldCount(base ? base : companyDatabase().get(), *rs) == 1;
        lastTried = start;
        if (auto found = attempt(*clone, text, start, largeur, oneField, true, true, numbered))
            return *found;

        // The last code of the index as the start; again while other
        // workstations keep adding after it, since then the successor was
        // free when the last code was read and a later one is.
        QVariant previousLast;
        for (int round = 0; round < kFallbackRounds; ++round) {
            clone->MoveLast();
            const QVariant last = clone->Fields(champ).Value();
            if (round > 0 && last == previousLast)
                break;
            previousLast = last;
            lastTried = last.toString();
            if (auto found = attempt(*clone, text, last, largeur, oneField, false, false, numbered))
                return *found;
        }
    } catch (const runtime::RuntimeError&) {
        // Errors end the search like a code that cannot be found.
        numbered = true;
    }
    if (signale && numbered)
        SignaleAucunCodeApres(lastTried);
    return QString();
}
