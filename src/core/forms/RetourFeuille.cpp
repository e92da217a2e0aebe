/*
 * Runs a local event loop in slices of at most 50 ms until the form or its caller is hidden or
 * destroyed.
 */
#include "core/forms/RetourFeuille.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

void AttendRetourFeuille(QWidget* appelante, QWidget* fiche)
{
    const QPointer<QWidget> caller(appelante);
    const QPointer<QWidget> form(fiche);
    // Kept from the start: a caller destroyed later also reads as null, and must end the wait,
    // whereas no caller at all must not.
    const bool hadCaller = caller;
    while (form && form->isVisible()) {
        if (hadCaller && (!caller || !caller->isVisible()))
            break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    }
}
