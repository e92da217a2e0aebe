/*
 * Keeps one replaceable opener for the printer choice window; openPrinterChoice() passes it the
 * parent, or shows the not-available message while none is set.
 */
#include "printing/printdialog/PrinterChoice.h"

#include "core/messages/NotAvailable.h"

#include <QString>

namespace printing {

namespace {

std::function<void(QWidget*)>& opener()
{
    static std::function<void(QWidget*)> o;
    return o;
}

} // namespace

void setPrinterChoiceOpener(std::function<void(QWidget*)> o) { opener() = std::move(o); }

void openPrinterChoice(QWidget* parent)
{
    if (opener())
        opener()(parent);
    else
        AfficheNonDisponible(QStringLiteral("Imprimantes"));
}

} // namespace printing
