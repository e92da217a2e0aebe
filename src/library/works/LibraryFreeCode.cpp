/*
 * Finds a code that neither articles nor works hold, by stepping from the proposal through
 * nextCodeAfter until both tables miss it.
 */
#include "library/works/LibraryFreeCode.h"

#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"

QString freeLibraryCode(dao::Database& base, const QString& propose, int largeur)
{
    // Articles and works share one set of codes.
    auto articles = openTableOnIndex(&base, QStringLiteral("ElementArt"), QStringLiteral("Code"));
    auto ouvrages = openTableOnIndex(&base, QStringLiteral("ElementOuv"), QStringLiteral("Code"));
    QString code = propose.trimmed();
    // Each candidate is checked against both tables again, since a code free among articles may
    // belong to a work. `largeur` is tested only on the codes that follow the proposal.
    while (ChercheCle(articles.get(), QStringLiteral("="), {code})
           || ChercheCle(ouvrages.get(), QStringLiteral("="), {code})) {
        const QString suivant = nextCodeAfter(code);
        if (suivant.isEmpty() || suivant.size() > largeur) {
            SignaleAucunCodeApres(code);
            return QString();
        }
        code = suivant;
    }
    return code;
}
