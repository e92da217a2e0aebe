#include "core/errors/GereErreur.h"

#include "core/errors/CompanyJournal.h"
#include "core/errors/ErrorHooks.h"
#include "core/errors/ErrorTexts.h"
#include "core/errors/MemoryStatus.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "platform/dao/SqliteError.h"

#include <exception>

namespace {

constexpr int kInternalError = 51;
constexpr int kMaxRollbacks = 5;

const QString kIndent = QStringLiteral("       ");

// Past this, a statement's text would push the journal's earlier reports
// out of the few kilobytes it keeps.
constexpr qsizetype kStatementChars = 1000;

// What SQLite said of a database error, one line each: its code and message,
// then the statement. None for an error of another kind.
QStringList sqliteLines(const runtime::RuntimeError& error)
{
    const auto* e = dynamic_cast<const dao::SqliteError*>(&error);
    if (!e)
        return {};
    QStringList lines{QStringLiteral("SQLite:") + QString::number(e->extendedCode()) + QLatin1Char('(')
                      + e->sqliteMessage() + QLatin1Char(')')};
    if (!e->statement().isEmpty()) {
        QString sql = e->statement();
        sql.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        sql.replace(QLatin1Char('\r'), QLatin1Char(' '));
        if (sql.size() > kStatementChars)
            sql = sql.left(kStatementChars) + QStringLiteral("…");
        lines << QStringLiteral("SQL:") + sql;
    }
    return lines;
}

void writeReport(const QString& tag, const runtime::RuntimeError& error)
{
    const MemoryStatus m = readMemoryStatus();
    NomJournalSociete();
    if (!errors::journalIsOpen())
        return; // no company folder: the message alone
    EcritJournalSociete(QStringLiteral("ERREUR %1(%2)").arg(error.number()).arg(error.description()));
    EcritJournalSociete(kIndent + QStringLiteral("Txt:") + tag);
    EcritJournalSociete(kIndent + QStringLiteral("MemPhys:%1 KO, MemDispo:%2 KO, MemUtil:%3 KO")
                                      .arg(m.totalKb)
                                      .arg(m.availableKb)
                                      .arg(m.totalKb - m.availableKb));
    EcritJournalSociete(kIndent + QStringLiteral("Rep:") + errors::companyFolder());
    EcritJournalSociete(kIndent + QStringLiteral("Forms:") + errors::loadedCaptions().join(QLatin1Char(',')));
    for (const QString& line : sqliteLines(error))
        EcritJournalSociete(kIndent + line);
    FermeJournalSociete();
}

} // namespace

int GereErreur(const QString& tag)
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return 0;
    // Handled by reference: a database error keeps SQLite's words.
    try {
        std::rethrow_exception(current);
    } catch (const runtime::RuntimeError& e) {
        return GereErreur(tag, e);
    } catch (const std::exception& e) {
        return GereErreur(tag, kInternalError, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return GereErreur(tag, kInternalError, QString());
    }
}

int GereErreur(const QString& tag, int number, const QString& description)
{
    return GereErreur(tag, runtime::RuntimeError(number, description));
}

int GereErreur(const QString& tag, const runtime::RuntimeError& error)
{
    const int number = error.number();
    const QString& description = error.description();
    if (number == 0)
        return 0;
    try {
        writeReport(tag, error);
    } catch (...) {
        // The report must never stop the message.
    }

    const ErrorExplanation explanation = explainError(number, description);
    int result = 0;
    QString text;
    if (explanation.goesOn) {
        text = QStringLiteral("Erreur en cours d'exécution :@@") + explanation.text;
    } else {
        text = QStringLiteral("L'exécution du logiciel ne peut être poursuivie.@@") + explanation.text;
        result = errors::hasDebugSwitch(errors::commandLine()) ? 0 : 1;
    }
    text += QStringLiteral("@@Référence : %1 %2").arg(number).arg(tag);
    if (errors::hasDebugSwitch(errors::commandLine())) {
        // For the developer, below the user's text.
        QStringList lines = sqliteLines(error);
        for (QString& line : lines)
            line.replace(QLatin1Char('@'), QChar(0xFF20)); // "@" would break the line
        if (!lines.isEmpty())
            text += QStringLiteral("@@") + lines.join(QLatin1Char('@'));
    }
    AfficheMessage(QStringLiteral("!##") + text, QStringLiteral("Erreur"));

    try {
        // A half-done write must not persist: roll back, never commit.
        for (int i = 0; i < kMaxRollbacks; ++i)
            if (!errors::rollbackOneTransaction())
                break;
    } catch (...) {
        // The connection rolls back what is left when it closes.
    }
    try {
        errors::stopPrinting();
        AfficheEtat(QString());
    } catch (...) {
        // The error handler must reach its end.
    }
    return result;
}
