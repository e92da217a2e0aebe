/*
 * Loads a wholesaler's choices into one structure and stores them again, under keys made of a
 * label and the wholesaler's cle. Loading also writes: missing defaults are filled in and stale
 * values are cleaned, so a later reading finds them settled. The window loads when a wholesaler is
 * chosen and again when the run starts.
 */
#include "catalogues/wholesalers/WholesalerSettings.h"

#include "catalogues/wholesalers/Grossistes.h"
#include "core/format/Numbers.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"

namespace wholesalers {

namespace {

const QString kReglages = QStringLiteral("Grossistes");
const QString kRevimex = QStringLiteral("REVIMEX.Référence Fabricant");

QString company(const QString& key)
{
    return LitParametreDossier(kReglages, key);
}

// The installation's value, `fallback` written when missing.
QString installation(const QString& key, const QString& fallback)
{
    // An empty value counts as missing, so a setting read this way cannot be kept blank.
    QString v = LitParametre(kReglages, key);
    if (v.isEmpty()) {
        v = fallback;
        EcritParametre(kReglages, key, v);
    }
    return v;
}

bool supplierExists(dao::Database& base, const QString& code)
{
    auto rs = openTableOnIndex(&base, QStringLiteral("Fournisseur"), QStringLiteral("PrimaryKey"));
    return ChercheCle(rs.get(), QStringLiteral("="), {code});
}

} // namespace

WholesalerSettings LitReglages(const Grossiste& g, dao::Database& base, bool societeEuro)
{
    WholesalerSettings r;
    r.prefixe = company(QStringLiteral("Prefixe ") + g.cle);
    r.fournisseur = company(g.cle);
    // The stored code is erased along with the one returned, so an unknown supplier does not come
    // back at the next reading.
    if (!r.fournisseur.isEmpty() && !supplierExists(base, r.fournisseur)) {
        r.fournisseur.clear();
        EcritParametreDossier(kReglages, g.cle, QString());
    }
    r.repertoire = company(QStringLiteral("Répertoire ") + g.cle);
    if (r.repertoire.isEmpty()) {
        r.repertoire = repertoireParDefaut(g);
        EcritParametreDossier(kReglages, QStringLiteral("Répertoire ") + g.cle, r.repertoire);
    }
    const QString monnaie = company(QStringLiteral("Monnaie ") + g.cle).trimmed().toUpper();
    // A blank currency follows the company's and is not written back. Any text other than E means
    // francs.
    r.tarifEuro = monnaie.isEmpty() ? societeEuro : monnaie == QLatin1String("E");
    QString pv = company(QStringLiteral("Pv ") + g.cle);
    if (pv.isEmpty()) {
        pv = QStringLiteral("Oui");
        EcritParametreDossier(kReglages, QStringLiteral("Pv ") + g.cle, pv);
    }
    r.prixPublic = pv.trimmed().compare(QLatin1String("Oui"), Qt::CaseInsensitive) == 0;
    const QString ansiKey = QStringLiteral("Conversion ANSI ") + g.cle;
    const QString ansi = company(ansiKey).trimmed().toUpper();
    // Catelec is never converted, and its stored value is brought to Non. For the others
    // conversion is on unless the value is Non; any other text is blanked, so only blank or Non
    // remains stored.
    if (g.numero == Catelec) {
        r.conversionOem = false;
        if (ansi != QLatin1String("NON"))
            EcritParametreDossier(kReglages, ansiKey, QStringLiteral("Non"));
    } else {
        r.conversionOem = ansi != QLatin1String("NON");
        if (r.conversionOem && !ansi.isEmpty())
            EcritParametreDossier(kReglages, ansiKey, QString());
    }
    if (g.numero == Catelec)
        r.famillesCatelec = company(QStringLiteral("Intégration Familles CATELEC.")).trimmed().toUpper();
    // The bare cle names the default discount here, among the installation's settings; among the
    // company's it names the supplier.
    r.remiseDefaut = ConvertitNombre(installation(g.cle, QStringLiteral("0")));
    r.famillesSeules = installation(g.cle + QStringLiteral("IntegFam"), QStringLiteral("0")).trimmed()
        == QLatin1String("1");
    return r;
}

void EcritReglages(const Grossiste& g, const WholesalerSettings& r)
{
    EcritParametreDossier(kReglages, g.cle, r.fournisseur);
    EcritParametreDossier(kReglages, QStringLiteral("Prefixe ") + g.cle, r.prefixe);
    EcritParametreDossier(kReglages, QStringLiteral("Répertoire ") + g.cle, r.repertoire);
    // Once this is written the currency no longer follows the company's, since LitReglages falls
    // back on that only for a blank value.
    EcritParametreDossier(kReglages, QStringLiteral("Monnaie ") + g.cle,
                          r.tarifEuro ? QStringLiteral("E") : QStringLiteral("F"));
}

void EcritPrixPublic(const Grossiste& g, bool prixPublic)
{
    EcritParametreDossier(kReglages, QStringLiteral("Pv ") + g.cle,
                          prixPublic ? QStringLiteral("Oui") : QStringLiteral("Non"));
}

void EcritFamillesCatelec(const QString& mode)
{
    EcritParametreDossier(kReglages, QStringLiteral("Intégration Familles CATELEC."), mode);
}

bool referenceFabricantRevimex()
{
    return settingIsTrue(installation(kRevimex, QStringLiteral("Non")));
}

} // namespace wholesalers
