#include "company/settings/ParametresSociete.h"

#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "core/settings/DocumentSettings.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/settings/EtatEdition.h"
#include "company/settings/FormatsDecimales.h"
#include "company/settings/Monnaie.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace {

ParametresSociete& params()
{
    static ParametresSociete p;
    return p;
}

// Each field is read on its own: one that cannot be read keeps its value.
void tente(const std::function<void()>& lecture)
{
    try {
        lecture();
    } catch (const runtime::RuntimeError&) {
        // The field keeps its default; the others are still read.
    }
}

double reel(dao::Recordset* rs, const char* champ)
{
    return runtime::CDbl(LitValeurChamp(rs, QString::fromLatin1(champ)));
}

bool booleen(dao::Recordset* rs, const char* champ)
{
    return runtime::CDbl(LitValeurChamp(rs, QString::fromLatin1(champ))) != 0;
}

QString texte(dao::Recordset* rs, const char* champ)
{
    return LitValeurChamp(rs, QString::fromLatin1(champ)).toString();
}

std::unique_ptr<dao::Recordset> ouvre(dao::Database* db, const QString& table)
{
    try {
        auto rs = db->OpenRecordset(table, dao::dbOpenTable, 0, dao::dbOptimistic);
        if (rs->Eof())
            return nullptr;
        return rs;
    } catch (const runtime::RuntimeError&) {
        // A table an older company file lacks reads as no settings.
        return nullptr;
    }
}

void chargeComptes(dao::Recordset* compta)
{
    ParametresSociete& p = params();
    if (compta) {
        tente([&] { p.CompteF = texte(compta, "CompteF"); });
        tente([&] { p.CompteAchatF = texte(compta, "CompteAchatF"); });
        tente([&] { p.CompteMO = texte(compta, "CompteMO"); });
        tente([&] { p.CompteMat = texte(compta, "CompteMat"); });
    }
    p.CompteDefaut = QStringLiteral("706000000");
    p.Reglage17 = 0;
}

void chargeTaux(dao::Recordset* ste)
{
    ParametresSociete& p = params();
    tente([&] { p.FgF = reel(ste, "FgF"); });
    tente([&] { p.FgMO = reel(ste, "FgMO"); });
    tente([&] { p.FgMat = reel(ste, "FgMat"); });
    tente([&] { p.Ben = reel(ste, "Ben"); });
    p.TauxEuro = TauxEuro();
    tente([&] { p.DossierEuro = booleen(ste, "DossierEuro"); });
    InitialiseMonnaie(p.DossierEuro);
    p.TauxEuro = TauxEuro();
    if (p.TauxEuro <= 0)
        p.TauxEuro = 1;
    tente([&] { p.RG = reel(ste, "RG"); });
    tente([&] { p.NHJ = reel(ste, "NHJ"); });
    if (p.NHJ <= 0)
        p.NHJ = 1;
    p.Indicateur10 = false;
    p.Reglage14 = QStringLiteral("10");
}

void chargeOptions(dao::Recordset* ste)
{
    ParametresSociete& p = params();
    tente([&] { p.ModeCalcPVOuv = texte(ste, "ModeCalcPVOuv"); });
    tente([&] { p.RechOuvDefaut = booleen(ste, "RechOuvDefaut"); });
    tente([&] { p.TempsMat = booleen(ste, "TempsMat"); });
    tente([&] { p.StockFacture = booleen(ste, "StockFacture"); });
    tente([&] { p.VisuFamArbo = booleen(ste, "VisuFamArbo"); });
    p.Reglage13 = QStringLiteral("N");
    tente([&] { p.EdtMono = booleen(ste, "EdtMono"); });
    etatEdition().monochrome = p.EdtMono;
    tente([&] {
        const QString sortie = texte(ste, "SortieEdt");
        if (!sortie.isEmpty())
            startup::printEngine().destination = sortie.left(1);
    });
    tente([&] { p.TvaEnc = booleen(ste, "TvaEnc"); });
}

void chargeDecimales(dao::Recordset* ste)
{
    const DecimalesSociete& d = decimalesSociete();
    int q = d.quantite, pu = d.prixUnitaire, t = d.total;
    tente([&] { q = int(reel(ste, "DecQte")); });
    tente([&] { pu = int(reel(ste, "DecPU")); });
    tente([&] { t = int(reel(ste, "DecPTot")); });
    definitDecimalesSociete(q, pu, t);
}

void chargeEtats(dao::Recordset* ste)
{
    QStringList libelles;
    tente([&] {
        for (int i = 0; i <= 9; ++i) {
            const QString libelle = texte(ste, QStringLiteral("EtatDevis%1").arg(i).toLatin1().constData());
            if (libelle.isEmpty())
                break;
            libelles << libelle;
        }
    });
    company::construitListesEtats(libelles, params().ListeChoixEtatsDevis, params().ListeTraductionEtatsDevis);
}

void chargeDocumentEngine()
{
    const ParametresSociete& p = params();
    DocumentSettings& doc = documentSettings();
    doc.TauxEuro = p.TauxEuro;
    doc.DossierEuro = p.DossierEuro;
    doc.TempsMat = p.TempsMat;
    doc.LienFinancierActif = false;
}

// The logo stands in the company folder under a fixed name.
void corrigeLogo(dao::Recordset* ste, const QString& dossier)
{
    tente([&] {
        const QString logo = texte(ste, "Logo");
        const QString attendu = dossier + QStringLiteral("LogoSte.Bmp");
        if (logo.isEmpty() || logo == attendu)
            return;
        ste->Edit();
        ste->Fields(QStringLiteral("Logo")).SetValue(attendu);
        EnregistreModif(ste);
    });
}

} // namespace

const ParametresSociete& parametresSociete()
{
    return params();
}

void reinitialiseParametresSociete()
{
    params() = ParametresSociete();
    definitDecimalesSociete(2, 2, 2);
    company::reinitialiseMonnaie();
    startup::printEngine().destination = QStringLiteral("E");
    etatEdition().monochrome = false;
    chargeDocumentEngine();
}

void ChargeParametresSociete()
{
    const auto db = companyDatabase();
    if (!db || !db->IsOpen())
        return;
    auto ste = ouvre(db.get(), QStringLiteral("DefSte"));
    auto compta = ouvre(db.get(), QStringLiteral("DefSteCompta"));
    if (ste) {
        tente([&] {
            const QString rs = texte(ste.get(), "RS");
            if (rs != NomSocieteCourante()) {
                DefinitNomSocieteCourante(rs);
                company::afficheLegende(company::legendeSociete());
            }
        });
    }
    chargeComptes(compta.get());
    if (ste) {
        chargeTaux(ste.get());
        chargeOptions(ste.get());
        chargeDecimales(ste.get());
        chargeEtats(ste.get());
        corrigeLogo(ste.get(), company::CheminDossier(NomDossierCourant()));
    }
    chargeDocumentEngine();
}

namespace company {

void construitListesEtats(const QStringList& libelles, QString& choix, QString& traduction)
{
    QStringList parts, traductions;
    for (int i = 0; i < libelles.size() && i <= 9 && !libelles.at(i).isEmpty(); ++i) {
        parts << QStringLiteral("&%1 - %2").arg(i).arg(libelles.at(i));
        traductions << QStringLiteral("%1:%2").arg(i).arg(libelles.at(i));
    }
    choix = parts.join(QLatin1Char(';')) + QStringLiteral(";#F");
    traduction = QLatin1Char('\'') + traductions.join(QLatin1Char(';'));
}

} // namespace company
