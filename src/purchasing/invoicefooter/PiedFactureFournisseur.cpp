/*
 * Works out and validates the footer of a supplier invoice: the total with tax, the discount as a
 * rate and an amount, the net and the schedule of due dates. The free functions keep the figures
 * of a `ChiffresPied` consistent after one of them is typed. `PiedFactureFournisseur` calls them
 * with the invoice's decimals, then spreads the new net over the due dates. `valide` records the
 * due dates and hands the footer to the invoice inside one transaction, and a failure there is
 * kept in `refusal_` and journalled. Credit notes have no schedule.
 */
#include "purchasing/invoicefooter/PiedFactureFournisseur.h"

#include "company/settings/DecimalSettings.h"
#include "core/errors/ErrorReport.h"
#include "core/format/Arrondit.h"
#include "core/format/Numbers.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/LockedTransaction.h"
#include "documents/engine/FinanceSchedules.h"
#include "documents/footer/Schedule.h"
#include "platform/dao/Errors.h"

#include <cmath>

namespace purchasing {

namespace {

// Half a unit of the last decimal: two amounts closer than that are equal.
double demiUnite(int decimales)
{
    // Gives 0.005 for 2 decimals.
    return 0.5 * std::pow(10.0, -decimales);
}

void escompteDuTaux(ChiffresPied& c, int dec)
{
    // The net is taken from the rounded discount, so the two add up to the total: 120 at 2% gives
    // 2.40 and 117.60.
    c.Escompte = Arrondit(c.TTC * c.Taux / 100, dec);
    c.Net = Arrondit(c.TTC - c.Escompte, dec);
}

// The rate from the net; a rate out of bounds is brought back within them
// and the amounts follow it.
void recalculeTaux(ChiffresPied& c, int dec)
{
    // Avoids dividing by a zero total; the rate is left as it was.
    if (c.TTC == 0) {
        c.Escompte = 0;
        c.Net = 0;
        return;
    }
    // Only the rate is rounded here, and the typed amounts stand. A net of 299 on 300 gives 0.33%,
    // while the discount stays 1 and not the 0.99 that rate would yield.
    const double taux = Arrondit(100 * (1 - c.Net / c.TTC), 2);
    // A net of 210 on 200 gives -5%, so the rate becomes 0 and the net returns to 200. A net of 0
    // gives 100%, brought down to 99.99, which leaves a net of 0.02.
    if (taux > 99.99 || taux < 0) {
        c.Taux = taux > 99.99 ? 99.99 : 0;
        escompteDuTaux(c, dec);
        return;
    }
    c.Taux = taux;
}

} // namespace

PlageTTC plageMontantTTC(double ht, double tvaCalculee, int decimales)
{
    PlageTTC p;
    // The lower bound doesn't go under the amount before tax. For 100 with a tax of 20 the range
    // is 119 to 121; with a tax of 0.50 it is 100 to 101.50.
    p.bas = Arrondit(std::max(ht, ht + tvaCalculee - 1), decimales);
    p.haut = Arrondit(ht + tvaCalculee + 1, decimales);
    return p;
}

QString refusMontantTTC(double tvaCalculee, const PlageTTC& plage, int decimales)
{
    return QStringLiteral("!#Le montant de TVA calculé est de ") + FormateNombre(tvaCalculee, decimales)
        + QStringLiteral(" F.@@Le montant TTC doit être compris entre@") + FormateNombre(plage.bas, decimales)
        + QStringLiteral(" F. et ") + FormateNombre(plage.haut, decimales) + QStringLiteral(" F.");
}

bool changeMontantTTC(ChiffresPied& c, double ttc, double tvaCalculee, int decimales)
{
    // The typed total is accepted when the tax it implies is within 1 of the calculated tax. For
    // 100 before tax and a tax of 19.60, 120 implies 20 and passes, while 121 implies 21 and is
    // refused with `c` untouched.
    const double tva = ttc - c.HT;
    if (std::fabs(Arrondit(tvaCalculee - tva, decimales)) > 1 || ttc < c.HT)
        return false;
    c.TTC = Arrondit(ttc, decimales);
    c.TVA = Arrondit(tva, decimales);
    escompteDuTaux(c, decimales);
    return true;
}

void changeTauxEscompte(ChiffresPied& c, double taux, int decimales)
{
    // Rounding comes before the bounds, so 100 ends at 99.99 and a negative rate at 0.
    c.Taux = std::clamp(Arrondit(taux, 2), 0.0, 99.99);
    escompteDuTaux(c, decimales);
}

void changeMontantEscompte(ChiffresPied& c, double montant, int decimales)
{
    // The typed amount gives the net, from which `recalculeTaux` works out the rate, so the net
    // has to be set before that call. `changeNet` goes the other way round, from the net to the
    // amount.
    c.Escompte = Arrondit(montant, decimales);
    c.Net = Arrondit(c.TTC - c.Escompte, decimales);
    recalculeTaux(c, decimales);
}

void changeNet(ChiffresPied& c, double net, int decimales)
{
    c.Net = Arrondit(net, decimales);
    c.Escompte = Arrondit(c.TTC - c.Net, decimales);
    recalculeTaux(c, decimales);
}

QString refusEcheancier(double net, bool euro, int decimales)
{
    return QStringLiteral("!#Le montant total des échéances doit correspondre@au montant Net du document : ")
        + FormateNombre(net, decimales) + QLatin1Char(' ') + (euro ? QStringLiteral("Eur") : QStringLiteral("FrF"))
        + QStringLiteral(".@@Utiliser le bouton Solde (F5) pour solder le montant restant.");
}

namespace {

QString footerRefusalCause(FooterRefusal refusal)
{
    // These causes are short wording for the journal; `footerRefusalMessage` holds the text shown
    // to the user for the same refusals.
    switch (refusal) {
    case FooterRefusal::InvoiceClosed:
        return QStringLiteral("fenêtre de la facture fermée");
    case FooterRefusal::LockNotTaken:
        return QStringLiteral("transaction non commencée, attente d'un autre poste interrompue");
    case FooterRefusal::DueDatesRefused:
        return QStringLiteral("échéances non enregistrées");
    case FooterRefusal::InvoiceRefused:
        return QStringLiteral("pied refusé par la facture");
    case FooterRefusal::CommitFailed:
        return QStringLiteral("fin de transaction refusée");
    case FooterRefusal::None:
        break;
    }
    return QString();
}

} // namespace

QString footerRefusalMessage(FooterRefusal refusal, const QString& code)
{
    const QString facture = QStringLiteral("la facture ") + code.trimmed();
    const QString rienGarde = QStringLiteral("rien n'en a été enregistré.");
    const QString reessai =
        QStringLiteral("@@Validez de nouveau ; si le refus persiste, quittez ce pied@et rouvrez la facture pour le valider.");
    switch (refusal) {
    case FooterRefusal::InvoiceClosed:
        return QStringLiteral("!#La fenêtre de ") + facture + QStringLiteral(" a été fermée :@son pied n'a pas été validé et ")
            + rienGarde + QStringLiteral("@@Rouvrez la facture pour valider son pied.");
    case FooterRefusal::LockNotTaken:
        return QStringLiteral("!#Le pied de ") + facture
            + QStringLiteral(" n'a pas été validé :@l'attente d'un autre poste a été interrompue et ") + rienGarde
            + QStringLiteral("@@Validez de nouveau lorsque l'autre poste aura terminé son enregistrement.");
    case FooterRefusal::DueDatesRefused:
        return QStringLiteral("!#Les échéances de ") + facture
            + QStringLiteral(" n'ont pu être enregistrées :@son pied n'a pas été validé et ") + rienGarde
            + QStringLiteral("@@Vérifiez l'échéancier, puis validez de nouveau.");
    case FooterRefusal::InvoiceRefused:
        return QStringLiteral("!#Le pied de ") + facture + QStringLiteral(" n'a pas été validé :@") + rienGarde + reessai;
    case FooterRefusal::CommitFailed:
        return QStringLiteral("!#L'enregistrement du pied de ") + facture
            + QStringLiteral(" n'a pu être terminé :@") + rienGarde + reessai;
    case FooterRefusal::None:
        break;
    }
    return QString();
}

void journalFooterRefusal(FooterRefusal refusal, const QString& code, const QString& detail, int erreur)
{
    if (refusal == FooterRefusal::None)
        return;
    QString texte = QStringLiteral("Pied de la facture fournisseur ") + code.trimmed() + QStringLiteral(" non validé : ")
        + footerRefusalCause(refusal);
    if (!detail.isEmpty())
        texte += QStringLiteral(" - ") + detail;
    // An invoice window found closed comes with no error number of its own, so one is supplied
    // here. The other refusals keep a 0 as it is.
    if (erreur == 0 && refusal == FooterRefusal::InvoiceClosed)
        erreur = dao::err::ObjectInvalid;
    errors::journalError(QStringLiteral("Pied de la facture Fournisseur (VP)"), runtime::RuntimeError(erreur, texte));
}

namespace {

// An invoice kept in the other currency counts its cents, whatever the
// decimals of the company's own amounts.
int decimalesMontants(bool factureEuro)
{
    // The company's own decimals apply only when the invoice and the company's books are in the
    // same currency. A franc invoice in a company kept in euros gets 2.
    return factureEuro == documentSettings().DossierEuro ? NombreDecimales("T") : 2;
}

} // namespace

PiedFactureFournisseur::PiedFactureFournisseur(dao::Database& base, const EnteteFactureFour& entete,
                                               const TotauxFactureFour& totaux, const QString& lectureSeule)
    : modeReg(entete.ModeReg.trimmed()), tvaEnc(entete.TvaEnc), echeanceCreeDansFinanc(entete.EcheanceCreeDansFinanc),
      base_(base), entete_(entete), lectureSeule_(lectureSeule), tvaCalculee_(totaux.TotalTVA),
      decimales_(decimalesMontants(entete.CalculEuro))
{
    chiffres.HT = totaux.TotalHT;
    chiffres.TVA = totaux.TotalTVA;
    chiffres.TTC = totaux.TotalTTC;
    chiffres.Net = totaux.TotalNet;
    chiffres.Taux = entete.Escompte;
    // The totals hold no discount amount, so it is deduced from the total and the net. The rate
    // comes from the invoice header and is not recalculated, so opening the footer doesn't alter
    // it.
    chiffres.Escompte = Arrondit(totaux.TotalTTC - totaux.TotalNet, decimales_);
}

QString PiedFactureFournisseur::typeDoc() const
{
    return TypeDocumentFinancier(QStringLiteral("F"), avoir());
}

QDate PiedFactureFournisseur::echeanceParDefaut() const
{
    return defaultDueDate(entete_.Date, QDate::currentDate());
}

void PiedFactureFournisseur::litEcheances()
{
    // Emptied first, so a credit note or a negative net ends with no due dates at all.
    echeances.clear();
    if (avoir())
        return;
    DueDates lues;
    const FinancialDocument document{typeDoc(), entete_.Code.trimmed(), entete_.CodeFou.trimmed(),
                                     entete_.CalculEuro ? QStringLiteral("E") : QStringLiteral("F"), entete_.Date};
    // Mode 2 fills `lues` from the recorded due dates; `valide` calls the same function with mode
    // 3 to write them.
    EcritEcheances(base_, 2, document, lues, echeanceCreeDansFinanc);
    if (chiffres.Net < 0)
        return;
    // Due dates of 0 and those flagged `FlRG` are left out of the schedule, and so out of its
    // total as well.
    for (const LigneEcheance& e : lues)
        if (e.Montant != 0 && !e.FlRG)
            echeances.append(e);
}

void PiedFactureFournisseur::repartit()
{
    if (!modifiable())
        return;
    RepartitMontantEcheances(chiffres.Net, echeances, decimales_);
}

bool PiedFactureFournisseur::changeModeReg(const QString& code, QString* erreur)
{
    // The code is kept even if the calculation below fails; the due dates, however, are replaced
    // only once it has succeeded. On a credit note the code is all that changes.
    modeReg = code.trimmed();
    if (avoir())
        return true;
    DueDates calculees;
    if (EcheancesModeReglement(base_, entete_.Date, modeReg, chiffres.Net, calculees, decimales_, erreur) < 0)
        return false;
    echeances = calculees;
    return true;
}

bool PiedFactureFournisseur::setMontantTTC(double ttc)
{
    // Compared with `tvaCalculee_`, the tax the invoice came with, and not with `chiffres.TVA`,
    // which each accepted total replaces. Repeated changes can't drift further than 1 from it.
    if (!changeMontantTTC(chiffres, ttc, tvaCalculee_, decimales_))
        return false;
    repartit();
    return true;
}

void PiedFactureFournisseur::setTauxEscompte(double taux)
{
    // As in the other setters, the figures change first: `repartit` spreads the net they have just
    // produced.
    changeTauxEscompte(chiffres, taux, decimales_);
    repartit();
}

void PiedFactureFournisseur::setMontantEscompte(double montant)
{
    changeMontantEscompte(chiffres, montant, decimales_);
    repartit();
}

void PiedFactureFournisseur::setNet(double net)
{
    changeNet(chiffres, net, decimales_);
    repartit();
}

double PiedFactureFournisseur::totalEcheances() const
{
    return scheduleTotal(echeances, decimales_);
}

bool PiedFactureFournisseur::echeancierEgalNet() const
{
    // Sums of doubles are rarely exactly equal, so a gap under half a unit is ignored. At 2
    // decimals, 99.99 against 100 is still a difference.
    return std::fabs(totalEcheances() - chiffres.Net) < demiUnite(decimales_);
}

PiedFactureFournisseur::CommitValidation& PiedFactureFournisseur::commitValidation()
{
    // Returned by reference, so a caller can replace the function that ends the transaction; the
    // replacement then holds for every footer, as the variable is static.
    static CommitValidation commit = [](tables::LockedTransaction& transaction) { return transaction.commit(); };
    return commit;
}

PiedFactureFournisseur::Validation PiedFactureFournisseur::refuse(FooterRefusal refusal, int erreur)
{
    refusal_ = refusal;
    journalFooterRefusal(refusal, entete_.Code, QString(), erreur);
    return Validation::Echec;
}

PiedFactureFournisseur::Validation PiedFactureFournisseur::valide(
    bool echeancierActif, const std::function<bool(const PiedFactureFour&)>& fromPied)
{
    // Forgets the refusal of an earlier attempt. The two exits just below leave it at `None` and
    // journal nothing: their return value tells the reason.
    refusal_ = FooterRefusal::None;
    if (lectureSeule())
        return Validation::LectureSeule;
    const bool ecritEcheancier = echeancierActif && !avoir();
    if (ecritEcheancier && !echeancierEgalNet())
        return Validation::EcheancierFaux;
    // Covers both the due dates and the footer. The commit is reached only when both have been
    // accepted, so a refusal from the invoice returns without committing the due dates just
    // written.
    tables::LockedTransaction transaction(base_);
    if (!transaction.started())
        return refuse(FooterRefusal::LockNotTaken, transaction.error());
    if (ecritEcheancier) {
        const FinancialDocument document{typeDoc(), entete_.Code.trimmed(), entete_.CodeFou.trimmed(),
                                         entete_.CalculEuro ? QStringLiteral("E") : QStringLiteral("F"), entete_.Date};
        if (!EcritEcheances(base_, 3, document, echeances, echeanceCreeDansFinanc))
            return refuse(FooterRefusal::DueDatesRefused);
    }
    PiedFactureFour pied;
    // Despite its name, this field carries the rate, as `Escompte` does in the invoice header; the
    // amount can be found again from the totals.
    pied.Escompte = chiffres.Taux;
    // Trimmed again after the cut, which can leave a space at the end: "abc d" gives "abc".
    pied.ModeReg = modeReg.left(4).trimmed();
    pied.TvaEnc = tvaEnc;
    pied.totaux = TotauxFactureFour{chiffres.HT, chiffres.TVA, chiffres.TTC, chiffres.Net};
    pied.EcheanceCreeDansFinanc = echeanceCreeDansFinanc;
    // Runs inside the transaction and has to be a callable function: calling an empty
    // `std::function` throws.
    if (!fromPied(pied))
        return refuse(FooterRefusal::InvoiceRefused);
    if (commitValidation()(transaction) != 0)
        return refuse(FooterRefusal::CommitFailed, transaction.error());
    return Validation::Validee;
}

} // namespace purchasing
