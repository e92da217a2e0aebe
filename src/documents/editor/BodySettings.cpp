/*
 * Reads and writes the body's settings as texts: most belong to the workstation, under a prefix
 * for estimates or invoices, and a few sit in a section common to both. Reading fills in missing
 * keys with their defaults, so it can also write. The Ecrit functions spell out the same sections
 * and keys as LitParametresCorps, and both sides must be changed together.
 */
#include "documents/editor/BodySettings.h"

#include "core/format/Numbers.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"

namespace body {

namespace {

const QString kSharedSection = QStringLiteral("Devis/Facture");

QString yesNo(bool on) { return on ? QStringLiteral("Oui") : QStringLiteral("Non"); }

// The value of a key, written with its default when missing.
QString readOrWrite(const QString& section, const QString& cle, const QString& defaut)
{
    // A blank value counts as missing; a default that is itself blank is therefore written again
    // at each read.
    const QString valeur = LitParametre(section, cle);
    if (!valeur.trimmed().isEmpty())
        return valeur;
    EcritParametre(section, cle, defaut);
    return defaut;
}

// Binds a section and a prefix so that settings are read by their short key: with the estimate
// prefix, Mode is looked up as Devis:Mode.
struct Reader {
    QString section;
    QString prefix;

    QString text(const char* cle, const QString& defaut) const
    {
        return readOrWrite(section, prefix + QString::fromUtf8(cle), defaut);
    }
    bool flag(const char* cle, bool defaut) const { return settingIsTrue(text(cle, yesNo(defaut))); }
    qint64 colour(const char* cle, qint64 defaut) const
    {
        bool ok = false;
        const qint64 v = text(cle, QString::number(defaut)).trimmed().toLongLong(&ok);
        // A text that is not a whole number gives the default but stays stored as it is.
        return ok ? v : defaut;
    }
};

} // namespace

QString settingsPrefix(bool devis)
{
    return devis ? QStringLiteral("Devis:") : QStringLiteral("Facture:");
}

QString stationSection()
{
    return QStringLiteral("Poste : ") + currentStationNumber();
}

BodySettings LitParametresCorps(bool devis)
{
    BodySettings s;
    const Reader r{stationSection(), settingsPrefix(devis)};
    // The defaults are the values BodySettings starts with, so changing them there also changes
    // what a first reading stores.
    s.couleurTranches = r.colour("Couleur Tranches", s.couleurTranches);
    s.couleurSousTotaux = r.colour("Couleur Sous-totaux", s.couleurSousTotaux);
    s.couleurLignes = r.colour("Couleur Lignes", s.couleurLignes);
    s.couleurComposantes = r.colour("Couleur Composantes", s.couleurComposantes);
    s.couleurSousComposantes = r.colour("Couleur Sous-composantes", s.couleurSousComposantes);
    s.couleurSautPage = r.colour("Couleur Saut-page", s.couleurSautPage);
    s.couleurSelection = r.colour("Couleur Sélection", s.couleurSelection);
    s.couleurTexteSelection = r.colour("Couleur Texte sélectionné", s.couleurTexteSelection);
    s.pleinEcran = r.flag("Plein écran", s.pleinEcran);
    s.barreIcones = r.flag("Barre d'icônes", s.barreIcones);
    s.mode = static_cast<int>(ConvertitNombre(r.text("Mode", QString::number(s.mode))));
    // The cast has dropped any decimals, so 2.7 gives mode 2; a value outside 1 to 4, such as 7,
    // becomes 1 in memory only.
    if (s.mode < 1 || s.mode > 4)
        s.mode = 1;
    s.symboles = r.flag("Symboles", s.symboles);
    s.numerotation = r.flag("Numérotation", s.numerotation);
    s.listeArticles = r.text("Liste articles", s.listeArticles);
    s.listeOuvrages = r.text("Liste ouvrages", s.listeOuvrages);
    s.colonnage0 = r.text("Colonnage 0", s.colonnage0);

    // No prefix here: estimates and invoices read the same keys.
    const Reader commun{kSharedSection, QString()};
    s.recalculPrixVente = commun.flag("Recalcul Prix Vente", true);
    s.quantiteDefaut = ConvertitNombre(commun.text("Quantité défaut", QStringLiteral("1")));
    // An estimate keeps the struct's initial value and does not create the key.
    if (!devis)
        s.avancementComposantes = commun.flag("Avancement Composantes", false);
    return s;
}

void EcritModeCorps(bool devis, int mode, bool symboles)
{
    const QString section = stationSection();
    const QString prefix = settingsPrefix(devis);
    // Takes effect at the next LitParametresCorps; settings already loaded are not touched.
    EcritParametre(section, prefix + QStringLiteral("Mode"), QString::number(mode));
    EcritParametre(section, prefix + QStringLiteral("Symboles"), yesNo(symboles));
}

void EcritListesCorps(bool devis, const QString& listeArticles, const QString& listeOuvrages)
{
    const QString section = stationSection();
    const QString prefix = settingsPrefix(devis);
    // Stored as given, but a blank text gives way to the default at the next reading.
    EcritParametre(section, prefix + QStringLiteral("Liste articles"), listeArticles);
    EcritParametre(section, prefix + QStringLiteral("Liste ouvrages"), listeOuvrages);
}

} // namespace body
