#include "company/settings/EtatEdition.h"

EtatEdition& etatEdition()
{
    static EtatEdition e;
    return e;
}

TablesLiens& tablesLiens()
{
    static TablesLiens t;
    return t;
}
