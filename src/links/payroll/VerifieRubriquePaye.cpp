/*
 * Checks a typed payroll code and returns its label, an empty result meaning refusal. Without
 * extensions the code is looked up as it stands. With them, payroll variables are tried first,
 * then the text is split at its first dot, the rubric is looked up, and the extension is checked
 * against the rubric's type. Messages appear only on request, so the same check can run silently.
 */
#include "links/payroll/VerifieRubriquePaye.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "links/payroll/VariablesPaye.h"

#include <QStringList>

namespace {

// A type other than VI or CO, an empty one included, falls to the three common extensions.
QStringList allowedExtensions(const QString& type)
{
    if (type == QLatin1String("VI"))
        return {"BASE", "TAUX", "RESULTAT", "TAUXSAL", "TAUXPAT", "RESULSAL", "RESULPAT"};
    if (type == QLatin1String("CO"))
        return {"BASE", "TAUXSAL", "TAUXPAT", "RESULSAL", "RESULPAT"};
    return {"BASE", "TAUX", "RESULTAT"};
}

void showUnknownRubric()
{
    AfficheMessage(QStringLiteral("!#Cette rubrique n'a pas été définie@dans le logiciel de paye !"
                                  "@@Appuyez sur la touche F4,@ou cliquez sur l'icône de recherche"
                                  "@pour consulter la liste des rubriques."),
                   QStringLiteral("Rubrique inconnue"));
}

void showExtensionRefused()
{
    const QString cr = QStringLiteral("\r");
    AfficheMessage(QStringLiteral("!#Une rubrique ne peut avoir que les extensions :") + cr
                       + QStringLiteral("     Pour les rubriques de type cotisation :") + cr + cr
                       + QStringLiteral("        .BASE, .TAUXSAL, .TAUXPAT, .RESULSAL, .RESULPAT ") + cr
                       + QStringLiteral("     Pour les rubriques de type valeur intermédiaire :") + cr + cr
                       + QStringLiteral("        .BASE, .TAUX, .RESULTAT, .TAUXSAL, .TAUXPAT , ") + cr
                       + QStringLiteral("        .RESULSAL, .RESULPAT") + cr + cr
                       + QStringLiteral("     Pour les autres types de rubriques  :") + cr
                       + QStringLiteral("        .BASE, .TAUX, .RESULTAT."),
                   QStringLiteral("Erreur"));
}

// `code` is the caller's own string, so clearing it empties what the caller holds; without
// extensions the refused text is left in place.
QString unknownRubric(QString& code, bool withExtensions, bool showMessages)
{
    if (withExtensions)
        code.clear();
    if (showMessages)
        showUnknownRubric();
    return {};
}

} // namespace

QString VerifieRubriquePaye(dao::Recordset* catalogue, QString& code, bool withExtensions, bool showMessages)
{
    if (code.isEmpty() || !catalogue)
        return {};
    if (!withExtensions) {
        if (!ChercheCle(catalogue, QStringLiteral("="), {code}))
            return unknownRubric(code, false, showMessages);
        return LitValeurChamp(catalogue, QStringLiteral("Libelle")).toString();
    }
    // A variable is accepted before any splitting, so its code is returned untouched, with no
    // ".BASE" added.
    const QString variable = LibelleVariablePaye(code);
    if (!variable.isEmpty())
        return variable;
    if (code.startsWith(QLatin1Char('.')))
        return unknownRubric(code, true, showMessages);
    const qsizetype dot = code.indexOf(QLatin1Char('.'));
    const QString rubric = (dot < 0 ? code : code.left(dot)).trimmed();
    QString extension = dot < 0 ? QString() : code.mid(dot + 1).trimmed();
    // The lookup also places the catalogue on the rubric's row, from which `Type` and `Nom` are
    // read below.
    if (!ChercheCle(catalogue, QStringLiteral("="), {rubric}))
        return unknownRubric(code, true, showMessages);
    if (extension.isEmpty())
        extension = QStringLiteral("BASE");
    // The rewritten code stays with the caller even when the extension is then refused: "ABC .
    // XYZ" comes back as "ABC.XYZ" with an empty label. The typed case is kept, since only the
    // comparison uses capitals.
    code = rubric + QLatin1Char('.') + extension;
    const QString type = LitValeurChamp(catalogue, QStringLiteral("Type")).toString().trimmed().toUpper();
    if (!allowedExtensions(type).contains(extension.toUpper())) {
        if (showMessages)
            showExtensionRefused();
        return {};
    }
    return LitValeurChamp(catalogue, QStringLiteral("Nom")).toString();
}
