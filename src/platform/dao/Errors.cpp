/*
 * Turns an engine error number and up to two arguments into French text and throws both as a
 * runtime::RuntimeError. raise calls errorText, which takes the template for the number from a
 * constant table, falls back to a general sentence for a number without an entry, and puts the
 * arguments in the places of |1 and |2. The table is the only state, filled once and not changed
 * afterwards. A new error constant needs an entry here under the same number, unless the general
 * sentence will do.
 */
#include "platform/dao/Errors.h"

#include <QHash>

namespace dao {

namespace {

// The engine's French texts; |1 and |2 take the arguments.
const QHash<int, QString>& texts()
{
    // Filled at the first call and kept until the program ends; the language runs this initialiser
    // once even when several threads arrive together. The key is the bare number, so err constants
    // that share a value, such as ObjectExists and RelationExists (both 3012), also share one
    // text.
    static const QHash<int, QString> table = {
        {3000, QStringLiteral("Erreur réservée (|1).")},
        {3001, QStringLiteral("Argument non valide.")},
        {3009, QStringLiteral("Vous avez essayé de verrouiller la table '|1' lorsque vous l'avez ouverte, mais elle ne peut pas être verrouillée car elle est en cours d'utilisation.")},
        {3010, QStringLiteral("La table '|1' existe déjà.")},
        {3011, QStringLiteral("Le moteur de base de données n'a pas pu trouver l'objet '|1'.")},
        {3012, QStringLiteral("L'objet '|1' existe déjà.")},
        {3015, QStringLiteral("'|1' n'est pas un index de cette table.")},
        {3019, QStringLiteral("Opération non valide sans index en cours.")},
        {3020, QStringLiteral("Mise à jour ou AnnulerMiseÀJour sans AjouterNouveau ou Modifier.")},
        {3021, QStringLiteral("Aucun enregistrement en cours.")},
        {3022, QStringLiteral("Les modifications apportées à la table n'ont pas été effectuées car elles créeraient des doublons dans l'index, la clé primaire ou la relation.")},
        {3024, QStringLiteral("Fichier '|1' introuvable.")},
        {3026, QStringLiteral("Espace disque insuffisant.")},
        {3027, QStringLiteral("Impossible de mettre à jour. Base de données ou objet en lecture seule.")},
        {3031, QStringLiteral("Mot de passe non valide.")},
        {3034, QStringLiteral("Vous avez essayé de valider ou d'annuler une transaction sans l'avoir commencée.")},
        {3043, QStringLiteral("Erreur de disque ou de réseau.")},
        {3044, QStringLiteral("'|1' n'est pas un chemin d'accès valide.")},
        {3045, QStringLiteral("Impossible d'utiliser '|1'; fichier déjà utilisé.")},
        {3046, QStringLiteral("Enregistrement impossible; actuellement verrouillé par un autre utilisateur.")},
        {3051, QStringLiteral("Le moteur de base de données ne peut pas ouvrir le fichier '|1'. Il est déjà ouvert en mode exclusif par un autre utilisateur, ou vous devez avoir l'autorisation de voir ses données.")},
        {3058, QStringLiteral("L'index ou la clé primaire ne peut pas contenir une valeur Null.")},
        {3061, QStringLiteral("Trop peu de paramètres. |1 attendu.")},
        {3065, QStringLiteral("Impossible d'exécuter une requête Sélection.")},
        {3075, QStringLiteral("Erreur de syntaxe dans l'expression '|1'.")},
        {3078, QStringLiteral("Le moteur de base de données ne peut pas trouver la table ou la requête source '|1'.")},
        {3113, QStringLiteral("Impossible de mettre à jour '|1'; le champ n'est pas modifiable.")},
        {3125, QStringLiteral("'|1' n'est pas un nom correct.")},
        {3158, QStringLiteral("Impossible d'enregistrer; enregistrement verrouillé par un autre utilisateur.")},
        {3159, QStringLiteral("Signet non valide.")},
        {3163, QStringLiteral("Le champ est trop petit pour accepter le volume de données que vous avez tenté d'ajouter.")},
        {3167, QStringLiteral("Enregistrement supprimé.")},
        {3186, QStringLiteral("Enregistrement impossible; actuellement verrouillé par l'utilisateur 'Admin' sur l'ordinateur '|1'.")},
        {3187, QStringLiteral("Lecture impossible; actuellement verrouillé par l'utilisateur 'Admin' sur l'ordinateur '|1'.")},
        {3188, QStringLiteral("Mise à jour impossible; actuellement verrouillé par une autre session sur cet ordinateur.")},
        {3189, QStringLiteral("La table '|1' est verrouillée en mode exclusif par l'utilisateur 'Admin' sur l'ordinateur '|2'.")},
        {3191, QStringLiteral("Impossible de définir le champ plusieurs fois.")},
        {3197, QStringLiteral("Le moteur de base de données a arrêté le processus parce que vous et un autre utilisateur tentez de modifier les mêmes données au même moment.")},
        {3200, QStringLiteral("L'enregistrement ne peut être supprimé ou modifié car la table '|1' comprend des enregistrements connexes.")},
        {3201, QStringLiteral("Vous ne pouvez pas ajouter ou modifier un enregistrement car un enregistrement connexe est requis dans la table '|1'.")},
        {3202, QStringLiteral("Enregistrement impossible; actuellement verrouillé par un autre utilisateur.")},
        {3204, QStringLiteral("La base de données existe déjà.")},
        {3211, QStringLiteral("Le moteur de base de données n'a pas pu verrouiller la table '|1' car elle est déjà utilisée par une autre personne ou un autre processus.")},
        {3212, QStringLiteral("Impossible de verrouiller la table '|1'; actuellement utilisée par l'utilisateur 'Admin' sur l'ordinateur '|2'.")},
        {3218, QStringLiteral("Mise à jour impossible; actuellement verrouillé.")},
        {3219, QStringLiteral("Opération non valide.")},
        {3251, QStringLiteral("L'opération n'est pas prise en charge pour ce type d'objet.")},
        {3260, QStringLiteral("Mise à jour impossible; actuellement verrouillé par l'utilisateur 'Admin' sur l'ordinateur '|1'.")},
        {3261, QStringLiteral("La table '|1' est verrouillée en mode exclusif par l'utilisateur 'Admin' sur l'ordinateur '|2'.")},
        {3262, QStringLiteral("Impossible de verrouiller la table '|1'; actuellement utilisée par l'utilisateur 'Admin' sur l'ordinateur '|2'.")},
        {3263, QStringLiteral("Type de verrouillage de base de données non valide.")},
        {3264, QStringLiteral("Aucun champ défini; impossible d'ajouter l'objet TableDef ou Index.")},
        {3265, QStringLiteral("Élément non trouvé dans cette collection.")},
        {3270, QStringLiteral("Propriété '|1' introuvable.")},
        {3280, QStringLiteral("Impossible de supprimer un champ faisant partie d'un index ou requis par le système.")},
        {3283, QStringLiteral("La clé primaire existe déjà.")},
        {3314, QStringLiteral("Le champ '|1' ne peut pas contenir de valeur Null.")},
        {3315, QStringLiteral("Le champ '|1' ne peut pas être une chaîne de longueur nulle.")},
        {3343, QStringLiteral("Format de base de données '|1' non reconnu.")},
        {3356, QStringLiteral("Vous avez essayé d'ouvrir une base de données déjà ouverte en mode exclusif par l'utilisateur 'Admin' sur l'ordinateur '|2'. Réessayez lorsque la base de données sera disponible.")},
        {3367, QStringLiteral("Impossible d'ajouter. Un objet portant ce nom existe déjà dans la collection.")},
        {3371, QStringLiteral("Impossible de trouver une table ou un index de contrainte.")},
        {3420, QStringLiteral("Objet non valide ou n'est plus défini.")},
        {3464, QStringLiteral("Type de données incompatible dans l'expression du critère.")},
    };
    // A reference is enough, since the static table outlives the call, and const keeps callers
    // from adding entries.
    return table;
}

} // namespace

// The template decides what an argument means: in 3189 |1 is the table and |2 the workstation,
// while in 3186 |1 is itself the workstation. An argument without a matching placeholder has no
// effect. errorText(3010, "Clients") gives "La table 'Clients' existe déjà."
QString errorText(int number, const QString& arg1, const QString& arg2)
{
    QString text = texts().value(number, QStringLiteral("Erreur du moteur de base de données (|1)."));
    // With neither an entry nor an argument, the number itself goes between the brackets:
    // err::FieldLimit is not in the table, so errorText(3190) ends in "(3190)." With an argument
    // the code runs on, and that argument stands there instead of the number.
    if (!texts().contains(number) && arg1.isEmpty())
        return text.replace(QStringLiteral("|1"), QString::number(number));
    // Without a known workstation the holder stays anonymous.
    const QString second = arg2.isEmpty() && text.contains(QStringLiteral("|2")) ? QStringLiteral("?") : arg2;
    // Only templates that name a workstation in |1 get the question mark: 3186 without an argument
    // ends in "l'ordinateur '?'." Elsewhere an empty first argument goes in as it is, so 3024
    // without a name reads "Fichier '' introuvable." The test looks for |1 itself, so it has to
    // see the text before the replacement.
    text.replace(QStringLiteral("|1"), arg1.isEmpty() && text.contains(QStringLiteral("ordinateur '|1'")) ? QStringLiteral("?") : arg1);
    // For 3212 with the table Clients and no workstation, second is already "?", so the text ends
    // in "l'ordinateur '?'." Templates without |2 pass through unchanged.
    text.replace(QStringLiteral("|2"), second);
    return text;
}

// Must leave by the throw on every path: it is declared noreturn, and callers count on it. stateOf
// in Field.cpp, for one, dereferences its pointer right after the check that calls this.
void raise(int number, const QString& arg1, const QString& arg2)
{
    // The number travels beside the text, so a handler can tell errors apart without reading the
    // French sentence.
    throw runtime::RuntimeError(number, errorText(number, arg1, arg2));
}

} // namespace dao
