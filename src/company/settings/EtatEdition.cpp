#include "company/settings/EtatEdition.h"

PrintFlags& printFlags()
{
    static PrintFlags e;
    return e;
}

LinkTables& linkTables()
{
    static LinkTables t;
    return t;
}
