#pragma once

#include <QString>

// Where a transfer goes to or comes from: a folder holding a transfer
// database, a company folder, removable media, or a folder where a new
// transfer database is to be written.
namespace transfer {

// "A", "A:" or "A:\" (and B): the diskette drives.
bool estLecteurDisquette(const QString& dossier);

// Less than a megabyte left (a drive that reports nothing passes).
bool placeInsuffisante(const QString& dossier);

struct Destination {
    enum Genre { Aucune, BaseExistante, NouvelleBase, DossierSociete };
    Genre genre = Aucune;
    QString dossier; // native, without a final separator; the drive text for diskettes
    QString fichier; // the database to open (existing ones)
};

// The export side of folder `saisie`, after the questions and checks it
// needs (each refusal told to the user).
Destination choisitDestination(const QString& saisie);

struct Source {
    bool trouvee = false;
    bool archive = false; // restored from diskettes
    QString dossier;
    QString fichier;
};

// The import side of folder `saisie`; diskettes are restored into
// `dossierTemp`.
Source choisitSource(const QString& saisie, const QString& dossierTemp);

// Puts a new transfer database and its list at the destination: on
// diskettes through the archive (announcing how many), elsewhere by copy.
// False when it did not get there whole (the user told, or cancelled).
bool deplaceVersDestination(const QString& base, const QString& liste, const QString& dossier,
                            const QString& dossierTemp);

} // namespace transfer
