/*
 * Connects the archiving requests to real windows and to the edition printer.
 * installArchiveWindows registers one function per request type; when a request is asked, that
 * function builds its window, waits for the user and returns the answer by value. It has to run
 * before the first request that expects a window.
 */
#include "dialogs/input/frmInput.h"
#include "printing/archives/ArchiveEdition.h"
#include "printing/archiveswindow/frmEdtRest.h"
#include "printing/drawing/PrinterOutput.h"

#include "core/messages/ModalSeam.h"

#include <QApplication>
#include <QLineEdit>

namespace printing::archives {

namespace {

ArchiveNameRequest::Answer askName(const ArchiveNameRequest& request)
{
    frmInput input(QApplication::activeWindow());
    input.txt->setMaxLength(30);
    // The archive refuses an empty name itself, with its own message.
    input.Saisie(QStringLiteral("Nom de l'archive"), request.proposed, QStringLiteral("Enregistrer sous..."), true);
    // The form's tag carries the outcome as text, so it is read after Saisie returns and while
    // input still exists.
    return {input.tag() == QLatin1String("true"), input.txt->text()};
}

RestoreRequest::Answer chooseArchive(const RestoreRequest& request)
{
    frmEdtRest window(QApplication::activeWindow());
    return window.SaisieEdition(request.libraryPath, request.library);
}

} // namespace

void installArchiveWindows()
{
    modal::Seam<ArchiveNameRequest>::installWindow(&askName);
    modal::Seam<RestoreRequest>::installWindow(&chooseArchive);
    archivePrinter().current = [] { return editionPrinter(); };
    archivePrinter().choose = [](const PrinterEntry& printer) { setEditionPrinter(printer); };
    installArchives();
}

} // namespace printing::archives
