/*
 * Passes payments and deposits between a document and the finance program, through a writer and a
 * reader that may be null. Writing and deleting count as successful when there is no writer, and
 * they show the message themselves on a refusal, so a caller only has to test the result. Reading
 * walks the payments of the document's party and keeps those that belong to the document.
 */
#include "documents/engine/ReglementsFinanciers.h"

#include "company/services/PaymentWriter.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedWrite.h"
#include "documents/engine/FinanceParty.h"
#include "documents/engine/FinancialDocumentTypes.h"

namespace {

const QString kErreur = QStringLiteral("Erreur");

// Shared by payments and deposits, which differ only in `acompte`. `saisie.NumRgl` goes in and
// comes out: it is set only after a successful write, so sending the same entry again changes that
// payment instead of adding a second one.
bool transmet(dao::Database& db, const FinancialDocument& d, SaisieReglement& saisie, bool acompte)
{
    auto writer = EcrivainReglementsFinancier();
    if (!writer || !transmisAuFinancier(d.TypeDoc))
        return true;
    const TypeFinancier t = typeFinancier(d.TypeDoc);
    ReglementFinancier r = reglementDuDocument(d, t, partyAccount(db, t.tiers, d.CodeTiers));
    r.vNumRgl = saisie.NumRgl;
    r.vDateR = saisie.DateReglement;
    r.vDateE = saisie.DateEcheance.isValid() ? saisie.DateEcheance : saisie.DateReglement;
    r.VflAcompte = acompte;
    r.vJournal = saisie.Journal;
    // A payment changed keeps its label when none is given.
    r.vLibelle = saisie.Libelle.isEmpty() && acompte && saisie.NumRgl == 0 ? QStringLiteral("Acompte") : saisie.Libelle;
    r.vModeP = saisie.ModeP;
    r.VMtDev = saisie.Montant;
    QString erreur;
    if (!writer->Ecrit(r, erreur)) {
        // The writer may refuse without giving a reason; a general message then stands in for it.
        AfficheMessage(erreur.isEmpty() ? QStringLiteral("!#Le règlement ne peut être mis à jour !")
                                        : QStringLiteral("!#") + erreur,
                       kErreur);
        return false;
    }
    saisie.NumRgl = r.vNumRgl;
    return true;
}

} // namespace

bool TransmetReglementFinancier(dao::Database& db, const FinancialDocument& document, SaisieReglement& saisie)
{
    return transmet(db, document, saisie, false);
}

bool TransmetAcompteFinancier(dao::Database& db, const FinancialDocument& document, SaisieReglement& saisie)
{
    return transmet(db, document, saisie, true);
}

bool SupprimeReglement(long numRgl)
{
    auto writer = EcrivainReglementsFinancier();
    if (!writer)
        return true;
    QString erreur;
    if (writer->Supprime(numRgl, erreur))
        return true;
    AfficheMessage(erreur.isEmpty() ? QStringLiteral("!#Le règlement ne peut être supprimé !")
                                    : QStringLiteral("!#") + erreur,
                   kErreur);
    return false;
}

QList<ReglementDocument> LitReglements(const FinancialDocument& d)
{
    QList<ReglementDocument> reglements;
    auto lecteur = ObjetReglements();
    if (!lecteur || !transmisAuFinancier(d.TypeDoc))
        return reglements;
    const TypeFinancier t = typeFinancier(d.TypeDoc);
    const QString app = tables::applicationTitle();
    // The reader goes by party, not by document, so every payment of the party is visited and
    // filtered here.
    for (bool lu = lecteur->LitFirst(app, t.tiers, d.CodeTiers); lu;) {
        const Reglement r = lecteur->courant();
        const SuiviReglement suivi = lecteur->suivi();
        // The document kind must match as well as the number, since documents of different kinds
        // may bear the same number.
        if (r.vProvfic == t.codeFinancier && suivi.vRefDoc == d.NumeroDoc)
            reglements << ReglementDocument{r, suivi};
        // The number of the payment just read is the cursor for the next one, so this step must
        // run for rejected payments too.
        lu = lecteur->litsuivant(app, t.tiers, d.CodeTiers, r.vNumRgl);
    }
    return reglements;
}

QString LibelleEtatReglement(const SuiviReglement& r)
{
    // The first state that applies wins, so the order matters: a deposit already remitted to the
    // bank is described as remitted, not as a deposit.
    if (r.vNumRemise != 0)
        return QStringLiteral("Règlement remis en banque");
    if (r.VflAcompte)
        return QStringLiteral("Acompte associé");
    if (r.vFlImpaye)
        return QStringLiteral("Règlement impayé");
    if (r.VMtPointe != 0)
        return QStringLiteral("Montant du règlement pointé");
    return {};
}
