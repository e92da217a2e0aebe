/*
 * Runs one treatment over a list of stored estimates, one transaction for each estimate treated.
 * For each code the header is read, the lines are read or merely looked for, the estimate is
 * reserved, the treatment runs, and the result is committed or undone before the report line is
 * added. The functions that write lines and compute totals are steps for a treatment to call
 * inside that transaction. A total that cannot be computed becomes a DejaSignale, which the run
 * catches to undo the estimate and stop.
 */
#include "estimate_tools/estimateupdate/EstimateBatch.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "documents/engine/ActualiseLignes.h"
#include "documents/engine/CalculeTotauxDocument.h"
#include "documents/engine/HeaderKinds.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Transaction.h"
#include "security/rights/Works.h"

namespace estimateupdate {

namespace {

const QString kLignes = QStringLiteral("DevisLigne");

bool aDesLignes(dao::Database& db, const QString& code)
{
    // One row is enough to know that the estimate has lines, so the others are not fetched.
    bool trouve = false;
    dao::ReadRows(db, QStringLiteral("SELECT TOP 1 NumLig FROM DevisLigne WHERE Code = %1").arg(sqlText(code)),
                  [&](const dao::RowReader&) { trouve = true; });
    return trouve;
}

QString libelleDevis(const EnteteDevis& h)
{
    return QStringLiteral("Devis du ") + h.date.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") + h.nom;
}

LigneRapport ligneInchangee(const QString& code, const QString& libelle, const EnteteDevis& h)
{
    // The same totals stand before and after, so the report shows no difference for an estimate
    // refused or undone.
    return {code, libelle, h.totaux, h.totaux, h.calculEuro, h.dossierEuro};
}

// Releases the reservation however the estimate's work ends.
class Reservation {
public:
    // Only releases; the reservation itself is taken by ReserveDocument. Build this object only
    // once that call has succeeded, or it would release a reservation that was not obtained.
    Reservation(int travail, const QString& code) : travail_(travail), code_(code) {}
    ~Reservation() { security::SupprimeTravail(travail_, code_); }

private:
    int travail_;
    QString code_;
};

// Closes the progress window and clears the status line on every way out of the run, exceptions
// included.
class SuiviOuvert {
public:
    explicit SuiviOuvert(Suivi& s) : s_(s) {}
    ~SuiviOuvert()
    {
        s_.fin();
        AfficheEtat(QString());
    }

private:
    Suivi& s_;
};

} // namespace

std::optional<EnteteDevis> litEnteteDevis(dao::Database& db, const QString& code)
{
    std::optional<EnteteDevis> e;
    // The code as a parameter: one text for every estimate, prepared once.
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pCode] Text; SELECT Locked, CalculEuro, DossierEuro, Actua, [Date], Nom, "
                                 "TotalDeb, TotalPR, TotalHTNet, TotalTVA, TotalTTC, Taux1, Taux2, Taux3, Taux4, Taux5 "
                                 "FROM Devis WHERE Code = [pCode]"),
                  [&](const dao::RowReader& r) {
                      // Columns are read by position and must follow the SELECT: totals at 6 to
                      // 10, then the five rates at 11 to 15, so Taux1 lands in taux[0].
                      EnteteDevis h;
                      h.locked = r.Bool(0);
                      h.calculEuro = r.Bool(1);
                      h.dossierEuro = r.Bool(2);
                      h.actua = r.Double(3);
                      h.date = r.Value(4).toDate();
                      h.nom = r.Text(5);
                      h.totaux = {r.Double(6), r.Double(7), r.Double(8), r.Double(9), r.Double(10)};
                      for (int i = 0; i < 5; ++i)
                          h.taux[std::size_t(i)] = r.Double(11 + i);
                      e = h;
                  },
                  {code});
    return e;
}

Portee portee(const documents::BatchChoice& choix)
{
    // Any kind other than One or Selection means every estimate.
    return choix.kind == documents::BatchChoice::One         ? Portee::UnDevis
           : choix.kind == documents::BatchChoice::Selection ? Portee::Selection
                                                             : Portee::Tous;
}

QStringList devisATraiter(dao::Database& db, const documents::BatchChoice& choix)
{
    return devisATraiter(db, portee(choix), choix.code, choix.selection);
}

QStringList devisATraiter(dao::Database& db, Portee portee, const QString& code, const QStringList& selection)
{
    QStringList codes;
    if (portee == Portee::UnDevis)
        codes << code;
    else if (portee == Portee::Selection)
        codes = selection;
    else
        dao::ReadRows(db, QStringLiteral("SELECT Code FROM Devis ORDER BY Code"),
                      [&](const dao::RowReader& row) { codes << row.Text(0); });
    // Only the first code is checked against the database. An unknown code further on is passed
    // over by traiteDevis.
    if (codes.isEmpty() || !litEnteteDevis(db, codes.first()))
        return {};
    return codes;
}

int ecritLignesDevis(dao::Database& db, const QString& code, const EnteteDevis& h, std::vector<LigneDocument>& lignes,
                     const std::vector<LigneDocument>& avant, bool recalculeNet, bool* toutEcrit)
{
    AfficheEtat(QStringLiteral("Mise à jour du devis en cours ..."));
    OptionsActualisation options;
    options.recalculeNet = recalculeNet;
    // Runs before the comparison with the earlier lines, so the rows altered as a consequence are
    // written too. The coefficient comes from the header: an actua of 5 gives 1.05.
    actualiseLignesEnMemoire(lignes, h.coefficient(), options, h.calculEuro, h.dossierEuro);
    return EcritLignesModifiees(db, kLignes, code, lignes, avant, toutEcrit);
}

