#pragma once

#include "estimate_tools/transfer/EstimateTransfer.h"
#include "estimate_tools/transfer/TransferPlaces.h"
#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

// One export or import as the window runs it: the other side chosen and
// opened, the questions, the transfer, the move to the destination, and
// only then the deletion of what was transferred.
namespace transfer {

// What a window keeps between its runs: the new transfer database of an
// earlier export, reused after emptying; its files go with the session.
class Session {
public:
    explicit Session(QString dossierTemp);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    QString dossierTemp() const { return dossierTemp_; }
    QString base;  // the new transfer database, in the temporary folder
    QString liste; // its list
    // The import source last chosen, for the folder typed: the estimate
    // list and the import that follows share one restore of diskettes.
    Source source;
    QString sourceDe;

private:
    QString dossierTemp_;
};

struct Bilan {
    Resultat resultat;
    bool lance = false;         // the transfer ran (its result told)
    bool retourDossier = false; // the folder is to be entered again
};

// `codes` empty: every estimate of the giving side.
Bilan exporte(dao::Database& societe, const QString& dossier, const QStringList& codes, const Options& options,
              Dialogue& dialogue, Session& session);
Bilan importe(dao::Database& societe, const QString& dossier, const QStringList& codes, const Options& options,
              Dialogue& dialogue, Session& session);

// The import side of folder `dossier`, chosen (and restored from
// diskettes) once for the session until an import has used it.
Source sourceImport(const QString& dossier, Session& session);

// What the window does with a run-time error of a transfer.
enum class SuiteErreur { Ignorer, Reessayer, Arreter, Signaler };
SuiteErreur suiteErreur(int numero, int sens);

} // namespace transfer
