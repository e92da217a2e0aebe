#pragma once

#include "links/financeconversion/FinanceConversion.h"
#include "platform/dao/Forward.h"

#include <QString>

#include <functional>

// What the copy of one table works with; inside the conversion only.
namespace financeconversion {

struct Copie {
    dao::Database& societe;
    dao::Database& dossier;
    Compteurs& compteurs;
    // Told of each record handled; false stops the copy.
    std::function<bool(int fait)> avance;
};

// False when stopped before the end.
bool CopyTable(int ligne, Copie& copie);
bool copieJournaux(Copie& copie);
bool copieEcheances(Copie& copie);
bool copieReglements(Copie& copie);
bool copieLiens(Copie& copie);

// Writes the new record; a duplicate key is cancelled and counted, and false.
bool enregistre(dao::Recordset& rs, Compteurs& compteurs);

// The next free number of `champ` in a dossier table.
long prochainNumero(dao::Database& dossier, const QString& table, const QString& champ);

} // namespace financeconversion
