/*
 * Loads and stores the import window's choices in the company settings, one value per key, the
 * keys being built on the fixed name in kNom. Reading fills the gaps: an empty price setting is
 * written back at once, while a currency that is neither "E" nor "F" takes the company's own
 * without being stored.
 */
#include "catalogues/cletariff/CleSettings.h"

#include "core/settings/Parametres.h"

namespace cletariff {

namespace {

const QString kSection = QStringLiteral("Grossistes");
const QString kNom = QStringLiteral("SONEPAR");

QString lit(const QString& cle) { return LitParametreDossier(kSection, cle); }

} // namespace

CleWindowSettings litReglagesCle(bool dossierEuro)
{
    CleWindowSettings r;
    r.associe = lit(kNom).trimmed();
    r.fichier = lit(QStringLiteral("SelTarif ") + kNom) == QLatin1String("Fichier");
    // Only an explicit "0" turns the choice off, so an empty value leaves it on.
    r.choisir = lit(QStringLiteral("SelConst ") + kNom) != QLatin1String("0");
    QString prix = lit(QStringLiteral("PaPublic") + kNom).trimmed().toUpper();
    if (prix.isEmpty()) {
        prix = QStringLiteral("PR");
        EcritParametreDossier(kSection, QStringLiteral("PaPublic") + kNom, prix);
    }
    r.prixVente = prix == QLatin1String("PV");
    const QString monnaie = lit(QStringLiteral("Monnaie ") + kNom);
    r.tarifEuro = monnaie == QLatin1String("E") ? true : monnaie == QLatin1String("F") ? false : dossierEuro;
    return r;
}

void ecritAssocieCle(const QString& code) { EcritParametreDossier(kSection, kNom, code); }

void ecritReglagesCle(const CleWindowSettings& r)
{
    ecritAssocieCle(r.associe);
    EcritParametreDossier(kSection, QStringLiteral("SelTarif ") + kNom,
                          r.fichier ? QStringLiteral("Fichier") : QStringLiteral("CD"));
    EcritParametreDossier(kSection, QStringLiteral("SelConst ") + kNom, r.choisir ? QStringLiteral("1") : QStringLiteral("0"));
    EcritParametreDossier(kSection, QStringLiteral("Monnaie ") + kNom, r.tarifEuro ? QStringLiteral("E") : QStringLiteral("F"));
}

} // namespace cletariff
