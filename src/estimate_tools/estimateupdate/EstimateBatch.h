#pragma once

#include "documents/batch/BatchRun.h"
#include "documents/engine/LigneDocument.h"
#include "documents/engine/StoredDocument.h"
#include "estimate_tools/estimateupdate/UpdateOptions.h"
#include "platform/dao/Forward.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The run shared by the batch tools over stored estimates: each estimate is
// reserved, changed and recomputed in one transaction, undone when the user
// refuses it after a stop or when a write fails; a report line per estimate
// with its totals before and after.
namespace estimateupdate {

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
using Suivi = documents::BatchProgress;

struct Resultat {
    int total = 0;
    int actualises = 0;
    QList<LigneRapport> lignes;
};

// What a batch reads of an estimate's header.
struct EnteteDevis {
    bool locked = false;
    bool calculEuro = false;
    bool dossierEuro = false;
    double actua = 0;
    QDate date;
    QString nom;
    Totaux totaux;
    std::array<double, 5> taux{};

    double coefficient() const { return 1 + actua / 100; }
};

std::optional<EnteteDevis> litEnteteDevis(dao::Database& db, const QString& code);

// What one batch does to each estimate, inside its transaction.
class TraitementDevis {
public:
    virtual ~TraitementDevis() = default;
    // Whether the run hands the estimate's lines over; otherwise they are
    // only counted, to pass over an estimate without lines.
    virtual bool litLignes() const = 0;
    // The columns of the lines it needs.
    virtual LinesRead colonnesLues() const { return LinesRead::Whole; }
    // Changes the estimate; true when it counts as updated. Throws
    // DejaSignale for a failure the user has already been told of.
    virtual bool traite(const QString& code, const EnteteDevis& h, const std::vector<LigneDocument>& lignes) = 0;
};

// A failure the engine or the locked access has already told the user: the
// estimate is undone and the run ends.
struct DejaSignale {};

// The words and the work number of one batch tool.
struct TextesLot {
    int travail = 0; // the reservation's work number
    QString titre;   // of the progress window and the questions
    QString panneau;
    QString preparation; // the status line while the run starts
    QString poursuite;   // after a refused reservation, before going on
    QString priseEnCompte; // after a stop, before the code of the estimate
    QString annule;        // the report label of an estimate undone
};

// The estimates a run takes: the code, else the selection in its order,
// else every estimate in code order; none when the first is unknown.
QStringList devisATraiter(dao::Database& db, Portee portee, const QString& code, const QStringList& selection);
QStringList devisATraiter(dao::Database& db, const documents::BatchChoice& choix);
Portee portee(const documents::BatchChoice& choix);

// Runs `traitement` over the codes. A failure already told to the user
// rolls its estimate back and ends the run; other errors are thrown once
// the estimate is rolled back and released.
Resultat traiteDevis(dao::Database& db, const QStringList& codes, TraitementDevis& traitement, const TextesLot& textes,
                     Suivi& suivi);

// The lines changed in memory, their works and net prices brought in line
// by the document engine, written where they differ from `avant`; their
// number; `toutEcrit` as EcritLignesModifiees gives it. Then the totals,
// with CalculeTotauxDocument, from the lines in memory when they are those
// stored, else read back.
int ecritLignesDevis(dao::Database& db, const QString& code, const EnteteDevis& h, std::vector<LigneDocument>& lignes,
                     const std::vector<LigneDocument>& avant, bool recalculeNet, bool* toutEcrit = nullptr);
void calculeTotauxDevis(dao::Database& db, const QString& code, const EnteteDevis& h,
                        const std::vector<LigneDocument>* stockees = nullptr);

} // namespace estimateupdate
