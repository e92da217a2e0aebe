#include "documents/fields/LitDateSaisieChamp.h"

#include "documents/engine/LitDateSaisie.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryFormat.h"

QVariant LitDateSaisie(const ctl::StdSais& champ)
{
    // The text shows two digits of the year: the field keeps all four.
    if (champ.TypeChamp() == entry::TypeDate)
        return champ.dateVariant();
    return LitDateSaisie(champ.TypeChamp(), champ.Text(), champ.valeur());
}
