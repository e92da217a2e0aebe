/*
 * Keeps a library's supplier, prefix, folder and currency in the company settings. Reading also
 * repairs, so LitReglagesBiblio may write to the settings before EcritReglagesBiblio is ever
 * called. Both build the same keys: for the word "X" they are "X", "Prefixe X", "Répertoire X" and
 * "Monnaie X".
 */
#include "catalogues/pricelibs/BiblioSettings.h"

#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"

namespace pricelibs {

namespace {

const QString kSection = QStringLiteral("Biblio");
// The trailing space is part of the stored key; changing it would lose the values already saved.
const QString kPrefixe = QStringLiteral("Prefixe ");
const QString kRepertoire = QStringLiteral("Répertoire ");
const QString kMonnaie = QStringLiteral("Monnaie ");

bool supplierExists(dao::Database& base, const QString& code)
{
    auto rs = openTableOnIndex(&base, QStringLiteral("Fournisseur"), QStringLiteral("PrimaryKey"));
    return ChercheCle(rs.get(), QStringLiteral("="), {code});
}

} // namespace

BiblioSettings LitReglagesBiblio(const QString& mot, dao::Database& base, bool societeEuro,
                                 const QString& repertoire)
{
    BiblioSettings r;
    r.fournisseur = LitParametreDossier(kSection, mot).trimmed();
    // An empty code means no supplier and is not looked up.
    if (!r.fournisseur.isEmpty() && !supplierExists(base, r.fournisseur)) {
        r.fournisseur.clear();
        EcritParametreDossier(kSection, mot, QString());
    }
    r.prefixe = LitParametreDossier(kSection, kPrefixe + mot).trimmed();
    r.repertoire = LitParametreDossier(kSection, kRepertoire + mot);
    if (r.repertoire.isEmpty()) {
        r.repertoire = repertoire;
        EcritParametreDossier(kSection, kRepertoire + mot, r.repertoire);
    }
    const QString monnaie = LitParametreDossier(kSection, kMonnaie + mot).trimmed().toUpper();
    // Case and outer spaces are ignored, so " e " means euros; any other non-empty value means
    // francs.
    r.biblioEuro = monnaie.isEmpty() ? societeEuro : monnaie == QLatin1String("E");
    return r;
}

void EcritReglagesBiblio(const QString& mot, const BiblioSettings& r, bool avecFournisseur)
{
    // When false, the stored supplier and prefix stay as they are; they are not cleared.
    if (avecFournisseur) {
        EcritParametreDossier(kSection, mot, r.fournisseur);
        EcritParametreDossier(kSection, kPrefixe + mot, r.prefixe);
    }
    EcritParametreDossier(kSection, kRepertoire + mot, r.repertoire);
    EcritParametreDossier(kSection, kMonnaie + mot, r.biblioEuro ? QStringLiteral("E") : QStringLiteral("F"));
}

} // namespace pricelibs
