#include "documents/fields/LitDateSaisieChamp.h"

#include "documents/engine/LitDateSaisie.h"
#include "platform/ctl/StdSais.h"

QVariant LitDateSaisie(const ctl::StdSais& champ)
{
    return LitDateSaisie(champ.TypeChamp(), champ.Text(), champ.valeur());
}
