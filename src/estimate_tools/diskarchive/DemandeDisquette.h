#pragma once

#include <QString>

#include <optional>

// Asks for one diskette of a set and examines it, until it is fit or the user
// cancels.
namespace diskarchive {

enum class Sens { Ecriture, Lecture };

struct Disquette {
    QString dossier;     // the folder standing for the medium
    QString morceau;     // reading: the piece file found
    QString identifiant; // reading: the set identifier of that piece
};

struct DemandeParams {
    Sens sens = Sens::Ecriture;
    QString lecteur;     // as the caller gave it, for the messages
    int numero = 1;
    QString nomMorceaux; // "Archivge"
    QString identifiant; // the set's, once known
    qint64 placeMinimale = 1000;
};

// The piece file "Archivge.001" of a folder.
QString nomMorceau(const QString& nomMorceaux, int numero);

// The folder a drive text stands for: a letter ("A", "A:", "A:\") through the
// drive mapping, any other text as a folder. Empty when the letter is not
// mapped.
QString dossierDuLecteur(const QString& lecteur);

std::optional<Disquette> DemandeDisquette(const DemandeParams& params);

} // namespace diskarchive
