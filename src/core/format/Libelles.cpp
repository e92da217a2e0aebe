/*
 * Tidies labels and splits file paths for display. SupprimeOccurrences and NettoieLibelle change
 * the caller's text and also return it, while the other functions leave their input alone.
 */
#include "core/format/Libelles.h"

QString SupprimeRetourLigne(const QString& texte)
{
    // Most texts hold no line break: they are handed back shared, not copied.
    if (!texte.contains(QLatin1Char('\n')) && !texte.contains(QLatin1Char('\r')))
        return texte;
    QString out;
    out.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char(' ');
            // The LF of a CR LF pair is skipped, so the pair gives one blank and not two.
            if (i + 1 < texte.size() && texte.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

QString SupprimeOccurrences(QString& texte, const QString& cherche)
{
    if (cherche.isEmpty())
        return texte;
    for (qsizetype at = texte.indexOf(cherche); at >= 0; at = texte.indexOf(cherche))
        texte.remove(at, cherche.size());
    return texte;
}

QString NettoieLibelle(QString& texte, int longueur)
{
    // The cut comes before the trim, so leading blanks use up length: "  ab" cut to 3 ends as "A".
    QString t = texte.left(qMax(0, longueur)).trimmed();
    if (!t.isEmpty())
        t[0] = t.at(0).toUpper();
    // One pass only halves a run, four blanks becoming two, hence the loop.
    while (t.contains(QStringLiteral("  ")))
        t.replace(QStringLiteral("  "), QStringLiteral(" "));
    texte = t;
    return t;
}

void DecoupeCheminFichier(const QString& chemin, QString& dossier, QString& nom, QString& extension)
{
    // Without a separator this is -1, so the folder is empty and the name starts at 0.
    const qsizetype slash = qMax(chemin.lastIndexOf(QLatin1Char('\\')), chemin.lastIndexOf(QLatin1Char('/')));
    dossier = chemin.left(slash + 1);
    const QString fichier = chemin.mid(slash + 1);
    // Searched in the name alone, so the dot of "C:\a.b\c" gives no extension.
    const qsizetype dot = fichier.lastIndexOf(QLatin1Char('.'));
    nom = dot < 0 ? fichier : fichier.left(dot);
    extension = dot < 0 ? QString() : fichier.mid(dot + 1);
}

QString LibelleMarques(const QStringList& codes)
{
    QString libelle = codes.mid(0, 3).join(QStringLiteral(", "));
    if (codes.size() > 3)
        libelle += QStringLiteral(" ...");
    return libelle;
}
