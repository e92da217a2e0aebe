/*
 * Reads a text file as import rows, either fixed-width records or separated lines, and guesses the
 * layout of a file that has none set. Both sources load and decode the whole file in their
 * constructor. suivante then moves a position that starts at -1, and valeur reads from the row it
 * stopped on, so it is of use only after suivante has returned true.
 */
#include "exchange/import/EngineFiles.h"
#include "exchange/import/Separateur.h"
#include "exchange/import/SourceImport.h"
#include "exchange/import/SourcesTexte.h"

#include "platform/files/TextCodec.h"
#include "platform/runtime/RuntimeError.h"

#include <QFile>

namespace {

QByteArray readAll(const QString& path)
{
    refuseEngineFile(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw runtime::RuntimeError(53, QStringLiteral("!#Impossible d'ouvrir le fichier !"));
    return f.readAll();
}

// Files written on Linux and by today's spreadsheets are UTF-8, older ones
// Windows-1252: valid UTF-8 (or its byte order mark) says which.
QString decode(const QByteArray& bytes, bool oem)
{
    // OEM text is read byte for byte and converted value by value later.
    return oem ? QString::fromLatin1(bytes) : files::decodeOwnText(bytes);
}

} // namespace

SourceFixe::SourceFixe(const QString& chemin, int longueur, int decalage, bool oem)
    : texte_(decode(readAll(chemin), oem)), longueur_(longueur), pas_(longueur + decalage)
{
    // The file was read by the initialiser list, so a file that cannot be opened is reported
    // before a bad length. The two checks keep pas_ at 1 or more, which the loop of suivante and
    // the division in numeroLigne rely on.
    if (longueur_ < 1)
        throw runtime::RuntimeError(5, QStringLiteral("!#La saisie de ce champ est obligatoire."));
    // Going back, the next record would be read again, or for ever.
    if (decalage < 0)
        throw runtime::RuntimeError(5, QStringLiteral("!#Le décalage entre deux enregistrements ne peut être "
                                                      "négatif : il doit être compris entre 0 et 9."));
}

bool SourceFixe::suivante()
{
    for (;;) {
        // With a length of 10 and an offset of 2 the records start at 0, 12 and 24.
        debut_ = debut_ < 0 ? 0 : debut_ + pas_;
        // A tail shorter than a full record ends the reading: in the same example, 30 characters
        // give two records.
        if (debut_ + longueur_ > texte_.size())
            return false;
        enregistrement_ = texte_.mid(debut_, longueur_);
        if (!enregistrement_.trimmed().isEmpty())
            return true;
    }
}

QVariant SourceFixe::valeur(const QString& position, int longueur) const
{
    const int from = position.toInt();
    if (from < 1)
        return QString();
    // Positions count from 1: position 4 with length 3 takes the fourth to sixth characters. A
    // length of 0 or less takes the rest of the record.
    return enregistrement_.mid(from - 1, longueur > 0 ? longueur : -1);
}

SourceSeparee::SourceSeparee(const QString& chemin, const QString& separateur, bool oem)
    : separateur_(separateurReel(separateur))
{
    const QString text = decode(readAll(chemin), oem);
    // Blank lines stay in the list so that courante_ + 1 remains the line number in the file;
    // suivante skips them.
    lignes_ = text.split(QLatin1Char('\n'));
    for (QString& l : lignes_)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
}

bool SourceSeparee::suivante()
{
    while (++courante_ < lignes_.size())
        if (!lignes_[courante_].trimmed().isEmpty()) {
            // A new object for each row, as the cuts it remembers hold for one line only.
            ligne_ = LigneSeparee(lignes_[courante_], separateur_);
            return true;
        }
    return false;
}

QVariant SourceSeparee::valeur(const QString& position, int) const
{
    if (courante_ < 0 || courante_ >= lignes_.size())
        return QString();
    return ligne_.champ(position.toInt());
}

bool SourceSeparee::champManquant(const QString& position) const
{
    // A position that is not a number converts to 0, which manque does not count as missing.
    return courante_ >= 0 && courante_ < lignes_.size() && ligne_.manque(position.toInt());
}

QString devineLongueurOuSeparateur(const QString& chemin, TypeFichier& type)
{
    refuseEngineFile(chemin);
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        throw runtime::RuntimeError(53, QStringLiteral("!#Impossible d'ouvrir le fichier !"));
    // Each call consumes one line, so the order of the two calls below matters. Decoding comes
    // before the comparison, which makes the sizes characters and not bytes.
    auto line = [&f] {
        QByteArray l = f.readLine();
        while (l.endsWith('\n') || l.endsWith('\r'))
            l.chop(1);
        return decode(l, false);
    };
    const QString first = line();
    const QString second = line();
    const QString sep = ChercheSeparateur(second);
    if (!sep.isEmpty()) {
        type = TypeFichier::Separe;
        return sep;
    }
    // Two lines of 80 characters give "80", which ouvreSource turns back into a number; type is
    // left as it came.
    if (!first.isEmpty() && first.size() == second.size())
        return QString::number(first.size());
    return QString();
}
