#include "documents/footer/DocumentFooter.h"

#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"

#include <cmath>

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
    return true;
}

void DocumentFooter::setInfos(const TotauxDocument& infos)
{
    infos_ = infos;
    inputs_.postes.assign(infos.Postes.begin(), infos.Postes.begin() + std::clamp(infos.NbPostes, 0, 5));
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
    if (affEuro_)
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
    inputs_.gardeTTC = true;
    inputs_.ttcGarde = a.ttcSaisi->in(header_.calculEuro);
}

void DocumentFooter::setEffectif(double effectif)
{
    inputs_.effectif = std::ceil(std::max(0.0, effectif));
    figures_.effectif = inputs_.effectif;
    figures_.duree = dureeChantier(figures_.tempsJours, inputs_.effectif);
}

void DocumentFooter::setDuree(double duree)
{
    setEffectif(effectifPourDuree(figures_.tempsJours, duree));
    if (duree > 0 && figures_.effectif > 0)
        figures_.duree = dureeChantier(figures_.tempsJours, figures_.effectif);
}
