#pragma once

#include "exchange/import/CatalogueImport.h"
#include "exchange/import/DefinitionImport.h"
#include "platform/dao/Forward.h"

#include "core/format/FileRefusals.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct CompteImport {
    int traites = 0;
    int nonTraites = 0;
};

// The run of an import definition, without a window (`LanceImport`,
// `ConstitueEchantillon`): each source row converted, sought on the
// model's key, then added or modified by the mode, completed and written
// with what depends on it (supplier prices, stock rows, families,
// suppliers, payment modes, works queued for pricing).
class ImportEngine {
public:
    // Opens the source: throws RuntimeError with the user's message.
    ImportEngine(dao::Database& base, DefinitionImport definition, CatalogueImport catalogue);
    ~ImportEngine();

    // Asked before each row: true when Esc or button 0 was pressed (the
    // window's own poll; Esc by default).
    std::function<bool()> arretDemande;
    // The status panel's text after each row.
    std::function<void(const QString&)> statut;

    // False when stopped: interrupted by the user, or a value that does not
    // fit its field (told). Rows written stay, unless most rows were refused:
    // the file is not of the definition and nothing of it is kept.
    bool lance();
    // Up to `lignes` rows converted as the run would, nothing written: the
    // values as shown (booleans "Oui"/"Non").
    QList<QStringList> echantillon(int lignes = 19);

    const CompteImport& compte() const { return compte_; }
    // Rows refused for a value that cannot be stored (a number not finite
    // or outside its field's range, a text with control characters), each
    // counted among those not processed.
    const valuecheck::RefusedLines& refusees() const { return refusees_.lines(); }
    // The message that ends a run with refused rows: the first ones named,
    // or, when most rows read were refused, the file refused whole (nothing
    // was written). Empty when no row was refused.
    QString messageRefus() const;
    // "Ajouts ou Modifications : 3, Non traités : 0", by the mode.
    QString texteStatut() const;
    bool interrompu() const { return interrompu_; }

    struct Ligne;
    struct Tables;

private:
    bool demandeArret(const QString& question);
    void finRun();
    // The rows the source holds.
    int compteLignes();
    std::optional<QList<QVariant>> convertit();
    enum class Issue { Traite, NonTraite, Refusee, Arret };
    Issue traite();
    // Why a converted row cannot be stored; empty when it can.
    QString refus(const QList<QVariant>& values) const;

    dao::Database& base_;
    DefinitionImport def_;
    CatalogueImport cat_;
    std::unique_ptr<SourceImport> source_;
    Correspondances corresp_;
    std::unique_ptr<Tables> t_;
    // Per catalogue line, worked out once: it names a record (the key, or
    // another record's code); it is written into the target record.
    QList<bool> nommeCode_, ecrite_;
    CompteImport compte_;
    valuecheck::FileRefusals refusees_;
    bool fichierRefuse_ = false;
    int lues_ = 0;
    QString refusEnCours_;
    bool interrompu_ = false;
    bool ouvragesMarques_ = false;
};
