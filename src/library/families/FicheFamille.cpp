/*
 * Checks, saves and deletes family records, and builds the condition that selects a family with
 * its descendants. The functions taking a recordset go through seekCode(), which also leaves the
 * cursor on the row found; saving and the form's reading of a record depend on that position.
 * Deletion opens its own recordset, inside its own transaction.
 */
#include "library/families/FicheFamille.h"

#include "library/families/CodesFamille.h"
#include "library/families/GenreFamille.h"

#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"

namespace {

constexpr int kMaxTypedLength = 15;

bool seekCode(dao::Recordset* familles, const QString& code)
{
    // Set at each seek, since the caller may hand over the table on another index.
    familles->SetIndex(QStringLiteral("Code"));
    return ChercheCle(familles, QStringLiteral("="), {code});
}

} // namespace

QString TableFamille(const QString& typeFamille)
{
    return genreFamille(typeFamille).table;
}

CodeFamilleSaisi ControleCodeFamille(dao::Recordset* familles, const QString& saisi)
{
    const QString texte = saisi.trimmed();
    // Without its final dot a code may have 15 characters, as the dot added later makes 16. The
    // text is given back as typed.
    if (texte.size() > kMaxTypedLength && !texte.endsWith(QLatin1Char('.')))
        return {saisi, QStringLiteral("!#Le code famille ne doit pas dépasser 15 caractères."), true};
    CodeFamilleSaisi result{NettoieCode(texte), QString()};
    // Only the direct parent is required: "01.02.03." asks for "01.02.", and a first-level or
    // empty code asks for nothing.
    const QString parent = CodeFamilleParent(result.code);
    if (!parent.isEmpty() && !FamilleExiste(familles, parent))
        result.message = QStringLiteral("!#Pour créer cette famille, vous devez d'abord@définir la famille de "
                                        "niveau supérieur : '")
                         + parent + QStringLiteral("'.");
    return result;
}

bool FamilleExiste(dao::Recordset* familles, const QString& code)
{
    return !code.isEmpty() && seekCode(familles, code);
}

int EnregistreFamille(dao::Recordset* familles, const QString& code, const QString& libelle, const QString& note)
{
    if (seekCode(familles, code)) {
        // Edits the row seekCode() has just made current; no other move may come between the two.
        familles->Edit();
    } else {
        familles->AddNew();
        familles->Fields(QStringLiteral("Code")).SetValue(code);
    }
    familles->Fields(QStringLiteral("Niveau")).SetValue(NiveauCodeFamille(code));
    familles->Fields(QStringLiteral("Libelle")).SetValue(libelle);
    familles->Fields(QStringLiteral("note")).SetValue(note);
    if (EnregistreModif(familles) == 0)
        return 0;
    familles->CancelUpdate();
    return 1;
}

int SupprimeFamilleEtSousFamilles(dao::Database& base, const QString& table, const QString& code)
{
    const QString prefixe = code.trimmed();
    // An empty prefix would match every row and empty the table.
    if (prefixe.isEmpty())
        return 0;
    tables::LockedTransaction transaction(base);
    if (!transaction.started())
        return -1;
    auto familles = OuvreTable(&base, {table});
    familles->SetIndex(QStringLiteral("Code"));
    int supprimees = 0;
    // The code index keeps a family's descendants right after it: walk them
    // by prefix rather than through LIKE, so no character of the code acts
    // as a wildcard.
    for (bool found = ChercheCle(familles.get(), QStringLiteral(">="), {prefixe}); found && !familles->Eof();) {
        if (!familles->Fields(QStringLiteral("Code")).Value().toString().startsWith(prefixe, Qt::CaseInsensitive))
            break;
        // Returning here skips the commit, so the rows already deleted in this call are not
        // committed.
        if (SupprimeEnregistrement(familles.get()) != 0)
            return -1;
        ++supprimees;
        familles->MoveNext();
    }
    return transaction.commit() == 0 ? supprimees : -1;
}

QString ConditionFamille(const QString& code)
{
    QString motif;
    // Each character is handled once, so the added brackets are not bracketed in turn: a code
    // "0*1" gives `Famille Like "0[*]1*"`. Quotes are doubled because the pattern sits inside a
    // quoted string.
    for (const QChar c : code.trimmed()) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            motif += QLatin1Char('[') + c + QLatin1Char(']');
        else if (c == QLatin1Char('"'))
            motif += QStringLiteral("\"\"");
        else
            motif += c;
    }
    return QStringLiteral("Famille Like \"") + motif + QStringLiteral("*\"");
}
