/*
 * Runs one export or import of estimates between the company database and another database that it
 * chooses, opens and closes itself. exporte and importe share the same path: find the other side,
 * ask for confirmation, let EstimateTransfer copy, then delete from the giving side if the options
 * ask for it. A Bilan tells the caller whether the transfer ran or the folder must be entered
 * again. Session carries the temporary files and the import source from one call to the next, and
 * suiteErreur sorts the error numbers that a run may throw.
 */
#include "estimate_tools/transfer/TransferRun.h"

#include "estimate_tools/transfer/ListeDev.h"
#include "estimate_tools/transfer/TransferDatabase.h"
#include "estimate_tools/transfer/TransferPlaces.h"

#include "company/settings/Monnaie.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/files/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace transfer {

namespace {

// The giving side comes first: an export passes the company first, an import passes it second.
// Swapping the two would reverse the currency conversion, since each euro flag is read from its
// own database.
Cotes cotes(dao::Database& donneur, dao::Database& receveur, int sens)
{
    return Cotes{donneur, receveur, sens, keepsEuros(donneur), keepsEuros(receveur), currentEuroRate(),
                 documentSettings().DecPU};
}

// Fills codes even when the answer is no. An empty request is replaced by the full list of the
// giving side, but the question is still told that all estimates were meant.
bool confirme(int sens, const QStringList& demandes, QStringList& codes, dao::Database& donneur)
{
    codes = demandes.isEmpty() ? allEstimates(donneur) : demandes;
    return AfficheMessage(texteConfirmation(sens, codes, demandes.isEmpty()), QVariant(),
                          QStringLiteral("+&Oui;-&Non"))
        == 1;
}

// Closes the database and clears the status panel however the run ends.
struct Fermeture {
    // Owned here, so the database object is freed after the destructor body has closed it.
    std::unique_ptr<dao::Database> base;
    ~Fermeture()
    {
        // The normal paths close the database themselves beforehand; this test leaves the closing
        // here to early returns and exceptions.
        if (base && base->IsOpen())
            base->Close();
        AfficheEtat(QString());
    }
};

} // namespace

Session::Session(QString dossierTemp) : dossierTemp_(std::move(dossierTemp)) {}

Session::~Session()
{
    // An empty name means that no export to a new database has taken place in this session.
    if (!base.isEmpty())
        QFile::remove(base);
    if (!liste.isEmpty())
        QFile::remove(liste);
}

Bilan exporte(dao::Database& societe, const QString& dossier, const QStringList& demandes, const Options& options,
              Dialogue& dialogue, Session& session)
{
    Bilan bilan;
    const Destination destination = choisitDestination(dossier);
    if (destination.genre == Destination::Aucune) {
        bilan.retourDossier = true;
        return bilan;
    }
    const bool nouvelle = destination.genre == Destination::NouvelleBase;
    Fermeture autre;
    if (nouvelle) {
        // The file is tested as well as the name, because the one from an earlier export may no
        // longer be in the temporary folder. If it is gone a new one is created, otherwise the old
        // one is reopened and emptied.
        if (session.base.isEmpty() || !QFile::exists(session.base)) {
            AfficheEtat(QStringLiteral("Création du fichier d'export en cours, veuillez patienter ..."));
            session.base = createTransferDatabase(societe, session.dossierTemp());
            autre.base = dao::OpenDatabase(session.base);
        } else {
            autre.base = dao::OpenDatabase(session.base);
            emptyTransferDatabase(*autre.base);
        }
        if (session.liste.isEmpty())
            session.liste = files::temporaryFileName(QStringLiteral("zuv"), session.dossierTemp());
        // The list name is kept for the whole session, but a file left by an earlier run must go,
        // or its entries would mix with those of this run.
        QFile::remove(session.liste);
    } else {
        autre.base = dao::OpenDatabase(destination.fichier);
    }

    // Both sides of an export must keep the same currency, so Cotes::conversion() is false from
    // here on. An import has no such test and relies on the conversion instead.
    if (keepsEuros(*autre.base) != keepsEuros(societe)) {
        AfficheMessage(QStringLiteral("!#Le fichier d'export sélectionné possède une monnaie@de référence différente "
                                      "de la monnaie du dossier !@@Veuillez sélectionner une autre destination."),
                       QStringLiteral("Export impossible"));
        bilan.retourDossier = true;
        return bilan;
    }
    QStringList codes;
    if (!confirme(Export, demandes, codes, societe))
        return bilan;

    // Declared after autre, so it is destroyed first, while the database object it refers to still
    // exists.
    EstimateTransfer transfert(cotes(societe, *autre.base, Export), options, dialogue);
    if (nouvelle)
        transfert.setListe(session.liste);
    bilan.resultat = transfert.execute(codes);
    bilan.lance = true;
    AfficheEtat(QStringLiteral("Copie en cours ..."));
    // Closed before the move below, which works on the file itself and needs it complete and
    // released.
    autre.base->Close();

    // Stays true for an existing destination, where the estimates were written in place and
    // nothing has to be moved.
    bool arrive = true;
    if (nouvelle && !bilan.resultat.transferes.isEmpty()) {
        // Skipped when nothing was transferred, so an empty database is not delivered. On a
        // diskette drive a failed move shows no message here.
        arrive = deplaceVersDestination(session.base, session.liste, destination.dossier, session.dossierTemp());
        if (!arrive && !estLecteurDisquette(destination.dossier))
            AfficheMessage(QStringLiteral("!#La copie du fichier d'export vers@") + destination.dossier
                               + QStringLiteral("@a échoué."),
                           QStringLiteral("Export impossible"));
    }
    // Only what reached its destination may leave the company.
    if (!arrive)
        bilan.resultat.transferes.clear();
    else if (options.suppression && !bilan.resultat.transferes.isEmpty())
        supprimeDevis(societe, bilan.resultat.transferes);
    // Comes after the clearing above: if 3 of 3 estimates were copied but the move failed, the
    // message counts 0 transferred out of 3.
    AfficheMessage(texteResultat(Export, int(bilan.resultat.transferes.size()), bilan.resultat.demandes));
    return bilan;
}

