#pragma once

#include <QChar>
#include <QString>

// What a directory of a method stands on.
namespace backup {

enum class Unite { Fixe, Amovible, Autre };

struct Emplacement {
    Unite unite = Unite::Fixe;
    QChar lecteur;     // the drive letter, when the text has one
};

// From the first two characters: a letter mapped as removable is a drive
// of the standard method; a fixed, network or CD-ROM one, or none, is a
// plain directory; `cdromAccepte` tells whether a CD-ROM will do.
Emplacement emplacement(const QString& repertoire, bool cdromAccepte);

} // namespace backup
