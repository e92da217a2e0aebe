#pragma once

#include "exchange/import/CatalogueImport.h"
#include "exchange/import/DefinitionImport.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace dao {
class Database;
}

struct CompteImport {
    int traites = 0;
    int nonTraites = 0;
};

// The run of an import definition, without a window (`LanceImport`,
// `ConstitueEchantillon`): each source row converted, sought on the
// model's key, then added or modified by the mode, completed and written
// with what depends on it (supplier prices, stock rows, families,
// suppliers, payment modes, works queued for pricing).
class MoteurImport {
public:
    // Opens the source: throws RuntimeError with the user's message.
    MoteurImport(dao::Database& base, DefinitionImport definition, CatalogueImport catalogue);
    ~MoteurImport();

    // Asked before each row: true when Esc or button 0 was pressed (the
    // window's own poll; Esc by default).
    std::function<bool()> arretDemande;
    // The status panel's text after each row.
    std::function<void(const QString&)> statut;

    // False when stopped: interrupted by the user, or a value that does not
    // fit its field (told). Rows written stay.
    bool lance();
    // Up to `lignes` rows converted as the run would, nothing written: the
    // values as shown (booleans "Oui"/"Non").
    QList<QStringList> echantillon(int lignes = 19);

    const CompteImport& compte() const { return compte_; }
    // "Ajouts ou Modifications : 3, Non traités : 0", by the mode.
    QString texteStatut() const;
    bool interrompu() const { return interrompu_; }

    struct Ligne;
    struct Tables;

private:
    bool demandeArret(const QString& question);
    void finRun();
    std::optional<QList<QVariant>> convertit();
    enum class Issue { Traite, NonTraite, Arret };
    Issue traite();

    dao::Database& base_;
    DefinitionImport def_;
    CatalogueImport cat_;
    std::unique_ptr<SourceImport> source_;
    Correspondances corresp_;
    std::unique_ptr<Tables> t_;
    CompteImport compte_;
    bool interrompu_ = false;
    bool ouvragesMarques_ = false;
};
