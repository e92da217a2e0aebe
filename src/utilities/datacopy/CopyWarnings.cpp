/*
 * Works out which confirmations to ask when the chosen groups depend on others left out. Each rule
 * names one group and those it relies on, and gives a text only if something is missing.
 */
#include "utilities/datacopy/CopyWarnings.h"

#include "utilities/datacopy/CopyGroups.h"

namespace utilities {

namespace {

// A group relied on, and the line added when it is not chosen.
struct Missing {
    int groupe;
    const char* ligne;
};

// Empty if `copie` is not chosen or lacks nothing. With groups 1 and 8, articles have their
// families but not their suppliers (11), so only the supplier line appears; adding 11 leaves no
// warning.
QString warning(const QList<int>& groupes, int copie, const QString& debut, std::initializer_list<Missing> manques,
                const QString& fin)
{
    if (!groupes.contains(copie))
        return {};
    QString lignes;
    for (const Missing& m : manques)
        if (!groupes.contains(m.groupe))
            lignes += QString::fromUtf8(m.ligne);
    return lignes.isEmpty() ? QString() : debut + lignes + fin;
}

} // namespace

QStringList AvertissementsCopie(const QList<int>& groupes)
{
    const QString confirme = QStringLiteral("Confirmez-vous ce choix ?");
    const QStringList all{
        warning(groupes, kArticles, QStringLiteral("?#Vous avez choisi de copier les articles :@"),
                {{kFamillesArticles, "- sans les familles d'articles@"}, {kFournisseurs, "- sans les fournisseurs.@@"}},
                QStringLiteral("@") + confirme),
        warning(groupes, kOuvrages, QStringLiteral("?#Vous avez choisi de copier les ouvrages :@"),
                {{kFamillesOuvrages, "- sans les familles d'ouvrages@"},
                 {kFournisseurs, "- sans les sous-traitants@"},
                 {kArticles, "- sans les articles@"}},
                QStringLiteral("@") + confirme),
        warning(groupes, kClients, QStringLiteral("?#Vous avez choisi de copier les clients@"),
                {{kModesReglement, "sans les modes de règlements.@@"}}, confirme),
        warning(groupes, kFournisseurs, QStringLiteral("?#Vous avez choisi de copier les fournisseurs@"),
                {{kModesReglement, "sans les modes de règlements.@@"}}, confirme),
    };
    // Rules that gave nothing are dropped; the others keep their order.
    QStringList shown;
    for (const QString& w : all)
        if (!w.isEmpty())
            shown << w;
    return shown;
}

} // namespace utilities
