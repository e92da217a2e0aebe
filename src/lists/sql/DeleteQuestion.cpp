/*
 * Builds the French title and question shown before an action on list lines, or the refusal when
 * there is nothing to act on. The wording agrees in number and gender with the noun, through the
 * plural and article helpers. The choice of subject goes from the selection to the whole list,
 * then to the current line.
 */
#include "lists/sql/DeleteQuestion.h"

#include <QStringList>

namespace lists {

namespace {

QString pluralWord(const QString& w)
{
    // The order of the tests decides: the particular endings come before the general "s". "animal"
    // loses two letters and takes "aux", while "bureau" only gains an "x".
    if (w.endsWith(QLatin1Char('x')) || w.endsWith(QLatin1Char('X')))
        return w;
    if (w.endsWith(QLatin1String("au"), Qt::CaseInsensitive))
        return w + QLatin1Char('x');
    if (w.endsWith(QLatin1String("al"), Qt::CaseInsensitive))
        return w.left(w.size() - 2) + QStringLiteral("aux");
    if (w.endsWith(QLatin1Char('s')) || w.endsWith(QLatin1Char('S')))
        return w;
    return w + QLatin1Char('s');
}

QString article(const QString& noun, bool feminine)
{
    const QChar first = noun.isEmpty() ? QChar() : noun[0].toUpper();
    // Code 192 is "À", so the "É" of "écriture" (201) also takes the elided form. An empty noun
    // gives a null character and falls through to the gendered article.
    if (QStringLiteral("AEIOUY").contains(first) || first.unicode() >= 192)
        return QStringLiteral("de l'");
    return feminine ? QStringLiteral("de la ") : QStringLiteral("du ");
}

} // namespace

QString pluralName(const QString& nom)
{
    QStringList words = nom.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& w : words)
        w = pluralWord(w);
    return words.join(QLatin1Char(' '));
}

DeleteQuestion makeDeleteQuestion(const QString& action, const QString& nom, bool feminin, int selectionnes,
                                   bool listeNonVide, bool toutesLignes, const QString& ajout)
{
    DeleteQuestion q;
    const QString lower = action.toLower();
    q.titre = lower.isEmpty() ? lower : lower.left(1).toUpper() + lower.mid(1);
    const QString noun = nom.toLower();
    const QString e = feminin ? QStringLiteral("e") : QString();
    // Only a zero selection on an empty list is refused; a selection count above zero goes on
    // whatever `listeNonVide` says.
    if (selectionnes == 0 && !listeNonVide) {
        q.possible = false;
        // A sentence: the action with its capital, as its title.
        q.texte = QStringLiteral("!#") + q.titre + QStringLiteral(" impossible : la liste est vide...");
        return q;
    }
    QString subject;
    // With 3 and the feminine "facture": "des 3 factures sélectionnées". `toutesLignes` counts
    // only when nothing is selected.
    if (selectionnes > 1)
        subject = QStringLiteral("des ") + QString::number(selectionnes) + QLatin1Char(' ') + pluralName(noun)
            + QStringLiteral(" sélectionné") + e + QLatin1Char('s');
    else if (selectionnes == 1)
        subject = article(noun, feminin) + noun + QStringLiteral(" sélectionné") + e;
    else if (toutesLignes)
        subject = QStringLiteral("de") + (feminin ? QStringLiteral(" toutes ") : QStringLiteral(" tous ")) + QStringLiteral("les ")
            + pluralName(noun) + QStringLiteral(" de la liste");
    else
        subject = article(noun, feminin) + noun + QStringLiteral(" courant") + e;
    q.texte = QStringLiteral("?#Confirmez-vous la ") + lower + QLatin1Char('@') + subject + QStringLiteral(" ?");
    if (!ajout.isEmpty())
        q.texte += QStringLiteral("\r\r") + ajout;
    return q;
}

} // namespace lists