void calculeTotauxDevis(dao::Database& db, const QString& code, const EnteteDevis& h,
                        const std::vector<LigneDocument>* stockees)
{
    AfficheEtat(QStringLiteral("Calcul du devis en cours ..."));
    const QString type = QStringLiteral("DEVCLI");
    // A null pointer selects the overload that is not given the lines. Pass lines only when they
    // match the stored rows, since the totals are computed from them.
    const auto totaux = stockees ? CalculeTotauxDocument(db, type, code, h.coefficient(), *stockees)
                                 : CalculeTotauxDocument(db, type, code, h.coefficient());
    if (!totaux)
        throw DejaSignale{};
}

Resultat traiteDevis(dao::Database& db, const QStringList& codes, TraitementDevis& traitement, const TextesLot& textes,
                     Suivi& suivi)
{
    Resultat resultat;
    // Counts every code received, including estimates later skipped or refused.
    resultat.total = int(codes.size());
    if (codes.isEmpty())
        return resultat;
    AfficheEtat(textes.preparation);
    // Declared before the window is opened, so that it is closed even if the opening throws.
    SuiviOuvert ouvert(suivi);
    suivi.debut(textes.titre, resultat.total, textes.panneau, QStringLiteral("Devis [") + codes.first() + QLatin1Char(']'));
    for (int n = 0; n < codes.size(); ++n) {
        const QString& code = codes[n];
        const QString texte = QStringLiteral("Devis [") + code + QLatin1Char(']');
        const std::optional<EnteteDevis> h = litEnteteDevis(db, code);
        std::vector<LigneDocument> lignes;
        // Stays true for an unknown or locked estimate, whose lines are not looked at.
        bool vide = true;
        if (h && !h->locked) {
            if (traitement.litLignes()) {
                lignes = readDocumentLines(db, kLignes, code, traitement.colonnesLues());
                vide = lignes.empty();
            } else {
                vide = !aDesLignes(db, code);
            }
        }
        // Skipped estimates get no report line, but they still move the progress on and the user
        // can stop here.
        if (!h || h->locked || vide) {
            if (!suivi.avance(n + 1, texte))
                break;
            continue;
        }
        // An estimate open in its window, or in another batch tool, is held
        // under another work number: those conflict too.
        const QString refus =
            security::ReserveDocument(textes.travail, code, headerKind(QStringLiteral("DEVCLI")).conflicts);
        if (!refus.isEmpty()) {
            resultat.lignes << ligneInchangee(code, QStringLiteral("<Accès réseau non autorisé>"), *h);
            // With a single code there is nothing to go on to, so no question is asked and the run
            // ends. Otherwise only the first button continues.
            const bool poursuit = codes.size() > 1
                && AfficheMessage(QStringLiteral("!#") + refus + textes.poursuite, QStringLiteral("Réseau"),
                                  QStringLiteral("+&Poursuivre;-&Arrêter"))
                    == 1;
            if (!poursuit || !suivi.avance(n + 1, texte))
                break;
            continue;
        }
        // These three outlive the transaction: whether the treatment changed something, whether
        // its work is kept, and whether the run ends after this estimate.
        bool change = false;
        bool garde = true;
        bool arrete = false;
        {
            // Declared outside the try block so that it is destroyed after the transaction: the
            // estimate is committed or rolled back before anyone else can reserve it.
            const Reservation reservation(textes.travail, code);
            try {
                dao::Transaction transaction(db);
                change = traitement.traite(code, *h, lignes);
                // The progress moves while the transaction is still open, so a user who stops can
                // still keep or undo this estimate. Going on keeps it without a question.
                if (!suivi.avance(n + 1, texte)) {
                    arrete = true;
                    garde = AfficheMessage(textes.priseEnCompte + code + QStringLiteral("' ?"), textes.titre,
                                           QStringLiteral("&Oui;+-&Non"))
                        == 1;
                }
                if (garde)
                    transaction.Commit();
            } catch (const DejaSignale&) {
                // No message here, as the user has already had one. Leaving the try block without
                // a commit undoes the estimate.
                garde = false;
                arrete = true;
            } catch (const SaveRefused&) {
                garde = false;
                arrete = true;
            }
        }
        if (!garde) {
            resultat.lignes << ligneInchangee(code, textes.annule, *h);
        } else {
            // Read again after the commit to get the totals as stored. If the header can no longer
            // be found, the earlier one stands in.
            const EnteteDevis apres = litEnteteDevis(db, code).value_or(*h);
            resultat.lignes << LigneRapport{code, libelleDevis(*h), h->totaux, apres.totaux, h->calculEuro,
                                            h->dossierEuro};
            // Totals that moved count as an update even when the treatment reported no change.
            if (change || !(apres.totaux == h->totaux))
                ++resultat.actualises;
        }
        // Tested after the report line is added, so the estimate on which the run stopped still
        // appears in it.
        if (arrete)
            break;
    }
    return resultat;
}

} // namespace estimateupdate
