#include "core/errors/ErrorReport.h"

#include "core/errors/CompanyJournal.h"
#include "core/errors/ErrorHooks.h"
#include "core/errors/MemoryStatus.h"
#include "platform/dao/SqliteError.h"

namespace errors {

namespace {

const QString kIndent = QStringLiteral("       ");

// Past this, a statement's text would push the journal's earlier reports
// out of the few kilobytes it keeps.
constexpr qsizetype kStatementChars = 1000;

// A text of several lines on one: a journal line, or a line of the message.
QString oneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// What SQLite said of a database error, one line each: its code and message
// (a check's finding may take several lines), then the statement. None for
// an error of another kind.
QStringList sqliteLines(const runtime::RuntimeError& error)
{
    const auto* e = dynamic_cast<const dao::SqliteError*>(&error);
    if (!e)
        return {};
    QStringList lines{QStringLiteral("SQLite:") + QString::number(e->extendedCode()) + QLatin1Char('(')
                      + oneLine(e->sqliteMessage()) + QLatin1Char(')')};
    if (!e->statement().isEmpty()) {
        QString sql = oneLine(e->statement());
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
    if (!journalIsOpen())
        return; // no company folder: the message alone
    EcritJournalSociete(QStringLiteral("ERREUR %1(%2)").arg(error.number()).arg(error.description()));
    EcritJournalSociete(kIndent + QStringLiteral("Txt:") + tag);
    EcritJournalSociete(kIndent + QStringLiteral("MemPhys:%1 KO, MemDispo:%2 KO, MemUtil:%3 KO")
                                      .arg(m.totalKb)
                                      .arg(m.availableKb)
                                      .arg(m.totalKb - m.availableKb));
    EcritJournalSociete(kIndent + QStringLiteral("Rep:") + companyFolder());
    EcritJournalSociete(kIndent + QStringLiteral("Forms:") + loadedCaptions().join(QLatin1Char(',')));
    for (const QString& line : sqliteLines(error))
        EcritJournalSociete(kIndent + line);
    FermeJournalSociete();
}

} // namespace

void journalError(const QString& tag, const runtime::RuntimeError& error)
{
    try {
        writeReport(tag, error);
    } catch (...) {
        // The report must never stop the message that follows it.
    }
}

QString developerWords(const runtime::RuntimeError& error)
{
    if (!hasDebugSwitch(commandLine()))
        return {};
    QStringList lines = sqliteLines(error);
    if (lines.isEmpty())
        return {};
    for (QString& line : lines)
        line.replace(QLatin1Char('@'), QChar(0xFF20)); // "@" would break the line
    return QStringLiteral("@@") + lines.join(QLatin1Char('@'));
}

} // namespace errors
