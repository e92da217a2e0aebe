/*
 * Builds the header text of a piece and parses it back. The complete header extends the one
 * without the piece length, so both share the same first fields, and the parser expects that same
 * order. Texts travel as Windows-1252 bytes and the year as two digits, widened again on reading.
 */
#include "estimate_tools/diskarchive/PieceHeader.h"

#include "platform/files/TextCodec.h"
#include "platform/runtime/TwoDigitYear.h"

#include <QRegularExpression>

namespace diskarchive {

namespace {

const QByteArray kMarqueur = QByteArrayLiteral("<:<->:>");

QByteArray champ(const QString& texte)
{
    return files::toWindows1252(texte) + ',';
}

} // namespace

QByteArray enteteSansLongueur(const PieceHeader& e)
{
    return kMarqueur + champ(e.dossierSource) + champ(e.nomFichier)
        + champ(e.date.toString(QStringLiteral("dd/MM/yy"))) + champ(e.heure.toString(QStringLiteral("HH:mm:ss")))
        + QByteArray::number(e.longueurTotale) + ',';
}

QByteArray enteteComplet(const PieceHeader& e)
{
    // The link field has a fixed width of ten bytes, so its content never changes the size of the
    // header.
    return enteteSansLongueur(e) + QByteArray::number(e.longueurMorceau) + ',' + QByteArray(kLongueurLien, ' ');
}

std::optional<PieceHeader> litEntete(const QByteArray& bytes)
{
    if (!bytes.startsWith(kMarqueur))
        return std::nullopt;
    // Latin-1 keeps one character per byte, so match offsets are byte offsets.
    // The source folder may hold commas: the lazy first group widens until the
    // fields after it have their shapes.
    static const QRegularExpression forme(QStringLiteral(
        "^<:<->:>(.*?),([^,]*),(\\d\\d/\\d\\d/\\d\\d),(\\d\\d:\\d\\d:\\d\\d),(\\d+),(\\d+),(.{10})"));
    const QString texte = QString::fromLatin1(bytes);
    const QRegularExpressionMatch m = forme.match(texte);
    if (!m.hasMatch())
        return std::nullopt;
    PieceHeader e;
    // Cut from the raw bytes rather than from the Latin-1 text, because the two encodings differ
    // for some characters.
    e.dossierSource = files::fromWindows1252(bytes.mid(m.capturedStart(1), m.capturedLength(1)));
    e.nomFichier = files::fromWindows1252(bytes.mid(m.capturedStart(2), m.capturedLength(2)));
    // Qt reads a two-digit year as 19xx, so "24" first becomes 1924 and WithFullYear settles the
    // century. A well-shaped but impossible date such as 31/02/99 is rejected.
    const QDate courte = QDate::fromString(m.captured(3), QStringLiteral("dd/MM/yy"));
    if (!courte.isValid())
        return std::nullopt;
    e.date = runtime::WithFullYear(courte);
    e.heure = QTime::fromString(m.captured(4), QStringLiteral("HH:mm:ss"));
    bool okTotal = false;
    bool okMorceau = false;
    e.longueurTotale = m.captured(5).toLongLong(&okTotal);
    e.longueurMorceau = m.captured(6).toLongLong(&okMorceau);
    // A number too large for 64 bits fails its conversion. A piece may equal the whole file, when
    // one diskette is enough, but not exceed it.
    if (!e.heure.isValid() || !okTotal || !okMorceau || e.longueurMorceau > e.longueurTotale)
        return std::nullopt;
    QString lien = m.captured(7);
    while (lien.endsWith(QLatin1Char(' ')))
        lien.chop(1);
    e.lien = lien;
    // Counted from the marker through the ten link characters, untrimmed, so the data starts at
    // this offset.
    e.taille = m.capturedEnd(0);
    return e;
}

} // namespace diskarchive
