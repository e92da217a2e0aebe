/*
 * Gives the French sentence for the result code of a fax transmission, from a fixed table that
 * keeps no state.
 */
#include "platform/fax/FaxErrors.h"

namespace platformfax {

// Every code gets a text, success included, so an empty result can't serve as the sign that all
// went well: the caller has to test the code for 0.
QString errorText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("Emission du document réalisée");
    case 32000: return QStringLiteral("Le numéro ne correspond pas à celui d'un fax");
    case 32001: return QStringLiteral("Aucune réponse du modem");
    case 32002: return QStringLiteral("Numéro de fax manquant");
    // Two codes share this sentence, as do the two for a cancelled transmission, so the text can't
    // be turned back into its code.
    case 32003:
    case 32008: return QStringLiteral("Le fichier n'est pas valide pour l'émission du fax");
    case 32004:
    case 32005: return QStringLiteral("Emission annulée");
    case 32006: return QStringLiteral("Trop de numéro pour le fax");
    case 32007: return QStringLiteral("Erreur lors de la connexion au modem");
    case 32009: return QStringLiteral("Le numéro de fax est occupé");
    case 32012: return QStringLiteral("Impossible d'émettre le fax");
    case 32013: return QStringLiteral("Mauvaise référence de fax");
    case 32014: return QStringLiteral("Manque de mémoire");
    case 32015: return QStringLiteral("Fichier introuvable");
    case 32017: return QStringLiteral("Erreur lors de la connexion au port");
    case 32018: return QStringLiteral("Fichier dejà existant");
    case 32020: return QStringLiteral("Nom de fichier invalide");
    case 32021: return QStringLiteral("Port COM invalide");
    case 32022: return QStringLiteral("Impossible accéder au fichier");
    case 32023: return QStringLiteral("Impossible de créer le fichier : Disque plein");
    case 32024: return QStringLiteral("Paramètre invalide");
    case 32025: return QStringLiteral("Impossible d'accéder le port COM");
    case 32026: return QStringLiteral("Port COM hors service");
    case 32030: return QStringLiteral("Dépassement de capacité");
    case 32031: return QStringLiteral("Impossible de créer l'entête de page");
    // Also reached by the gaps in the numbering, such as 32010, 32016 or 32027, and by negative
    // codes.
    default: return QStringLiteral("Erreur inconnue");
    }
}

} // namespace platformfax
