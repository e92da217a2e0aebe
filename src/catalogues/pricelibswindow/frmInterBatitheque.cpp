/*
 * Uses the common library import window with no field or check of its own: the base class handles
 * entry, settings and validation, then calls importe() to start the Batithèque import.
 */
#include "catalogues/pricelibswindow/frmInterBatitheque.h"

#include "catalogues/pricelibs/ImportBatitheque.h"
#include "platform/ctl/StdSais.h"

frmInterBatitheque::frmInterBatitheque(QWidget* parent)
    : frmInterBiblio({QStringLiteral("frmInterBatitheque"), QStringLiteral("Interface Batithèque"),
                      QStringLiteral("Batithèque"), 6, false},
                     parent)
{
}

frmInterBatitheque* frmInterBatitheque::Ouvre(QWidget* parent)
{
    auto* f = new frmInterBatitheque(parent);
    return openedOver(parent, f, f->charge(), f->Prefixe);
}

void frmInterBatitheque::importe(pricelibs::ImportBiblio& run)
{
    pricelibs::ImporteBatitheque(run);
}
