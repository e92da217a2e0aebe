#pragma once

#include "documents/engine/LigneDocument.h"
#include "estimate_tools/estimateupdate/EstimateBatch.h"
#include "estimate_tools/estimateupdate/UpdateOptions.h"
#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Replacing, in stored estimates, the supply, labour and equipment lines
// of one library article by another article, each estimate then updated
// and recomputed by the document engine.
namespace estimateupdate {

inline constexpr int kTravailRemplacement = 53; // the reservation's work number

struct Remplacement {
    QString ancien;  // the article to replace
    QString nouveau; // the replacement article
    bool conserveFournisseur = false; // lines keep their supplier and its price
};

// The replacement article as the lines take it.
struct ArticleRemplacement {
    QString code;
    QChar type;
    QString libelle; // `LibelleStd`
    QString unite;
    QString compte;  // `CompteVente`
    quint8 codeTva = 0;
    double fg = 0;
    double ben = 0;
    double pa = 0;
    QString fournisseur; // the supplier of its purchase price `NumPA`
};

std::optional<ArticleRemplacement> litArticleRemplacement(dao::Database& db, const QString& code);

struct WalkRules;
class LibraryPrices;

// Replaces the article lines of `r.ancien` in place, in the estimate's
// currency (`regles.devisEuro`); the number replaced.
int remplaceLignes(std::vector<LigneDocument>& lignes, const Remplacement& r, const ArticleRemplacement& article,
                   const WalkRules& regles, LibraryPrices& bibliotheque);

// An article field of the window as its last lookup left it.
struct ArticleChoisi {
    QString code;
    QString type;
    quint8 codeTva = 0;
};

// What stops a replacement before its confirmation.
struct RefusRemplacement {
    enum Genre { Aucun, Manquant, Identiques, Different };
    Genre genre = Aucun;
    QString message;
    int champ = 0; // 1 the article to replace, 2 the replacement
};

// The first check that fails, in their order; identical codes are a
// question, passed over once the user has chosen to go on.
RefusRemplacement controleRemplacement(const ArticleChoisi& ancien, const ArticleChoisi& nouveau,
                                       bool identiquesAcceptes);

QString texteConfirmationRemplacement(Portee portee, const QString& code);

// Runs the replacement over the codes (see traiteDevis).
Resultat remplaceReference(dao::Database& db, const Remplacement& r, const QStringList& codes, Suivi& suivi);

} // namespace estimateupdate
