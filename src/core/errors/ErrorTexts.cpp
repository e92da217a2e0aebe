/*
 * Turns an error number into the French text shown to the user and a flag telling whether the work
 * may go on. GereErreur picks its opening sentence from the flag and, when it is false, returns 1
 * unless the debug switch is set. In the texts, "@" starts a new line.
 */
#include "core/errors/ErrorTexts.h"

#include <initializer_list>

namespace {

bool among(int number, std::initializer_list<int> list)
{
    for (int n : list)
        if (n == number)
            return true;
    return false;
}

} // namespace

// The tests run from top to bottom and the first match wins. No number stands in two of them now;
// one added to a second list would keep its earlier text. For a number listed here the description
// is not shown, but the journal report still quotes it.
ErrorExplanation explainError(int number, const QString& description)
{
    if (number == 7)
        return {QStringLiteral("Mémoire insuffisante.@Veuillez décharger les applications que vous n'utilisez"
                               "@pas actuellement afin d'augmenter la mémoire diponible."),
                false};
    if (among(number, {53, 623}))
        return {QStringLiteral("Fichier non trouvé."), false};
    if (among(number, {57, 3040, 3043}))
        return {QStringLiteral("Problème de lecture ou d'écriture."), false};
    if (among(number, {61, 3026, 3183}))
        return {QStringLiteral("Votre disque ou votre répertoire est saturé.@"
                               "Libérez de la place sur votre disque."),
                false};
    if (among(number, {67, 75, 3025, 3037, 3042, 3048}))
        return {QStringLiteral("Vérifiez le nombre de fichier définis dans votre config.sys (Files = xx),"
                               "@ ou bien limitez le nombre d'applications en cours."),
                false};
    if (number == 70)
        return {QStringLiteral("Accès non autorisé.@Votre demande ne peut être traitée."), false};
    if (number == 71)
        return {QStringLiteral("Disque non prêt."), false};
    if (among(number, {321, 639, 640, 3041, 3265, 3015}))
        return {QStringLiteral("La structure des fichiers est incompatible avec cette version."
                               "@Veuillez lancer la procédure de réorganisation des fichiers."),
                false};
    if (among(number, {607, 3160}))
        return {QStringLiteral("Fichier non ouvert."), false};
    if (among(number, {627, 630, 632, 636, 3020, 3023, 3027, 3034}))
        return {QStringLiteral("Opération non autorisée."), false};
    if (number == 3343)
        return {QStringLiteral("Un fichier de données du dossier est endommagé.@Plus rien n'y sera enregistré :"
                               "@fermez le dossier et lancez la procédure de réorganisation des fichiers."),
                false};
    if (number == 3036)
        return {QStringLiteral("Votre base a atteint sa taille maximale.@"
                               "Veuillez réaliser une purge de vos données."),
                false};
    // From here to the reservation errors, the flag is true: GereErreur then returns 0 and the
    // caller carries on.
    if (number == 626)
        return {QStringLiteral("Fin de fichier."), true};
    if (number == 3021)
        return {QStringLiteral("Pas d'enregistrement courant."), true};
    if (among(number, {3046, 3186, 3187, 3188, 3189, 3211, 3212, 3218}))
        return {QStringLiteral("L'enregistrement a déjà été réservé. Opération rejetée."), true};
    if (number == 3050)
        return {QStringLiteral("Sortez de l'application, SHARE.EXE n'a pas été chargé."), false};
    if (number == 3052)
        return {QStringLiteral("Le nombre de fichiers vérouillés définis par SHARE@"
                               "est incorrect. Vérifier le paramètre /L"),
                false};
    if (number == 3056)
        return {QStringLiteral("La base ne peut être réparée.@Restaurez votre dernière sauvegarde."), false};

    // Numbers without a text of their own end here, among them the 51 that GereErreur gives to
    // exceptions of other kinds. The description is shown as it came, or a general sentence when
    // it is empty, and the caller is told to stop.
    const QString own = description.isEmpty() ? QStringLiteral("Problème de fichiers ou de matériel") : description;
    // The engine's own texts end their sentence already.
    return {own.endsWith(QLatin1Char('.')) ? own : own + QLatin1Char('.'), false};
}
