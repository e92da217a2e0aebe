/*
 * Opens the Weber et Broutin import on the shared window, with no field or check of its own, and
 * hands the run straight to the library's import.
 */
#include "catalogues/pricelibswindow/frmInterWB.h"

#include "catalogues/pricelibs/ImportWB.h"
#include "platform/ctl/StdSais.h"

frmInterWB::frmInterWB(QWidget* parent)
    : frmInterBiblio({QStringLiteral("frmInterWB"), QStringLiteral("Interface Weber et Broutin"),
                      QStringLiteral("Weber et Broutin"), 0, false},
                     parent)
{
}

frmInterWB* frmInterWB::Ouvre(QWidget* parent)
{
    auto* f = new frmInterWB(parent);
    return openedOver(parent, f, f->charge(), f->FgF);
}

void frmInterWB::importe(pricelibs::ImportBiblio& run)
{
    pricelibs::ImporteWB(run);
}
