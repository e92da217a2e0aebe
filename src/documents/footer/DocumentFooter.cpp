/*
 * Keeps the state of one document's footer and recomputes its figures after a change. load fills
 * the header and the inputs, then setInfos brings the body's totals and gives the first figures,
 * so load must come first. Edits go into inputs_ or header_ and show once recompute has run; a
 * caller that writes through the non-const accessors has to call it. record and validationFigures
 * then read the result for the save and its checks.
 */
#include "documents/footer/DocumentFooter.h"

#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"

#include "documents/engine/FinanceSchedules.h"
#include "documents/footer/Schedule.h"

#include <cmath>

// A document that is not found leaves the object as it was. A successful load does not touch
// infos_, figures_ or echeances_, so setInfos and, where a schedule is wanted, loadSchedule have
// to follow.
bool DocumentFooter::load(dao::Database& db, const QString& typeDF, const QString& code)
{
    auto read = readFooterHeader(db, typeDF, code);
    if (!read)
        return false;
    typeDF_ = typeDF.trimmed().toUpper();
    header_ = *read;
    affEuro_ = header_.calculEuro;
    inputs_ = FooterInputs();
    inputs_.acompte = header_.acompte;
    inputs_.gardeTTC = header_.deferredVat;
    inputs_.ttcGarde = header_.totalTTC;
    inputs_.effectif = std::ceil(header_.effectif);
    inputs_.rg = header_.rg;
    return true;
}

void DocumentFooter::setInfos(const TotauxDocument& infos)
{
    infos_ = infos;
    // The count is held between 0 and 5 before it serves as an iterator offset.
    inputs_.postes.assign(infos.Postes.begin(), infos.Postes.begin() + std::clamp(infos.NbPostes, 0, 5));
    recompute();
}

void DocumentFooter::setPostes(const TotauxDocument& postes)
{
    infos_.NbPostes = std::clamp(postes.NbPostes, 0, 5);
    infos_.Postes = postes.Postes;
    inputs_.postes.assign(infos_.Postes.begin(), infos_.Postes.begin() + infos_.NbPostes);
    recompute();
}

void DocumentFooter::recompute()
{
    figures_ = computeFooterFigures(infos_, header_, inputs_, companyParameters().NHJ);
}

Montant DocumentFooter::fromShown(double value) const
{
    const DocumentSettings& s = documentSettings();
    const double rate = s.TauxEuro > 0 ? s.TauxEuro : 1.0;
    // The amount given is kept as it stands and just the other currency is rounded. At 6.55957
    // francs to the euro and two decimals, 100 euros give 655.96 francs. A rate that is not set
    // counts as 1.
    if (affEuro_)
        return {Arrondit(value * rate, s.DecPTot), value};
    return {value, Arrondit(value / rate, s.DecPTot)};
}

Montant DocumentFooter::fromDocument(double value) const
{
    const DocumentSettings& s = documentSettings();
    const double rate = s.TauxEuro > 0 ? s.TauxEuro : 1.0;
    if (header_.calculEuro)
        return {Arrondit(value * rate, s.DecPTot), value};
    return {value, Arrondit(value / rate, s.DecPTot)};
}

TypedTotalOutcome DocumentFooter::typed(TypedTotal champ, double saisi) const
{
    return typedTotal(champ, saisi, figures_, affEuro_);
}

void DocumentFooter::applied(const Actualisation& a)
{
    if (!a.ttcSaisi)
        return;
    // The kept total is stored in the document's currency, whatever the display shows, and takes
    // effect at the next recompute.
    inputs_.gardeTTC = true;
    inputs_.ttcGarde = a.ttcSaisi->in(header_.calculEuro);
}

void DocumentFooter::setEffectif(double effectif)
{
    // The crew is a whole number, and the duration follows from it without a full recompute: 10
    // days of work with 2.5 typed gives a crew of 3 and 3.33 days.
    inputs_.effectif = std::ceil(std::max(0.0, effectif));
    figures_.effectif = inputs_.effectif;
    figures_.duree = dureeChantier(figures_.tempsJours, inputs_.effectif);
}

