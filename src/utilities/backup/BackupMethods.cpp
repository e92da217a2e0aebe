/*
 * Keeps a numbered list of named backup methods in the settings, where a non-blank name is what
 * marks a slot as used. Reading walks the slots and skips the blank ones; saving looks first for
 * the same name, then for a gap; deleting shifts the later slots down. Slot numbers therefore
 * change after a deletion and must be read again.
 */
#include "utilities/backup/BackupMethods.h"

#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"

namespace backup {

namespace {

QString section(int slot)
{
    return QStringLiteral("Méthode ") + QString::number(slot);
}

void ecrit(int slot, const Methode& m)
{
    EcritParametre(section(slot), QStringLiteral("Nom"), m.nom);
    EcritParametre(section(slot), QStringLiteral("Standard"), m.standard);
    EcritParametre(section(slot), QStringLiteral("Sauvegarde"), m.sauvegarde);
    EcritParametre(section(slot), QStringLiteral("Restauration"), m.restauration);
}

} // namespace

Methode LireMethode(int slot)
{
    Methode m;
    m.slot = slot;
    m.nom = LitParametre(section(slot), QStringLiteral("Nom"));
    m.standard = LitParametre(section(slot), QStringLiteral("Standard"));
    m.sauvegarde = LitParametre(section(slot), QStringLiteral("Sauvegarde"));
    m.restauration = LitParametre(section(slot), QStringLiteral("Restauration"));
    return m;
}

QList<Methode> methodesEnregistrees()
{
    QList<Methode> found;
    for (int slot = 0; slot < kMethodSlots; ++slot) {
        const Methode m = LireMethode(slot);
        if (!m.nom.trimmed().isEmpty())
            found << m;
    }
    return found;
}

Methode methodeNommee(const QString& nom)
{
    // The list holds only methods with a name, so a blank `nom` matches nothing and gives slot -1.
    for (const Methode& m : methodesEnregistrees())
        if (m.nom.trimmed().compare(nom.trimmed(), Qt::CaseInsensitive) == 0)
            return m;
    return {};
}

SaveOutcome EnregistreMethode(const Methode& methode, int* slot)
{
    Methode m = methode;
    // Trimmed and cut before the search, so that the name compared is the very one that will be
    // stored.
    m.nom = m.nom.trimmed().left(kMethodNameLength);
    int target = -1;
    for (int s = 0; s < kMethodSlots && target < 0; ++s) {
        const QString nom = LitParametre(section(s), QStringLiteral("Nom")).trimmed();
        if (!nom.isEmpty() && nom.compare(m.nom, Qt::CaseInsensitive) == 0) {
            // Only the answer 1, the Oui button, goes on to overwrite; any other leaves the
            // settings untouched.
            if (AfficheMessage(QStringLiteral("!#Cette méthode existe déjà .@Voulez-vous l'écraser ?"),
                               QStringLiteral("Enregistrement de la méthode"), QStringLiteral("+&Oui;-&Non"))
                != 1)
                return SaveOutcome::Refused;
            target = s;
        }
    }
    // Skipped when the name was found above, as `target` is then already set.
    for (int s = 0; s < kMethodSlots && target < 0; ++s)
        if (LitParametre(section(s), QStringLiteral("Nom")).trimmed().isEmpty())
            target = s;
    // The search may reach slot 98, but 98 >= kMaxMethods, so a list with slots 0 to 97 in use is
    // reported as full.
    if (target < 0 || target >= kMaxMethods) {
        AfficheMessage(QStringLiteral("!#Vous avez atteint le maximum de sauvegardes disponibles."
                                      "@Vous devez supprimer une méthode existante."),
                       QStringLiteral("Enregistrement de la méthode"));
        return SaveOutcome::Full;
    }
    ecrit(target, m);
    if (slot)
        *slot = target;
    return SaveOutcome::Saved;
}

void SupprimeMethode(int slot)
{
    if (slot < 0 || slot >= kMethodSlots)
        return;
    // Finds the last used slot, so that the shift stops there rather than rewriting all the blank
    // sections behind it.
    int last = slot;
    for (int s = slot + 1; s < kMethodSlots; ++s)
        if (!LitParametre(section(s), QStringLiteral("Nom")).trimmed().isEmpty())
            last = s;
    // Goes upwards, each slot being read before it is overwritten. Deleting 0 with 0 to 2 in use
    // copies 1 to 0, then 2 to 1, and the line below blanks 2.
    for (int s = slot; s < last; ++s)
        ecrit(s, LireMethode(s + 1));
    ecrit(last, Methode{});
}

QString remplaceDossier(QString texte, const QString& dossier)
{
    // The 8 below is the length of "$Dossier"; a text without it comes back unchanged.
    const int at = texte.indexOf(QLatin1String("$Dossier"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        texte.replace(at, 8, dossier);
    return texte;
}

} // namespace backup
