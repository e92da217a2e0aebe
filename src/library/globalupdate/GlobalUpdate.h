#pragma once

#include "library/globalupdate/UpdateFieldWriting.h"
#include "library/globalupdate/GlobalUpdateWalk.h"
#include "platform/dao/Forward.h"

struct BilanMaj {
    int faits = 0;
    int total = 0;
    bool arrete = false;  // stopped from the progress window
    bool aucun = false;   // no item to start from
};

// "articles" or "ouvrages".
QString motMaj(const QString& typeListe);

// "i#3 / 10 articles modifiés."; one item or none: " article modifié.".
QString RapportMaj(int faits, int total, const QString& mot);

// Writes the values into every item of the route, from its first item or,
// `depuisCourant`, from the current one, in one transaction that keeps what
// was done before a cancel; shows the progress and the report (or that there
// is no item) under the title.
BilanMaj majAutomatique(dao::Database& base, dao::Recordset* rs, GlobalUpdateWalk& parcours, const QList<ValeurMaj>& valeurs,
                        const QString& typeListe, const QString& titre, bool depuisCourant = false);

// Writes the values into the current item only (one manual validation).
bool majElement(dao::Recordset* rs, const QList<ValeurMaj>& valeurs, const QString& typeListe);