void DocumentFooter::setDuree(double duree)
{
    // The duration typed is not kept as such. For 10 days of work, 4 days need 2.5 people, rounded
    // up to 3, and the duration becomes 3.33. A duration of 0 gives a crew of 0.
    setEffectif(effectifPourDuree(figures_.tempsJours, duree));
    if (duree > 0 && figures_.effectif > 0)
        figures_.duree = dureeChantier(figures_.tempsJours, figures_.effectif);
}

bool DocumentFooter::loadSchedule(dao::Database& db)
{
    FinancialDocument d;
    d.TypeDoc = TypeDocumentFinancier(QStringLiteral("C"), avoir());
    d.NumeroDoc = header_.code;
    d.CodeTiers = header_.codeClient;
    d.Devise = header_.calculEuro ? QStringLiteral("E") : QStringLiteral("F");
    d.DateDocument = header_.date;
    DueDates read;
    // A local copy: the header's flag stays as it was read, whatever the call does with this one.
    bool cree = header_.echeanceCreeDansFinanc;
    const bool ok = EcritEcheances(db, 2, d, read, cree);
    // The schedule held is replaced even when the result is false. The retention entry is taken
    // out here and added again by record().
    echeances_ = withoutRetention(read);
    return ok;
}

bool DocumentFooter::scheduleFromTerms(dao::Database& db, QString* erreur)
{
    return EcheancesModeReglement(db, header_.date, header_.modReg, netApresRG(), echeances_,
                                  documentSettings().DecPTot, erreur)
           >= 0;
}

void DocumentFooter::respread()
{
    RepartitMontantEcheances(netApresRG(), echeances_, documentSettings().DecPTot);
}

void DocumentFooter::setRG(double rg)
{
    header_.rg = rg;
    inputs_.rg = rg;
    // A rate of 0 drops the date; a first rate proposes one year after the document's date, and a
    // valid date already there is kept. The schedule is not touched here: respread() fits it to
    // the new net.
    if (rg == 0)
        header_.dateRG = QDate();
    else if (!header_.dateRG.isValid() && header_.date.isValid())
        header_.dateRG = header_.date.addYears(1);
    recompute();
}

FooterRecord DocumentFooter::record(const QDate& today) const
{
    FooterRecord r;
    r.typeDF = typeDF_;
    r.code = header_.code;
    r.calculEuro = header_.calculEuro;
    r.postes = inputs_.postes;
    r.acompte = inputs_.acompte;
    r.lettrePied = header_.lettrePied;
    r.note = header_.note;
    r.effectif = inputs_.effectif;
    r.tvaEnc = header_.tvaEnc;
    r.modReg = header_.modReg;
    r.rg = header_.rg;
    r.dateRG = header_.rg != 0 ? header_.dateRG : QDate();
    // An estimate or a credit note leaves the schedule empty and the flag false.
    r.ecritEcheances = facture();
    if (r.ecritEcheances)
        r.echeances = scheduleToWrite(echeances_, figures_.retenue.in(header_.calculEuro), header_.rg, r.dateRG, today);
    return r;
}

ValidationFigures DocumentFooter::validationFigures(const QString& client) const
{
    const FooterFigures& f = figures_;
    ValidationFigures v;
    v.progressChain = !devis() && header_.progressChain();
    v.facture = facture();
    v.totalHT = shown(f.totalHT);
    v.deb = shown(f.deb);
    v.postes = shown(f.postes);
    v.totalTTC = shown(f.totalTTC);
    v.acompte = shown(f.acompte);
    v.netAPayer = shown(f.netAPayer);
    v.netApresRG = shown(f.netApresRG);
    const double total = scheduleTotal(echeances_, documentSettings().DecPTot);
    // The schedule is in the document's currency, so its total is converted before it is compared
    // in the display currency.
    v.echeances = shown(fromDocument(total));
    v.client = client;
    v.devise = currencyLabel();
    return v;
}
