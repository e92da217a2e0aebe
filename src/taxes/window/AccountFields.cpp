/*
 * Small helpers that the VAT account windows share for captions, accounts chosen in a list and
 * refused entries.
 */
#include "taxes/window/AccountFields.h"

#include <QLabel>

#include "core/forms/AfficheErreurSaisie.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/Format.h"

namespace taxes {

QString rateText(double rate)
{
    return runtime::Format(rate, QStringLiteral("0.00")) + QStringLiteral(" %");
}

void markCode(QLabel* label, int code, bool marked)
{
    label->setTextFormat(Qt::RichText);
    label->setText(marked ? QStringLiteral("<u>%1</u>").arg(code) : QString::number(code));
}

void takeChosenAccount(lists::frmZUVListe* liste, int indexBouton, ctl::StdSais* field)
{
    if (indexBouton != 0 || !liste || !field)
        return;
    // A null ID leaves the field's text as it was instead of emptying it.
    const QVariant id = liste->GetID();
    if (!id.isNull())
        field->SetText(id.toString());
}

bool entryErrorRestored(ctl::StdSais* field, const QString& former)
{
    if (!ErreurSaisie())
        return false;
    // The former text goes back first, so the error is shown over a field that already holds its
    // earlier value.
    field->SetText(former);
    AfficheErreurSaisie(field);
    return true;
}

} // namespace taxes
