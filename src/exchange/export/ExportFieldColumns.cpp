/*
 * Supplies default lengths and formats for export columns and turns a selection into text and
 * back. Caption, length and format make the round trip; name and type are not in the text and have
 * to be found again from the caption.
 */
#include "exchange/export/ExportFieldColumns.h"

#include <QRegularExpression>

namespace {

const QString kJointure = QStringLiteral("}{");

} // namespace

int longueurParDefaut(int type, int taille)
{
    switch (type) {
    case 1:
        return 2;
    case 2:
    case 3:
        return 6;
    case 4:
        return 8;
    case 5:
    case 6:
    case 7:
        return 15;
    case 8:
        return 6;
    case 12:
        return 255;
    default:
        // Other types keep the field's own size: a text of 50 gets 50.
        return taille;
    }
}

QString formatParDefaut(int type)
{
    return type == 8 ? QStringLiteral("JJMMAA") : QString();
}

QString texteSelection(const ExportFieldColumn& c)
{
    QString ligne = c.libelle + QStringLiteral("\t(") + QString::number(c.longueur) + QStringLiteral(")\t");
    // With no format the line still ends with its second tab, as in "Ville\t(30)\t".
    if (!c.format.isEmpty())
        ligne += QLatin1Char('[') + c.format + QLatin1Char(']');
    return ligne;
}

ExportFieldColumn readSelection(const QString& ligne)
{
    ExportFieldColumn c;
    const QStringList parties = ligne.split(QLatin1Char('\t'));
    c.libelle = parties.value(0);
    static const QRegularExpression longueur(QStringLiteral("^\\((\\d*)\\)$"));
    // A part that is not digits in parentheses leaves the length at 0, as does "()".
    if (const auto m = longueur.match(parties.value(1).trimmed()); m.hasMatch())
        c.longueur = m.captured(1).toInt();
    // Everything after the second tab is joined again, so a tab inside the format survives.
    QString format = parties.mid(2).join(QLatin1Char('\t'));
    if (format.startsWith(QLatin1Char('[')) && format.endsWith(QLatin1Char(']')))
        format = format.mid(1, format.size() - 2);
    c.format = format;
    return c;
}

QString listeChamps(const QList<ExportFieldColumn>& colonnes)
{
    QStringList lignes;
    for (const ExportFieldColumn& c : colonnes)
        lignes << texteSelection(c);
    return lignes.join(kJointure);
}

QList<ExportFieldColumn> lisListeChamps(const QString& texte)
{
    QList<ExportFieldColumn> colonnes;
    // Splitting an empty text would give one blank line, hence one blank column.
    if (texte.isEmpty())
        return colonnes;
    for (const QString& ligne : texte.split(kJointure))
        colonnes << readSelection(ligne);
    return colonnes;
}
