// The footer's schedule grid: the due dates of an invoice on the shared
// schedule panel, amounts shown in the display currency.
#include "documents/footerwindow/frmDFPied.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "core/settings/DocumentSettings.h"
#include "grid/view/GridPicture.h"
#include "platform/ctl/StdSais.h"

#include <QGridLayout>
#include <QGroupBox>

void frmDFPied::buildSchedule(QGroupBox* frame)
{
    auto* grid = static_cast<QGridLayout*>(frame->layout());
    Picture1 = schedule_.build(frame);
    Saisie1 = schedule_.cell();
    VScroll1 = schedule_.bar();
    grid->addWidget(Picture1, 6, 0, 1, 3);
    grid->setRowStretch(6, 1);
}

int frmDFPied::scheduleDecimals() const
{
    return documentSettings().DecPTot;
}

double frmDFPied::shownDueAmount(double stored) const
{
    return footer_.shown(footer_.fromDocument(stored));
}

double frmDFPied::storedDueAmount(double shown) const
{
    return footer_.fromShown(shown).in(footer_.header().calculEuro);
}

void frmDFPied::scheduleLeftUp()
{
    DonneFocus(field(FooterField::ModReg));
}
