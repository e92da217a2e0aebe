#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <memory>

// The loaded link settings that the accounting checks, the transfer and
// its files share.
namespace accounting {

struct LienCompta {
    bool actif = false;
    QString typeFicTrans = QStringLiteral("F");
    // "COMPTA" for the first version, "RURUVEVI" or "ZUROZIZU" for the
    // editions, empty otherwise.
    QString produit;
    QString repCompta; // folder text, "/"-ended; empty when not given
    QString socCompta; // the accounting company folder, such as "Soc03"
    QString numSoc;    // two digits, empty when no number
    // The first version's company database and its use count.
    std::shared_ptr<dao::Database> baseCompta;
    int ouvertures = 0;
};

LienCompta& lienCompta();

// The accounting product of a program code.
QString produitCompta(const QString& typeFicTrans);

} // namespace accounting

// Loads the shared state from the open company's settings (the row is
// added when the table is empty). The link stays inactive until it is
// checked; the first version's database is kept.
void ChargeParametresCompta();
// The target code of the transfer files, 1 to 6.
int TypeLienCompta();
// The decimals of amounts sent to the accounting program.
int DecimalesCompta();
// Looks at the accounting folder: the folder exists (empty counts as
// found), it holds "COMPTA.MDB", and the company folder holds its
// "Ste" + number + ".dat".
void CheminCompta(bool& baseTrouvee, bool& repertoireTrouve, bool& societeTrouvee);
