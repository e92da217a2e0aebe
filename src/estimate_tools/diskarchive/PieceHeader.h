#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// The text that opens each piece of a diskette set, after the 4-character set
// identifier: a marker, six fields each closed by "," and a 10-character link
// field ("*" on the last piece, blank when the set goes on, a position when
// another header follows in the same file).
namespace diskarchive {

struct PieceHeader {
    QString dossierSource;
    QString nomFichier;
    QDate date;
    QTime heure;
    qint64 longueurTotale = 0;
    qint64 longueurMorceau = 0;
    QString lien;      // right-trimmed
    qint64 taille = 0; // bytes from the marker to the data
};

inline constexpr int kLongueurLien = 10;

// Everything up to the piece length, which the writer only knows once it has
// measured what the header leaves on the diskette.
QByteArray enteteSansLongueur(const PieceHeader& entete);
// The whole header, the link field blank.
QByteArray enteteComplet(const PieceHeader& entete);

// Parses the header at the start of bytes, whatever the length of its source
// folder; nullopt when it does not parse or is cut short.
std::optional<PieceHeader> litEntete(const QByteArray& bytes);

} // namespace diskarchive
