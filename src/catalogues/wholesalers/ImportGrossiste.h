#pragma once

#include "catalogues/wholesalers/ArticleImportRun.h"
#include "catalogues/wholesalers/FamillesTarif.h"
#include "catalogues/wholesalers/Grossistes.h"
#include "catalogues/wholesalers/WholesalerSettings.h"
#include "catalogues/wholesalers/RemisesGrossiste.h"
#include "library/articleimport/ArticleWriting.h"
#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace wholesalers {

// The fields of the settings page at the start of a run.
struct SaisieImport {
    bool parDefaut = false;
    double Fg = 0;
    double Ben = 0;
    double coef = 1;
};

// The company values a run reads.
struct ValeursSociete {
    bool euro = true;
    double tauxEuro = 6.55957;
    int decPU = 2;
    int codeTva = 0;
    QString compteF;
    QString compteAchatF;
};
// The open company's.
ValeursSociete valeursSociete();
// A price of a tariff in euros (`euro`) or in francs, in the company's
// currency, rounded to its unit-price decimals when converted.
double enMonnaieSociete(double montant, bool euro, const ValeursSociete& societe);

// One run of a wholesaler's tariff import: the steps every format shares.
// A format cuts its lines and calls `ecrit` for each article; the run keeps
// the counts, the batches of writes and the progress.
class ImportGrossiste : public ArticleImportRun {
public:
    ImportGrossiste(dao::Database& base, const Grossiste& g, WholesalerSettings reglages, SaisieImport saisie,
                    ValeursSociete societe, SuiviImport& suivi);
    ~ImportGrossiste();

    const Grossiste& grossiste() const { return g_; }
    const WholesalerSettings& reglages() const { return r_; }
    const ValeursSociete& societe() const { return societe_; }
    // "Interface " and the listed name: the title of messages.
    QString titre() const;

    // Makes the files available (diskettes are copied); false ends the run
    // without message. `fichiers` then names the file found.
    bool copie(QString& fichiers);
    // Files a routine copied itself (diskette series) are read from `dossier`
    // and removed at the end of a run that was not cancelled.
    void lisCopiesDe(const QString& dossier);
    // Where copies from diskettes go: the company folder.
    static QString dossierTravail();
    // The folder the files are read from (native, ending with "/").
    QString dossier() const;
    // The first file of the folder matching the pattern (any case), or "".
    QString trouve(const QString& motif, const QString& sauf = QString()) const;
    QStringList trouveTous(const QString& motif) const;

    FamillesTarif& familles() { return *familles_; }
    RemisesGrossiste& remises() { return *remises_; }
    // Creates the root family; new articles get it when nothing deeper.
    QString racine(const QString& code, const QString& libelle);
    // The root code followed by `partie`, cut to 16, created when missing.
    QString sousFamille(const QString& partie, int niveau, const QString& libelle);
    const QString& codeRacine() const { return racine_; }

    // Prices: rounded to the unit-price decimals, then converted from the
    // tariff's currency.
    double prix(double valeur) const;
    double ConvertitMonnaie(double montant) const;
    double arrondi(double valeur) const;
    double net(double P, double D) const;
    // A discount found, or what stands in for it: nothing (the line is
    // skipped) when only discount families are imported, else the default.
    std::optional<double> remise(std::optional<double> trouvee) const;

    QString code(const QString& reference) const;
    // The discount a net price gives: (1 - N / P) x 100 to 2 decimals; 0
    // when P is 0.
    static double remiseDe(double P, double N);
    static QString libelle(const QString& texte);

    // Reads the file line by line (steps of the progress); false when the
    // run was cancelled. Lines come prepared (OEM conversion). Nothing of a
    // file is committed before it is sure to be kept.
    bool litFichier(const QString& chemin, const QString& texte, const std::function<void(const QString&)>& ligne);
    void setConversionOem(bool oem) { r_.conversionOem = oem; }

    // Writes the article (supplier, reference and unit defaults filled in)
    // in a transaction of its own; counted.
    ResultatArticle ecrit(ArticleImporte& article);
    // The family of an article already in the library.
    std::optional<QString> familleArticle(const QString& code) { return ecriture_->famille(code); }
    // Status "A" of a line: the article leaves the library with its price
    // rows and stock row; one used by a work or a document stays and is
    // named in the closing message.
    void supprime(const QString& code);

    // The end of the run: settings written, copies removed, message shown.
    void termine();
    // After an error: the lines written so far are kept, the progress closed.
    void abandonne();
    // The closing text, as shown.
    QString bilan() const;

    int ecrits() const { return ecrits_.total; }
    // Counts a format adds to the closing text.
    int refuses = 0;
    QStringList refusesCodes;
    // Further lines of the closing text, each after "@- ".
    QStringList notes;

private:
    Grossiste g_;
    WholesalerSettings r_;
    SaisieImport saisie_;
    ValeursSociete societe_;
    std::unique_ptr<FamillesTarif> familles_;
    std::unique_ptr<RemisesGrossiste> remises_;
    std::unique_ptr<EcritureArticles> ecriture_;
    BatchCount ecrits_;
    BatchCount supprimes_;
    bool ouvragesEnFile_ = false;
    QString racine_;
    bool disquette_ = false;
    QString source_;  // where the files are read: the work folder after diskettes
    QStringList lus_;
};

} // namespace wholesalers
