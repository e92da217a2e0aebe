/*
 * Turns an edit field into a choice by giving it ListeTva's entries as its format.
 */
#include "company/fields/VatField.h"

#include "company/vat/ListeTva.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryFormat.h"

void AppliqueListeTva(ctl::StdSais* champ)
{
    if (!champ)
        return;
    champ->setFormat(ListeTva() + QStringLiteral(";@1"));
    champ->setTypeChamp(entry::TypeChoice);
}
