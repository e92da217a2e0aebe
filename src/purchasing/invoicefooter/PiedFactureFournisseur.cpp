#include "purchasing/invoicefooter/PiedFactureFournisseur.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/format/Numbers.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/LockedTransaction.h"
#include "documents/engine/FinanceSchedules.h"
#include "documents/footer/Schedule.h"

#include <cmath>

namespace purchasing {

namespace {

// Half a unit of the last decimal: two amounts closer than that are equal.
double demiUnite(int decimales)
{
    return 0.5 * std::pow(10.0, -decimales);
}

void escompteDuTaux(ChiffresPied& c, int dec)
{
    c.Escompte = Arrondit(c.TTC * c.Taux / 100, dec);
    c.Net = Arrondit(c.TTC - c.Escompte, dec);
}

// The rate from the net; a rate out of bounds is brought back within them
// and the amounts follow it.
void recalculeTaux(ChiffresPied& c, int dec)
{
    if (c.TTC == 0) {
        c.Escompte = 0;
        c.Net = 0;
        return;
    }
    const double taux = Arrondit(100 * (1 - c.Net / c.TTC), 2);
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
    c.Taux = std::clamp(Arrondit(taux, 2), 0.0, 99.99);
    escompteDuTaux(c, decimales);
}

void changeMontantEscompte(ChiffresPied& c, double montant, int decimales)
{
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

// An invoice kept in the other currency counts its cents, whatever the
// decimals of the company's own amounts.
int decimalesMontants(bool factureEuro)
{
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
    echeances.clear();
    if (avoir())
        return;
    DueDates lues;
    const FinancialDocument document{typeDoc(), entete_.Code.trimmed(), entete_.CodeFou.trimmed(),
                                     entete_.CalculEuro ? QStringLiteral("E") : QStringLiteral("F"), entete_.Date};
    EcritEcheances(base_, 2, document, lues, echeanceCreeDansFinanc);
    if (chiffres.Net < 0)
        return;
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
    if (!changeMontantTTC(chiffres, ttc, tvaCalculee_, decimales_))
        return false;
    repartit();
    return true;
}

void PiedFactureFournisseur::setTauxEscompte(double taux)
{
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
    return std::fabs(totalEcheances() - chiffres.Net) < demiUnite(decimales_);
}

PiedFactureFournisseur::Validation PiedFactureFournisseur::valide(
    bool echeancierActif, const std::function<bool(const PiedFactureFour&)>& fromPied)
{
    if (lectureSeule())
        return Validation::LectureSeule;
    const bool ecritEcheancier = echeancierActif && !avoir();
    if (ecritEcheancier && !echeancierEgalNet())
        return Validation::EcheancierFaux;
    tables::LockedTransaction transaction(base_);
    if (!transaction.started())
        return Validation::Echec;
    if (ecritEcheancier) {
        const FinancialDocument document{typeDoc(), entete_.Code.trimmed(), entete_.CodeFou.trimmed(),
                                         entete_.CalculEuro ? QStringLiteral("E") : QStringLiteral("F"), entete_.Date};
        if (!EcritEcheances(base_, 3, document, echeances, echeanceCreeDansFinanc))
            return Validation::Echec;
    }
    PiedFactureFour pied;
    pied.Escompte = chiffres.Taux;
    pied.ModeReg = modeReg.left(4).trimmed();
    pied.TvaEnc = tvaEnc;
    pied.totaux = TotauxFactureFour{chiffres.HT, chiffres.TVA, chiffres.TTC, chiffres.Net};
    pied.EcheanceCreeDansFinanc = echeanceCreeDansFinanc;
    if (!fromPied(pied) || transaction.commit() != 0)
        return Validation::Echec;
    return Validation::Validee;
}

} // namespace purchasing
