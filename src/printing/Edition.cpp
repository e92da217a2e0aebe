/*
 * Routes print requests, print variables and the print dialog to installed handlers, falling back
 * on the built-in engine or a default answer.
 */
#include "printing/Edition.h"

#include "printing/EditionRun.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"

#include "core/messages/ModalSeam.h"

#include <QStringList>

namespace printing {

namespace {

// A local static is built on first use, so a handler can be installed during static initialisation
// elsewhere.
Launcher& launcher()
{
    static Launcher l;
    return l;
}

VariableSetter& setter()
{
    static VariableSetter s;
    return s;
}

} // namespace

void setLauncher(Launcher l) { launcher() = std::move(l); }
bool hasLauncher() { return static_cast<bool>(launcher()); }

bool LanceEdition(Edition& edition)
{
    if (!launcher())
        return runEdition(edition);
    // A launcher returns nothing, so true here means handed over, not printed.
    launcher()(edition);
    return true;
}

void setVariableSetter(VariableSetter s) { setter() = std::move(s); }

void AffecteVariableEdition(const QString& nom, const QVariant& valeur)
{
    // " Filtre " becomes "FILTRE", so callers need not agree on case or spacing.
    const QString name = nom.trimmed().toUpper();
    if (name.isEmpty())
        return;
    if (setter())
        setter()(name, valeur);
    else if (EditionLanguage* language = engineServices().language)
        language->setVariable(name, valeur);
}

PrintDialogRequest::Choice SaisieEdition(const PrintDialogRequest& request)
{
    // Without an answer the default choice comes back, with `valid` false.
    return modal::Seam<PrintDialogRequest>::ask(request).value_or(PrintDialogRequest::Choice());
}

} // namespace printing
