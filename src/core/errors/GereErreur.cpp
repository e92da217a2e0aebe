#include "core/errors/GereErreur.h"

#include "core/errors/ErrorHooks.h"
#include "core/errors/ErrorReport.h"
#include "core/errors/ErrorTexts.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"

#include <exception>

namespace {

constexpr int kInternalError = 51;
constexpr int kMaxRollbacks = 5;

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
    errors::journalError(tag, error);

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
    text += errors::developerWords(error); // for the developer, below the user's text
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
