#include "shell/start/CommandLine.h"

#include "core/errors/ErrorHooks.h"

namespace {

struct Flags {
    bool developer = false;
    bool accounting = false;
};

Flags& flags()
{
    static Flags f;
    return f;
}

} // namespace

namespace shell {

QString ligneCommande()
{
    QString line = errors::commandLine().join(QLatin1Char(' '));
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

bool ligneContient(const QString& ligne, const QString& texte)
{
    return ligne.contains(texte, Qt::CaseInsensitive);
}

QString valeurSwitch(const QString& ligne, const QString& nom)
{
    const qsizetype at = ligne.indexOf(nom, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    QString value = ligne.mid(at + nom.size());
    const qsizetype next = value.indexOf(QLatin1String(" /"));
    if (next >= 0)
        value = value.left(next);
    return value.trimmed();
}

QString valeurFinDeLigne(const QString& ligne, const QString& nom)
{
    const qsizetype at = ligne.indexOf(nom, 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : ligne.mid(at + nom.size());
}

} // namespace shell

bool DrapeauDeveloppeur() { return flags().developer; }
void DefinitDrapeauDeveloppeur(bool actif) { flags().developer = actif; }
bool DrapeauLienCompta() { return flags().accounting; }
void DefinitDrapeauLienCompta(bool actif) { flags().accounting = actif; }
