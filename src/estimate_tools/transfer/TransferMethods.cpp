/*
 * Stores named sets of transfer options as single texts in the application settings. texteMethode
 * and litTexteMethode convert between a Methode and its text, litMethodes reads the numbered keys
 * one after the other, and searching and saving both go through that list. The numbers must stay
 * without gaps, since reading stops at the first key that gives no name.
 */
#include "estimate_tools/transfer/TransferMethods.h"

#include "core/settings/Parametres.h"

#include <QStringList>

namespace transfer {

namespace {

const QString kSection = QStringLiteral("Transfert des devis");
const QString kDefaut = QStringLiteral("Méthode défaut");
// The space is part of the separator, so a name may hold a plain comma but not a space followed by
// one.
const QString kSeparateur = QStringLiteral(" ,");

QString cle(int n)
{
    return QStringLiteral("Méthode %1").arg(n);
}

QString coche(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Looks at the first letter, whatever its case: with 'M' allowed and 'A' as default, " manual"
// gives M, while an empty or unknown text gives A. `permis` must be a capital, as the text is
// upper-cased.
QChar choix(const QString& texte, QChar permis, QChar defaut)
{
    const QString t = texte.trimmed().toUpper();
    return t.startsWith(permis) ? permis : defaut;
}

} // namespace

// The order of the values is the format: litTexteMethode reads them back by position, and the
// folder has to stay last.
QString texteMethode(const Methode& m)
{
    return QStringList{m.nom,
                       coche(m.suppression),
                       coche(m.client),
                       coche(m.elements),
                       QString(m.renumerotation),
                       QString(m.mode),
                       m.dossier}
        .join(kSeparateur);
}

std::optional<Methode> litTexteMethode(const QString& texte)
{
    // A text cut short is accepted: value() gives an empty string for a missing position, which
    // choix turns into its default.
    const QStringList v = texte.split(kSeparateur);
    if (v.isEmpty() || v.at(0).trimmed().isEmpty())
        return std::nullopt;
    Methode m;
    m.nom = v.at(0).trimmed();
    m.suppression = settingIsTrue(v.value(1));
    m.client = settingIsTrue(v.value(2));
    m.elements = settingIsTrue(v.value(3));
    m.renumerotation = choix(v.value(4), QLatin1Char('T'), QLatin1Char('S'));
    m.mode = choix(v.value(5), QLatin1Char('M'), QLatin1Char('A'));
    // A folder may itself hold the separator.
    m.dossier = v.mid(6).join(kSeparateur).trimmed();
    return m;
}

QList<Methode> litMethodes()
{
    QList<Methode> out;
    for (int n = 1;; ++n) {
        const auto m = litTexteMethode(LitParametre(kSection, cle(n)));
        if (!m)
            return out;
        out << *m;
    }
}

std::optional<Methode> chercheMethode(const QString& nom)
{
    for (const Methode& m : litMethodes())
        if (m.nom.compare(nom.trimmed(), Qt::CaseInsensitive) == 0)
            return m;
    return std::nullopt;
}

void enregistreMethode(const Methode& m)
{
    const QList<Methode> toutes = litMethodes();
    int n = 0;
    // Ends on the index of the method with that name, or on the size of the list when there is
    // none. Keys count from 1, so with three methods a match at index 1 rewrites number 2, and a
    // new name becomes number 4.
    while (n < toutes.size() && toutes.at(n).nom.compare(m.nom.trimmed(), Qt::CaseInsensitive) != 0)
        ++n;
    EcritParametre(kSection, cle(n + 1), texteMethode(m));
}

QString methodeDefaut()
{
    return LitParametre(kSection, kDefaut).trimmed();
}

// The name is stored without checking that a method bears it; chercheMethode gives nothing if none
// does.
void choisitMethodeDefaut(const QString& nom)
{
    EcritParametre(kSection, kDefaut, nom.trimmed());
}

} // namespace transfer
