#pragma once

#include "estimate_tools/transfer/TransferSides.h"

#include <QString>
#include <QStringList>

// Copies estimates with their lines and footer lines from one database to
// the other, renumbered where the receiving side asks for it, with their
// customer and library elements on request. The giving side keeps every
// estimate: deleting them is the caller's, once the copy is safe.
namespace transfer {

struct Resultat {
    int demandes = 0;
    QStringList transferes; // the giving side's codes
    QStringList codesRecus; // the same estimates' codes on the receiving side
    bool interrompu = false;
};

class EstimateTransfer {
public:
    EstimateTransfer(const Cotes& cotes, const Options& options, Dialogue& dialogue);

    // A new transfer database: each estimate exported is listed in this
    // `ListeDev.DAT`.
    void setListe(const QString& fichier) { liste_ = fichier; }

    Resultat execute(const QStringList& codes);

    // The final code of one estimate on the receiving side; empty when it
    // is not to be transferred (the user gave up).
    QString codeRecu(const QString& code);

private:
    bool transferOne(const QString& code, Resultat& resultat);
    QString codeSuivant(const QString& code);

    Cotes cotes_;
    Options options_;
    Dialogue& dialogue_;
    QString liste_;
    int numeroListe_ = 0;
};

// Every estimate of the database in code order.
QStringList allEstimates(dao::Database& base);

// The question asked before the transfer: all estimates (no code), one, or
// a selection of several.
QString texteConfirmation(int sens, const QStringList& codes, bool tous);
QString texteResultat(int sens, int transferes, int demandes);

// Deletes the estimates with their lines and footer lines, in one
// transaction.
void supprimeDevis(dao::Database& base, const QStringList& codes);

} // namespace transfer
