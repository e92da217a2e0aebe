/*
 * Checks a definition from the general to the particular and stops at the first failure: the
 * header fields, then each catalogue line in order, then that at least one line is filled. The
 * tests on a line depend on the source type, since a position is a number in a fixed-width file
 * but a field name in a dBASE or Access table.
 */
#include "exchange/import/ControleDefinition.h"

namespace {

const QString kRequired = QStringLiteral("!#Ce champ doit obligatoirement être renseigné !");

bool tableKind(TypeFichier t)
{
    return t == TypeFichier::DBase || t == TypeFichier::Access;
}

QString lineFault(const DefinitionImport& def, const LigneImport& l, const QStringList& champs)
{
    const QString name = l.designation;
    const bool positioned = !l.position.trimmed().isEmpty();
    // A width or selection bounds have nothing to act on without a position or a formula.
    if (l.remplie() && !positioned && l.formule.isEmpty())
        return (tableKind(def.type) ? QStringLiteral("!#Pour saisir des informations, le champ doit être renseigné !")
                                    : QStringLiteral("!#Pour saisir des informations, la position doit être renseignée !"))
               + QStringLiteral("@(Rubrique ") + name + QLatin1Char(')');
    if (def.type == TypeFichier::Fixe && positioned) {
        // With a record length of 80, position 81 is refused and 80 accepted; a length that is not
        // a number reads as 0, so positions from 1 up are refused.
        const int record = def.longEnrg.toInt();
        if (l.position.toInt() > record)
            return QStringLiteral("!#La position de la rubrique ") + name
                   + QStringLiteral(" est supérieure @à la longueur de l'enregistrement !");
        if (l.longueur > record)
            return QStringLiteral("!#La longueur de la rubrique ") + name
                   + QStringLiteral(" est supérieure @à la longueur de l'enregistrement !");
    }
    if (tableKind(def.type) && positioned && !champs.contains(l.position.trimmed(), Qt::CaseInsensitive))
        return QStringLiteral("!#Champ inconnu (Rubrique ") + name + QStringLiteral(") !");
    // A constant or formula is enough to satisfy a mandatory line; a source position is not
    // required.
    if (l.obligatoire && !l.remplie())
        return QStringLiteral("!#La rubrique ") + name + QStringLiteral(" est obligatoire !");
    return QString();
}

} // namespace

QString ControleDefinition(const DefinitionImport& def, const CatalogueImport& catalogue, const QStringList& champs)
{
    // Blanks alone count as empty.
    if (def.libelle.trimmed().isEmpty() || def.chemin.trimmed().isEmpty())
        return kRequired;
    if ((def.type == TypeFichier::Fixe || def.type == TypeFichier::Separe) && def.longEnrg.trimmed().isEmpty())
        return QStringLiteral("!#La saisie de ce champ est obligatoire.");
    bool any = false;
    for (const LigneImport& l : catalogue.lignes) {
        const QString fault = lineFault(def, l, champs);
        if (!fault.isEmpty())
            return fault;
        any = any || l.remplie();
    }
    return any ? QString() : QStringLiteral("!#Aucune ligne d'import n'a été définie !");
}
