#include "core/errors/GereErreur.h"

#include "core/errors/CompanyJournal.h"
#include "core/errors/ErrorHooks.h"
#include "core/errors/ErrorTexts.h"
#include "core/errors/MemoryStatus.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"

#include <exception>

namespace {

constexpr int kInternalError = 51;
constexpr int kMaxRollbacks = 5;

const QString kIndent = QStringLiteral("       ");

// The error in flight when called from a catch block; number 0 otherwise.
runtime::RuntimeError currentError()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return runtime::RuntimeError(0, QString());
    try {
        std::rethrow_exception(current);
    } catch (const runtime::RuntimeError& e) {
        return e;
    } catch (const std::exception& e) {
        return runtime::RuntimeError(kInternalError, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return runtime::RuntimeError(kInternalError, QString());
    }
}

void writeReport(const QString& tag, int number, const QString& description)
{
    const MemoryStatus m = readMemoryStatus();
    NomJournalSociete();
    if (!errors::journalIsOpen())
        return; // no company folder: the message alone
    EcritJournalSociete(QStringLiteral("ERREUR %1(%2)").arg(number).arg(description));
    EcritJournalSociete(kIndent + QStringLiteral("Txt:") + tag);
    EcritJournalSociete(kIndent + QStringLiteral("MemPhys:%1 KO, MemDispo:%2 KO, MemUtil:%3 KO")
                                      .arg(m.totalKb)
                                      .arg(m.availableKb)
                                      .arg(m.totalKb - m.availableKb));
    EcritJournalSociete(kIndent + QStringLiteral("Rep:") + errors::companyFolder());
    EcritJournalSociete(kIndent + QStringLiteral("Forms:") + errors::loadedCaptions().join(QLatin1Char(',')));
    FermeJournalSociete();
}

} // namespace

int GereErreur(const QString& tag)
{
    const runtime::RuntimeError e = currentError();
    return GereErreur(tag, e.number(), e.description());
}

int GereErreur(const QString& tag, const runtime::RuntimeError& error)
{
    return GereErreur(tag, error.number(), error.description());
}

int GereErreur(const QString& tag, int number, const QString& description)
{
    if (number == 0)
        return 0;
    try {
        writeReport(tag, number, description);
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
