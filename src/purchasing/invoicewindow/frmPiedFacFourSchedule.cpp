// The footer's schedule: one row for each due date of the invoice, on the
// shared schedule panel.
#include "purchasing/invoicewindow/frmPiedFacFour.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

// The schedule's buttons act while one of its cells has the focus.
void frmPiedFacFour::scheduleCellEntered()
{
    for (int i : {2, 3, 4})
        Bouton[size_t(i)]->setEnabled(pied_ && pied_->modifiable());
}

void frmPiedFacFour::scheduleLeftUp()
{
    DonneFocus(field(InvoiceFooterField::ModeReg));
}

// The button takes the focus from the grid; the amount completed gets it back.
void frmPiedFacFour::Ech_Complement()
{
    schedule_.Ech_Complement();
    schedule_.focus();
}
