#pragma once

#include "estimate_tools/estimateupdate/UpdateOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

// The batch update of estimates: for each one, in one transaction, its VAT
// rates, its lines from the library, then its works and totals through the
// document engine; a report line per estimate with its totals before and
// after.
namespace estimateupdate {

inline constexpr int kTravail = 52; // the reservation's work number

struct Totaux {
    double deb = 0;
    double pr = 0;
    double ht = 0; // net, excluding VAT
    double tva = 0;
    double ttc = 0;
    bool operator==(const Totaux&) const = default;
};

struct LigneRapport {
    QString code;
    QString libelle;
    Totaux avant;
    Totaux apres;
    bool calculEuro = false;
    bool dossierEuro = false;
};

// The progress window as the run sees it.
class Suivi {
public:
    virtual ~Suivi() = default;
    virtual void debut(const QString& titre, int total, const QString& panneau, const QString& texte) = 0;
    // False when the user asked to stop.
    virtual bool avance(int fait, const QString& texte) = 0;
    virtual void fin() = 0;
};

struct Resultat {
    int total = 0;
    int actualises = 0;
    QList<LigneRapport> lignes;
};

// The estimates a run takes: the code, else the selection in its order,
// else every estimate in code order; none when the first is unknown.
QStringList devisATraiter(dao::Database& db, Portee portee, const QString& code, const QStringList& selection);

// Runs the update over the codes. A failure of the engine already told to
// the user rolls its estimate back and ends the run; other errors are
// thrown once the estimate is rolled back and released.
Resultat actualiseDevis(dao::Database& db, const Options& options, const QStringList& codes, Suivi& suivi);

} // namespace estimateupdate
