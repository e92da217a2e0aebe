#include "core/forms/Periode.h"

#include "core/format/Dates.h"
#include "platform/ctl/StdSais.h"

void VerifiePeriode(ctl::StdSais* debut, ctl::StdSais* fin)
{
    if (!debut || !fin || debut->Text().isEmpty() || fin->Text().isEmpty())
        return;
    const QVariant d = ValideDate(debut->Text());
    const QVariant f = ValideDate(fin->Text());
    if (d.isNull() || f.isNull() || d.toDate() <= f.toDate())
        return;
    const QString texteDebut = debut->Text();
    debut->SetText(fin->Text());
    fin->SetText(texteDebut);
}
