/*
 * Writes, reads and trims the text list that goes with a transfer database. ligneListe and
 * litLigneListe turn one entry into a line and back, and the file functions build on them:
 * addToList appends, litListe decodes the whole file, and removeFromList reads it and writes the
 * kept entries to a second file that takes its place. Both directions share the date formats and
 * the Windows-1252 encoding, so a change on one side must be made on the other.
 */
#include "estimate_tools/transfer/ListeDev.h"

#include "platform/files/Paths.h"
#include "platform/files/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace transfer {

namespace {

const QString kFormatDate = QStringLiteral("dd/MM/yyyy");
const QString kFormatMoment = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// Doubles the inner quotes and encloses the whole: a"b becomes "a""b". champs() undoes this.
QString quote(const QString& texte)
{
    QString t = texte;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Fields of a line: quoted ones may hold commas and doubled quotes.
QStringList champs(const QString& texte)
{
    // Walks the characters with a flag telling whether a quoted part is open. The text
    // 1,"a,b","x""y" gives three fields: 1, then a,b and then x"y.
    QStringList out;
    QString courant;
    bool entreGuillemets = false;
    for (int i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        if (entreGuillemets) {
            // Must be tested before the closing quote: a doubled quote stands for one character,
            // and the extra step of i skips its second half.
            if (c == QLatin1Char('"') && i + 1 < texte.size() && texte.at(i + 1) == QLatin1Char('"')) {
                courant += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                entreGuillemets = false;
            } else {
                courant += c;
            }
        } else if (c == QLatin1Char('"')) {
            entreGuillemets = true;
        } else if (c == QLatin1Char(',')) {
            out << courant;
            courant.clear();
        } else {
            courant += c;
        }
    }
    // The last field has no comma after it, so it is added here; an empty text thus gives one
    // empty field.
    out << courant;
    return out;
}

// A file that cannot be opened reads as empty, so a list that does not exist yet counts as one
// without entries.
QByteArray lit(const QString& fichier)
{
    QFile f(files::nativePath(fichier));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString ligneListe(const LigneListe& l)
{
    // Line breaks of a subject would split the line.
    QString sujet = l.sujet;
    // The pair is replaced first so that it gives one space; the other order would leave its
    // carriage return in the line.
    sujet.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringList{QString::number(l.numero), quote(l.export_.toString(kFormatMoment)), quote(l.code),
                       quote(l.date.toString(kFormatDate)), quote(l.nom), quote(sujet)}
        .join(QLatin1Char(','));
}

LigneListe litLigneListe(const QString& texte)
{
    const QStringList c = champs(texte);
    LigneListe l;
    if (c.size() < 6)
        return l;
    l.numero = c.at(0).trimmed().toInt();
    l.export_ = QDateTime::fromString(c.at(1), kFormatMoment);
    l.code = c.at(2);
    l.date = QDate::fromString(c.at(3), kFormatDate);
    l.nom = c.at(4);
    // A subject written without quotes may have been split at its commas; joining everything from
    // the sixth field on restores it.
    l.sujet = c.mid(5).join(QLatin1Char(','));
    return l;
}

bool addToList(const QString& fichier, const LigneListe& ligne)
{
    QFile f(files::nativePath(fichier));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray octets = files::toWindows1252(ligneListe(ligne) + QStringLiteral("\r\n"));
    return f.write(octets) == octets.size();
}

QList<LigneListe> litListe(const QString& fichier)
{
    QList<LigneListe> out;
    const QStringList lignes = files::fromWindows1252(lit(fichier)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString l : lignes) {
        l.remove(QLatin1Char('\r'));
        const LigneListe ligne = litLigneListe(l);
        // Lines that did not parse come back with an empty code and are dropped here.
        if (!ligne.code.isEmpty())
            out << ligne;
    }
    return out;
}

bool removeFromList(const QString& fichier, const QString& code)
{
    const QString temporaire = QFileInfo(fichier).absolutePath() + QStringLiteral("/ListeDev.TMP");
    // addToList appends, so a temporary file left from before would add its old lines to the new
    // list.
    QFile::remove(temporaire);
    for (const LigneListe& l : litListe(fichier))
        if (l.code != code && !addToList(temporaire, l)) {
            QFile::remove(temporaire);
            return false;
        }
    // When no entry is kept, the loop has created no file; an empty one is made so that the rename
    // has something to move.
    if (!QFileInfo::exists(temporaire)) {
        QFile vide(temporaire);
        if (!vide.open(QIODevice::WriteOnly))
            return false;
    }
    // QFile::rename does not overwrite an existing file, so the old list has to go first.
    QFile::remove(fichier);
    return QFile::rename(temporaire, fichier);
}

} // namespace transfer
