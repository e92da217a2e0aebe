/*
 * Builds and searches flat texts made of "key=value|" entries. Writers and readers take their keys
 * from the same two functions, cleChamp and tagKey, so a change of key format reaches both but
 * leaves texts already saved unreadable. Values are written unescaped and must not contain "|",
 * which ends an entry.
 */
#include "printing/criteria/SavedTexts.h"

namespace printing::criteria {

namespace {

// The text after the entry `key` (at the start or after a "|") up to the
// next "|".
std::optional<QString> entry(const QString& texte, const QString& key, Qt::CaseSensitivity cs)
{
    for (qsizetype at = texte.indexOf(key, 0, cs); at >= 0; at = texte.indexOf(key, at + 1, cs)) {
        // Looking for "Nom 0=" in "PreNom 0=x|Nom 0=y|", the hit at position 3 follows an "e" and
        // is passed over; the next follows a "|" and gives "y".
        if (at > 0 && texte[at - 1] != QLatin1Char('|'))
            continue;
        const qsizetype start = at + key.size();
        const qsizetype end = texte.indexOf(QLatin1Char('|'), start);
        return texte.mid(start, end < 0 ? -1 : end - start);
    }
    return std::nullopt;
}

QString tagKey(int n) { return QStringLiteral("Tag ") + QString::number(n) + QLatin1Char('='); }

} // namespace

QString cleChamp(const QString& nom, int index)
{
    return nom + QLatin1Char(' ') + (index >= 0 ? QString::number(index) : QString()) + QLatin1Char('=');
}

QString texteChamps(const QList<ChampSauve>& champs)
{
    QString texte;
    for (const ChampSauve& c : champs)
        texte += cleChamp(c.nom, c.index) + c.valeur + QLatin1Char('|');
    return texte;
}

std::optional<QString> valeurChamp(const QString& texte, const QString& nom, int index)
{
    return entry(texte, cleChamp(nom, index), Qt::CaseSensitive);
}

QString normaliseChampsSauves(const QString& champsSauves)
{
    if (champsSauves.isEmpty())
        return champsSauves;
    QString liste = champsSauves;
    if (!liste.startsWith(QLatin1Char('/')))
        liste.prepend(QLatin1Char('/'));
    if (!liste.endsWith(QLatin1Char('/')))
        liste.append(QLatin1Char('/'));
    return liste;
}

bool champSauve(const QString& champsSauves, int tabIndex)
{
    QString liste = normaliseChampsSauves(champsSauves);
    if (liste.isEmpty())
        return true;
    // Done after the empty test, so a list of blanks only becomes "//" and saves no control,
    // unlike an empty list.
    liste.remove(QLatin1Char(' '));
    // The slashes on both sides keep 2 from matching inside "/12/".
    return liste.contains(QLatin1Char('/') + QString::number(tabIndex) + QLatin1Char('/'));
}

QString texteTags(const QStringList& tags)
{
    QString texte;
    // Writes all the lines whatever the list's length: a missing tag gives an empty value, and
    // tags beyond the last line are dropped.
    for (int n = 0; n < kLignesTags; ++n)
        texte += tagKey(n) + tags.value(n) + QLatin1Char('|');
    return texte;
}

std::optional<QString> tagLigne(const QString& texte, int n)
{
    return entry(texte, tagKey(n), Qt::CaseInsensitive);
}

} // namespace printing::criteria
