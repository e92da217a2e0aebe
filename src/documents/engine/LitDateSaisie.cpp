#include "documents/engine/LitDateSaisie.h"

#include "core/format/Dates.h"
#include "platform/ctl/StdSais.h"

QVariant LitDateSaisie(const ctl::StdSais& champ)
{
    switch (champ.TypeChamp()) {
    case 1: return champ.valeur();
    case 2: return ValideDate(champ.Text());
    default: return champ.Text();
    }
}