Source sourceImport(const QString& dossier, Session& session)
{
    // The remembered source serves again only if it was found, for the same folder text, and its
    // file still exists. Otherwise the restore folder is emptied and rebuilt, so nothing of an
    // earlier restore can be taken for the new source.
    if (session.source.trouvee && session.sourceDe == dossier && QFileInfo::exists(session.source.fichier))
        return session.source;
    // importe builds the same path to remove the folder after its run; the two must stay equal.
    const QString restauration = session.dossierTemp() + QStringLiteral("/zuvrest");
    QDir(restauration).removeRecursively();
    QDir().mkpath(restauration);
    session.source = choisitSource(dossier, restauration);
    session.sourceDe = dossier;
    return session.source;
}

Bilan importe(dao::Database& societe, const QString& dossier, const QStringList& demandes, const Options& options,
              Dialogue& dialogue, Session& session)
{
    Bilan bilan;
    const QString restauration = session.dossierTemp() + QStringLiteral("/zuvrest");
    // A copy is taken because the session's own record is reset just below.
    const Source source = sourceImport(dossier, session);
    // Used once: the next import chooses again.
    session.source = {};
    if (!source.trouvee) {
        bilan.retourDossier = true;
        return bilan;
    }
    Fermeture autre;
    autre.base = dao::OpenDatabase(source.fichier);
    QStringList codes;
    if (confirme(Import, demandes, codes, *autre.base)) {
        EstimateTransfer transfert(cotes(*autre.base, societe, Import), options, dialogue);
        bilan.resultat = transfert.execute(codes);
        bilan.lance = true;
        // Deletes from the source database, and from the list file beside it when there is one, so
        // that the list does not name estimates that are gone.
        if (options.suppression && !bilan.resultat.transferes.isEmpty()) {
            supprimeDevis(*autre.base, bilan.resultat.transferes);
            const QString liste = source.dossier + QLatin1Char('/') + kListFileName;
            if (QFile::exists(liste))
                for (const QString& code : bilan.resultat.transferes)
                    removeFromList(liste, code);
        }
        AfficheEtat(QStringLiteral("Copie en cours ..."));
        AfficheMessage(texteResultat(Import, int(bilan.resultat.transferes.size()), bilan.resultat.demandes));
    }
    // The source may lie in the restore folder, so it is closed before that folder is removed.
    // This also happens when the user declined the confirmation.
    autre.base->Close();
    QDir(restauration).removeRecursively();
    return bilan;
}

// Turns an error number into what the window does next. Only 71 asks the user, naming the source
// or destination diskette by direction; its first button leads to a new attempt and another answer
// stops the run. Numbers not listed are left for the caller to report.
SuiteErreur suiteErreur(int numero, int sens)
{
    switch (numero) {
    case 5:
    case 52:
    case 53:
    case 76:
        return SuiteErreur::Ignorer;
    case 71:
        return AfficheMessage(QStringLiteral("i#Veuillez introduire la disquette ")
                                  + (sens == Import ? QStringLiteral("source.") : QStringLiteral("destination.")),
                              QStringLiteral("Disque non-prêt"), QStringLiteral("+&Recommencer;-&Annuler"))
                == 1
            ? SuiteErreur::Reessayer
            : SuiteErreur::Arreter;
    default:
        return SuiteErreur::Signaler;
    }
}

} // namespace transfer
