/*
 * Holds the rules for workstation identifiers, stored as settings under numbered keys of one
 * section. Callers pass in the list they display, which may contain names that have no key yet. A
 * choice is checked first, then registered, and the workstation's own identifier is written last,
 * so a refused choice never reaches that write.
 */
#include "security/stations/Stations.h"

#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/IdentityNumber.h"

namespace {

const QString kNetwork = QStringLiteral("Réseau");
constexpr int kStationCount = 61;

QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

} // namespace

namespace security {

QStringList knownStations()
{
    QStringList found;
    for (int n = 0; n < kStationCount; ++n) {
        // The number is padded to two digits, so 7 reads key "07". Unused keys are skipped, which
        // means a position in the result is not a key number.
        const QString value = LitParametre(kNetwork, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        if (!value.isEmpty())
            found << value;
    }
    return found;
}

QString newStationRefusal(const QStringList& listed, const QString& identifier)
{
    const QString wanted = identifier.trimmed();
    if (wanted.size() < 2)
        return QStringLiteral("!#Vous devez saisir des noms d'utilisateur@de deux caractères minimum.");
    // Case is ignored: "Pc1" is refused when "PC1" is listed.
    for (const QString& known : listed)
        if (known.toUpper() == wanted.toUpper())
            return QStringLiteral("i#Cet ordinateur existe déjà.");
    return QString();
}

bool chooseStation(const QStringList& listed, int selected)
{
    if (listed.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Vous devez saisir un identifiant pour votre ordinateur."),
                       QStringLiteral("Validation"));
        return false;
    }
    if (selected < 0 || selected >= listed.size()) {
        AfficheMessage(QStringLiteral("!#Vous devez sélectionner un identifiant dans la liste."),
                       QStringLiteral("Validation"));
        return false;
    }
    const QString chosen = listed[selected];
    if (IdentifiantPosteUtilise(chosen)) {
        AfficheMessage(QStringLiteral("i#L'identifiant ") + quoted(chosen)
                           + QStringLiteral(" est déjà@utilisé sur un autre poste."),
                       QStringLiteral("Information"));
        return false;
    }
    if (!AjoutePoste(chosen)) {
        AfficheMessage(QStringLiteral("!#Vous ne pouvez pas définir d'avantage de postes."),
                       QStringLiteral("Attention"));
        return false;
    }
    // An empty number for one of these names ends the numbering but does not refuse the choice,
    // since the chosen name is already registered.
    for (const QString& other : listed.mid(0, kStationCount)) {
        if (numberIdentity(other).isEmpty())
            break;
    }
    EcritIdentifiantPoste(chosen);
    return true;
}

bool removeStation(const QString& identifier)
{
    if (IdentifiantPosteUtilise(identifier)) {
        AfficheMessage(QStringLiteral("i#Suppression impossible.@") + quoted(identifier)
                           + QStringLiteral(" travaille actuellement !"),
                       QStringLiteral("Information"));
        return false;
    }
    // When no key is found there is nothing to erase, and the removal still succeeds so that the
    // caller can drop its row.
    const QString key = NumeroPoste(identifier);
    if (!key.isEmpty())
        EffaceParametre(kNetwork, key);
    return true;
}

} // namespace security
