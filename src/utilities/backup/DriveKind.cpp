/*
 * Sorts a directory text by its first two characters: "a:" is looked up among the drive letters,
 * while "\\poste\x" stays Fixe without a letter, as does an empty text.
 */
#include "utilities/backup/DriveKind.h"

#include "platform/files/Paths.h"

namespace backup {

Emplacement emplacement(const QString& repertoire, bool cdromAccepte)
{
    Emplacement e;
    if (repertoire.size() < 2 || repertoire.at(1) != QLatin1Char(':') || !repertoire.at(0).isLetter())
        return e;
    e.lecteur = repertoire.at(0).toUpper();
    if (files::driveLetters(2).contains(e.lecteur))
        e.unite = Unite::Amovible;
    else if (files::driveLetters(5).contains(e.lecteur) && !cdromAccepte)
        e.unite = Unite::Autre;
    return e;
}

} // namespace backup
