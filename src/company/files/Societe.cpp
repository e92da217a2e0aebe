#include "company/files/Societe.h"

#include "company/files/DataDirectory.h"

namespace {

struct CompanyState {
    QString folder;
    QString name;
    QString suffix;
    int openState = 1;
    QString caption;
    std::function<void(const QString&)> sink;
};

CompanyState& state()
{
    static CompanyState s;
    return s;
}

} // namespace

QString NomDossierCourant() { return state().folder; }
void DefinitNomDossierCourant(const QString& nomDossier) { state().folder = nomDossier; }
QString NomSocieteCourante() { return state().name; }
void DefinitNomSocieteCourante(const QString& nom) { state().name = nom; }
QString SuffixeMonnaie() { return state().suffix; }
void DefinitSuffixeMonnaie(const QString& suffixe) { state().suffix = suffixe; }
int EtatOuvertureSociete() { return state().openState; }
void DefinitEtatOuvertureSociete(int etat) { state().openState = etat; }

namespace company {

QString legendeSociete()
{
    return titreApplication() + QStringLiteral(" [") + state().name.trimmed() + QLatin1Char(']') + state().suffix;
}

void setCaptionSink(std::function<void(const QString&)> sink)
{
    state().sink = std::move(sink);
}

void afficheLegende(const QString& legende)
{
    state().caption = legende;
    if (state().sink)
        state().sink(legende);
}

QString derniereLegende()
{
    return state().caption;
}

} // namespace company
