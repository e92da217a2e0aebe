/*
 * Builds the French sentence shown when a work is refused because of an entry in the task file.
 * MessageTravailEnCours splits the entry, picks a text by document right or by work key, and
 * appends where the work is running. The texts end in a space or "@", so the place can be joined
 * on directly; a new text must do the same.
 */
#include "security/rights/WorkMessage.h"

#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"

#include <QHash>

namespace security {

namespace {

// By right: the text before and after the document code.
QString documentText(int right, const QString& code)
{
    struct Text {
        const char* before;
        const char* after;
    };
    // Built once, on first use. Rights 56 and 73, for example, share a wording but need their own
    // rows, as the lookup is by exact number.
    static const QHash<int, Text> texts = {
        {65, {"Le suivi des fournitures [", "] est@en cours de rédaction "}},
        {49, {"Le devis [", "] est en cours de modification@"}},
        {50, {"Le devis [", "] est en cours de suppression@"}},
        {51, {"Le devis [", "] est en cours d'impression@"}},
        {52, {"Le devis [", "] est en cours d'actualisation@"}},
        {53, {"Le devis [", "] est en cours d'actualisation@"}},
        {54, {"Le devis [", "] est en cours d'analyse@"}},
        {55, {"Le devis [", "] est en cours de transfert@"}},
        {109, {"Le devis [", "] est en cours de transfert@"}},
        {56, {"La facture [", "] est en cours de modification@"}},
        {73, {"La facture [", "] est en cours de modification@"}},
        {57, {"La facture [", "] est en cours de suppression@"}},
        {74, {"La facture [", "] est en cours de suppression@"}},
        {58, {"La facture [", "] est en cours d'impression@"}},
        {75, {"La facture [", "] est en cours d'impression@"}},
        {59, {"La facture [", "] est en cours de transfert@"}},
        {60, {"La commande [", "] est en cours de modification@"}},
        {61, {"La commande [", "] est en cours de suppression@"}},
        {62, {"La commande [", "] est en cours d'impression@"}},
    };
    // An unlisted right gives an empty text, which makes the caller fall back to the general work
    // message.
    const auto it = texts.constFind(right);
    if (it == texts.constEnd())
        return QString();
    // The literals are decoded as UTF-8 for their accents. Right 49 with code D12 gives "Le devis
    // [D12] est en cours de modification@".
    return QString::fromUtf8(it->before) + code + QString::fromUtf8(it->after);
}

QString workText(const QString& key)
{
    // Looked up by the key's text, without the "X " of exclusive works. Right 56 is also in the
    // document table: here it reads as invoicing in general, there as one invoice being modified.
    static const QHash<QString, const char*> texts = {
        {"-1", "Travail en cours "},
        {"2", "Création d'une société@en cours "},
        {"3", "Suppression d'une société@en cours "},
        {"5", "Modification des renseignements@généraux en cours "},
        {"13", "Mise à jour des lettres-type@en cours "},
        {"25", "Plannification des sauvegardes@en cours "},
        {"106", "Paramétrage des préférences@en cours "},
        {"26", "Paramétrage des suppléments@en cours "},
        {"23", "Paramétrage des états de devis en cours@"},
        {"76", "Paramétrage du module financier@en cours "},
        {"21", "Paramétrage de la comptabilité@en cours "},
        {"22", "Paramétrage de la paye en cours "},
        {"97", "Réorganisation des données@en cours "},
        {"94", "Sauvegarde en cours "},
        {"95", "Restauration en cours "},
        {"98", "Import de données en cours "},
        {"100", "Intégration d'une bibliothèque en cours@"},
        {"101", "Copie des données en cours "},
        {"107", "Export de données en cours "},
        {"102", "Purge des données en cours "},
        {"18", "Mise à jour des modes de règlement@en cours "},
        {"27", "Mise à jour des articles en cours "},
        {"29", "Impression des articles en cours "},
        {"28", "Suppression des articles en cours "},
        {"30", "Modification globale des articles@en cours "},
        {"31", "Mise à jour des tarifs articles@en cours "},
        {"32", "Mise à jour des ouvrages en cours "},
        {"34", "Impression des ouvrages en cours "},
        {"33", "Suppression des ouvrages en cours "},
        {"35", "Modification globale des ouvrages@en cours "},
        {"36", "Mise à jour des tarifs ouvrages@en cours "},
        {"37", "Remplacement des composantes en cours "},
        {"38", "Recalcul des ouvrages en cours "},
        {"39", "Mise à jour des clients en cours "},
        {"41", "Impression des clients en cours "},
        {"40", "Suppression des clients en cours "},
        {"42", "Edition d'un mailing clients@en cours "},
        {"43", "Mise à jour des fournisseurs en cours "},
        {"45", "Impression des fournisseurs en cours "},
        {"44", "Suppression des fournisseurs en cours "},
        {"46", "Mise à jour des salariés en cours "},
        {"48", "Impression des salariés en cours "},
        {"47", "Suppression des salariés en cours "},
        {"66", "Suivi de main-d'oeuvre en cours de@rédaction "},
        {"56", "Facturation en cours "},
        {"82", "Transfert comptable en cours "},
        {"70", "Transfert vers la paye en cours "},
        {"99", "Suppression d'un import en cours "},
        {"83", "Edition de la Tva sur Encaissement en cours "},
    };
    // Keys without a row, such as -2 for a list opening, get the same neutral wording as -1.
    const auto it = texts.constFind(key);
    return QString::fromUtf8(it == texts.constEnd() ? "Travail en cours " : *it);
}

QString wherePart(const QString& letter, const QString& user)
{
    // The station letter decides first, so the user's own entry reads "sur votre poste" even when
    // it carries a name. A null letter of our own matches nothing, and the entry is then reported
    // as another station's.
    const QChar own = taskContext().active().letter;
    if (!letter.isEmpty() && !own.isNull() && letter.at(0) == own)
        return QStringLiteral("sur votre poste.");
    if (user.isEmpty())
        return QStringLiteral("sur un autre poste.");
    return QStringLiteral("sur le poste '") + user + QStringLiteral("'.");
}

} // namespace

QString MessageTravailEnCours(const QString& entree, bool modeDocument)
{
    if (entree.trimmed().isEmpty())
        return QString();
    QString company, key, letter, user;
    DecoupeEntreeTache(entree, company, key, letter, user);
    // An exclusive work is stored as "X 97" but its text is listed under "97".
    if (key.startsWith(QLatin1String("X ")))
        key = key.mid(2);
    QString text;
    if (modeDocument) {
        const int equal = key.indexOf(QLatin1Char('='));
        bool number = false;
        // Something must stand before the "=" and be a number. For "49=D12", equal is 2 and right
        // is 49; a plain work key leaves number false and goes on to the general text.
        const int right = equal > 0 ? key.left(equal).toInt(&number) : 0;
        // The code is taken from the raw entry, 21 characters from offset 8, not from key. The
        // position found in key is reused there, so both must begin alike: "49=D12" padded with
        // blanks is trimmed, then mid(3) gives "D12".
        if (number)
            text = documentText(right, entree.mid(8, 21).trimmed().mid(equal + 1));
    }
    // Reached outside document mode, and also in it when the key is no document key or its right
    // has no text.
    if (text.isEmpty())
        text = QStringLiteral("Traitement non autorisé pour l'instant.@@") + workText(key);
    return text + wherePart(letter, user);
}

} // namespace security
