#include "core/forms/Periode.h"

#include "platform/ctl/StdSais.h"

void VerifiePeriode(ctl::StdSais* debut, ctl::StdSais* fin)
{
    if (!debut || !fin || debut->Text().isEmpty() || fin->Text().isEmpty())
        return;
    // The texts show two digits of the year: the fields keep all four.
    const QDate d = debut->dateValue();
    const QDate f = fin->dateValue();
    if (!d.isValid() || !f.isValid() || d <= f)
        return;
    debut->setDateValue(f);
    fin->setDateValue(d);
}
