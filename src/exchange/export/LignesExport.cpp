/*
 * Turns the values of one record into an encoded line for the three text layouts, and builds the
 * SELECT that supplies those records. ligneExport formats each value, through fiscalValue or
 * formattedValue, fits it to its column and joins the parts as the layout asks. Widths are counted
 * in characters before the conversion to Windows-1252, which comes last. The heading and the lines
 * of a delimited export share one separator rule, so their columns match.
 */
#include "exchange/export/LignesExport.h"

#include "exchange/expressions/Expression.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

#include <QDate>
#include <QDateTime>

namespace {

bool estNombre(int type)
{
    // Type 1, the yes/no field, counts as a number here; fiscalValue gives it its own conversion.
    return type >= 1 && type <= 7;
}

QString ajuste(const QString& texte, int longueur)
{
    // The last argument makes it cut as well as pad: with length 4, "ab" becomes "ab  " and
    // "abcdef" becomes "abcd".
    return texte.leftJustified(longueur, QLatin1Char(' '), true);
}

QString sansCapitalesAccentuees(QString texte)
{
    static const QString accents = QStringLiteral("ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝ");
    static const QString simples = QStringLiteral("AAAAAACEEEEIIIINOOOOOUUUUY");
    // The two strings run in parallel: the letter at an index of the first is replaced by the one
    // at the same index of the second, so they must keep equal lengths. Lower-case accents are
    // left alone.
    for (QChar& ch : texte)
        if (const qsizetype i = accents.indexOf(ch); i >= 0)
            ch = simples.at(i);
    return texte;
}

QString separateurReel(const OptionsTexte& o)
{
    const QString s = o.separateur.trimmed();
    // The result has at least one character, which the callers count on when they take s.at(0).
    return s.isEmpty() ? QStringLiteral("','") : s;
}

QDate dateDe(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // A date held as text is read from its first ten characters, "2024-03-15 10:20" giving 15
    // March 2024. Other forms give an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

QString formattedValue(const QVariant& valeur, const ExportFieldColumn& c)
{
    if (valeur.isNull())
        return QString();
    // A text is written as read, even when it looks like a number or a date.
    if (!estNombre(c.type) && c.type != 8)
        return c.format + valeur.toString();
    if (c.format.isEmpty())
        return runtime::Format(valeur);
    if (estNombre(c.type)) {
        // A format that starts with an operator is a calculation: the value 12,5 with "*2" becomes
        // the expression "12.5*2". at(0) is sound because an empty format has already returned.
        if (QStringLiteral("+-*/").contains(c.format.at(0))) {
            QString nombre = valeur.toString();
            if (const qsizetype virgule = nombre.indexOf(QLatin1Char(',')); virgule >= 0)
                nombre[virgule] = QLatin1Char('.');
            return runtime::Format(EvalueExpression(nombre + c.format));
        }
        return runtime::Format(valeur, c.format);
    }
    QString motif = c.format;
    // The French pattern letters become those of Format, "JJMMAA" turning into "ddmmyy".
    motif.replace(QLatin1Char('J'), QLatin1Char('d'))
        .replace(QLatin1Char('M'), QLatin1Char('m'))
        .replace(QLatin1Char('A'), QLatin1Char('y'));
    return runtime::Format(valeur, motif);
}

QString fiscalValue(const QVariant& valeur, const ExportFieldColumn& c, qint64 rang)
{
    if (estNombre(c.type)) {
        // A true yes/no value is written as -1, the way the database engine represents it.
        const double d = c.type == 1 ? (valeur.toBool() ? -1.0 : 0.0) : valeur.toDouble();
        const QString chiffres = QString::number(std::abs(d), 'f', 2);
        // The sign leads the zeros: "-0012.50", never "00-12.50".
        const int place = c.longueur - (d < 0 ? 1 : 0);
        // With length 7, -12.5 gives "12.50" and six places, hence "-012.50". With length 5 only
        // four places remain and the row is refused rather than cut, which would change the
        // amount.
        if (chiffres.size() > place)
            throw runtime::RuntimeError(
                6, QStringLiteral("!#La valeur de la colonne ") + c.libelle + QStringLiteral(" de l'enregistrement ")
                       + QString::number(rang) + QStringLiteral("@dépasse sa longueur de ")
                       + QString::number(c.longueur) + QStringLiteral(" caractères."));
        return (d < 0 ? QStringLiteral("-") : QString()) + chiffres.rightJustified(place, QLatin1Char('0'));
    }
    if (c.type == 8) {
        const QDate date = dateDe(valeur);
        // A missing or unreadable date becomes blanks over the full length, so the fields after it
        // keep their position.
        return ajuste(date.isValid() ? date.toString(QStringLiteral("yyMMdd")) : QString(), c.longueur);
    }
    QString texte = valeur.toString();
    // Takes off leading white space only; trailing blanks are dealt with by the padding or the
    // cut.
    while (!texte.isEmpty() && texte.front().isSpace())
        texte.remove(0, 1);
    return ajuste(sansCapitalesAccentuees(texte), c.longueur);
}

QByteArray ligneExport(const OptionsTexte& o, const QVector<QVariant>& valeurs, const QList<ExportFieldColumn>& colonnes,
                       qint64 rang)
{
    QStringList parts;
    for (int i = 0; i < colonnes.size(); ++i) {
        const QVariant v = valeurs.value(i);
        const ExportFieldColumn& c = colonnes[i];
        switch (o.disposition) {
        case DispositionExport::Fiscale:
            // Each fiscal field, the last one included, is closed by the character of code 14,
            // which comes on top of the column's length.
            parts << fiscalValue(v, c, rang) + QChar(14);
            break;
        case DispositionExport::Pure:
            parts << ajuste(formattedValue(v, c), c.longueur);
            break;
        case DispositionExport::Delimitee: {
            const QString texte = formattedValue(v, c);
            // Trimmed, padding to the length would only be taken off again.
            parts << (o.suppression ? texte.left(c.longueur).trimmed() : ajuste(texte, c.longueur));
            break;
        }
        }
    }
    QString ligne;
    if (o.disposition == DispositionExport::Fiscale) {
        ligne = parts.join(QString()) + QLatin1Char('\n');
    } else if (o.disposition == DispositionExport::Pure) {
        ligne = parts.join(QString()) + QStringLiteral("\r\n");
    } else {
        const QString s = separateurReel(o);
        // The line ends with the first character of the separator: ";" gives "a;b;", and "','"
        // gives "a','b'".
        ligne = parts.join(s) + s.at(0) + QStringLiteral("\r\n");
    }
    return files::toWindows1252(ligne);
}

QByteArray delimitedHeading(const OptionsTexte& o, const QList<ExportFieldColumn>& colonnes)
{
    QStringList noms;
    for (const ExportFieldColumn& c : colonnes)
        noms << c.nom.trimmed();
    // Same separator and same ending as the data lines, but the names are neither cut nor padded
    // to the column lengths.
    const QString s = separateurReel(o);
    return files::toWindows1252(noms.join(s) + s.at(0) + QStringLiteral("\r\n"));
}

QString requeteExport(const QString& table, const QList<ExportFieldColumn>& colonnes, const QString& filtre,
                      const QString& tri, const QString& from)
{
    QStringList champs;
    for (const ExportFieldColumn& c : colonnes)
        champs << QLatin1Char('[') + table + QStringLiteral("].[") + c.nom + QLatin1Char(']');
    QString sql = QStringLiteral("SELECT ") + champs.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                  + (from.isEmpty() ? QStringLiteral(" [") + table + QStringLiteral("] ") : from);
    if (!filtre.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + filtre;
    if (!tri.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + tri;
    // The semicolon has to remain the very last character: FrmExport::exporte chops exactly one to
    // nest this query in its count.
    return sql + QStringLiteral(" ;");
}
