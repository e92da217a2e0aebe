#pragma once

#include "catalogues/pricelibs/LiensBiblio.h"
#include "catalogues/pricelibs/BiblioSettings.h"
#include "catalogues/wholesalers/ArticleImportRun.h"
#include "catalogues/wholesalers/ImportGrossiste.h"
#include "library/articleimport/ArticleWriting.h"
#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace pricelibs {

// Overheads of supplies, labour and equipment, and profit, in %.
struct TauxBiblio {
    double FgF = 0;
    double FgMO = 0;
    double FgMat = 0;
    double Ben = 0;
};

// The company values a run reads, beyond those of a wholesaler's.
struct SocieteBiblio : wholesalers::ValeursSociete {
    int decQte = 2;
    QString compteMO, compteMat;
    TauxBiblio taux;
};
// The open company's.
SocieteBiblio societeBiblio();

// The file of the folder of that name or pattern, whatever its case; "" when none.
QString TrouveFichier(const QString& dossier, const QString& motif);

// What a library form gives its run.
struct SaisieBiblio {
    QString titre;   // the form's caption: the title of messages and progress
    QString biblio;  // written to `Biblio` of the records; "" for none
    BiblioSettings reglages;
    bool parDefaut = false;
    TauxBiblio taux;
};

// A work of a library, with its component lines.
struct OuvrageBiblio {
    QString code;
    QString libelle;
    QString famille;
    QString unite;
    std::optional<int> codeTva;
    QVector<Lien> lignes;
    int limite = 50;          // lines written at most; 0: no limit
    bool enFile = true;       // queued for pricing
    bool familleReecrite = false;  // an existing work takes the family too
    bool avecBiblio = true;
    bool nouveauSeul = false;  // an existing work is left alone
    double PA = 0, Pr = 0, Pv = 0;
    std::optional<QString> libelleTec;
    // An existing work is rewritten as a new one would be written.
    bool ecrase = false;
    // The work's own rates; the run's when not given.
    std::optional<TauxBiblio> taux;
};

// An article a library prices itself, written whole: added, or rewritten
// when `ecrase` (else an existing one is left alone).
struct ArticleFixe {
    QString code;
    QChar type = QLatin1Char('F');
    QString libelle;  // the long label; `Libelle` takes its first 50 characters
    std::optional<QString> libelleTec;
    QString unite;
    QString famille;
    double PA = 0, Fg = 0, Pr = 0, Ben = 0, coef = 1, Pv = 0;
    QString compteVente, compteAchat;
    std::optional<int> codeTva;  // the company's default when not given
    bool ecrase = true;
    bool stock = false;  // a stock row (PAMP = PA) when the article is new
};

enum class ResultatOuvrage { Nouveau, MisAJour, Article, Existant, Echec };

// One run of a price-library import: what every library shares. A library
// reads its files, cuts their lines and hands articles, links, works and
// families to the run, which writes them in batches, counts them, shows the
// progress and ends with the closing message.
class ImportBiblio : public wholesalers::ArticleImportRun {
public:
    ImportBiblio(dao::Database& base, SaisieBiblio saisie, SocieteBiblio societe, wholesalers::SuiviImport& suivi);
    ~ImportBiblio();

    const SaisieBiblio& saisie() const { return saisie_; }
    // A form that reads two libraries names the one found.
    void biblio(const QString& nom) { saisie_.biblio = nom; }
    const SocieteBiblio& societe() const { return societe_; }
    // The folder the files are read from (native, ending with "/").
    QString dossier() const;
    void dossier(const QString& d) { dossier_ = d; }
    // The file of the folder of that name or pattern, whatever its case; "" when none.
    QString trouve(const QString& motif) const;

    // Makes the files of the library available ("A.TXT+B.TXT": all of them):
    // a diskette is copied into the company folder and the files read from
    // there are deleted at the end. False (told) when they are not.
    bool source(const QString& fichiers, const QString& titre);
    bool disquette() const { return disquette_; }

    // The rates of new elements; the coefficients follow.
    void taux(const TauxBiblio& t);
    const TauxBiblio& taux() const { return taux_; }
    double coefficient(QChar type) const;
    double ConvertitMonnaie(double montant) const;
    double arrondiPU(double v) const;
    double arrondiQte(double v) const;
    // The prefix followed by the trimmed reference.
    QString code(const QString& reference) const;

    bool estArticle(const QString& code);
    bool estOuvrage(const QString& code);
    // The type's rates and accounts, the form's supplier and `Biblio` filled
    // in; counted when written and `compte`.
    ResultatArticle ecritArticle(ArticleImporte& article, bool compte = true);
    ResultatOuvrage ecritOuvrage(const OuvrageBiblio& ouvrage, bool compte = true);
    // The family cleaned, added when missing; "" when blank after cleaning.
    QString familleOuvrage(const QString& code, const QString& libelle);
    QString familleArticle(const QString& code, const QString& libelle);
    // A family written as the library gives it (code unchanged), an
    // existing one rewritten; counted in `familles`.
    void ecritFamille(bool ouvrage, const QString& code, int niveau, const QString& libelle,
                      const std::optional<QString>& note = std::nullopt, bool ecrase = true);
    // A component line added to a work when the work has no line of that
    // component nor of that number; false when left out.
    bool ajouteLigne(const QString& ouvrage, int numero, const QString& composant, double quantite);
    // Added or rewritten; false when the code is a work's or nothing was written.
    bool ecritArticleFixe(const ArticleFixe& article);
    // Appends the text and a space to the note of a work family.
    void ajouteNoteFamille(const QString& code, const QString& texte);
    // A supplier the library names, added when missing.
    void ajouteFournisseur(const QString& code, const QString& nom);
    // Prices the work from its lines; when that gives another sale price
    // than the library's, the profit rate is changed so that the work keeps it.
    void prixBiblio(const QString& code, double pv);
    // The family of an existing work; false when there is no such work.
    bool classeOuvrage(const QString& code, const QString& famille);

    LiensBiblio& liens() { return liens_; }

    // Reads a text file line by line (NUL made blanks, OEM converted when
    // asked), one phase of the progress; false when the run was cancelled.
    bool litFichier(const QString& chemin, const QString& phase, bool oem,
                    const std::function<void(const QString&)>& ligne);
    // A library is imported whole or not at all: `lecture` (every file of
    // it) is read once with nothing written, and false when one of its files
    // would be refused whole (the closing message then says which, and that
    // nothing was taken) or the user interrupted. True: read it for real.
    bool entiere(const std::function<void()>& lecture);

    // A file copied from a diskette: deleted when the run ends, whatever its end.
    void copie(const QString& chemin) { copies_ << chemin; }

    int articles() const { return articles_.total; }
    int ouvrages() const { return ouvrages_.total; }
    int familles() const { return familles_; }
    // Counts an article a library wrote its own way.
    void compteArticle() { articles_.add(); }

    // The closing message of the frame.
    QString bilan() const;
    // Ends the run: copies deleted, progress closed, queued works priced,
    // then `message` (the frame's when empty) titled with the form's caption.
    // Answers the message's button.
    int termine(const QString& message = QString(), const QString& boutons = QString());
    // After an error: the batch under way goes back, the run ends as cancelled.
    void abandonne();

private:
    struct Tables;
    QString famille(dao::Recordset* table, const QString& code, const QString& libelle);
    PolitiqueArticles politiqueDe(QChar type) const;

    SaisieBiblio saisie_;
    SocieteBiblio societe_;
    TauxBiblio taux_;
    double coefF_ = 1, coefMO_ = 1, coefMat_ = 1;
    QString dossier_;
    std::unique_ptr<EcritureArticles> ecriture_;
    std::unique_ptr<Tables> t_;
    LiensBiblio liens_;
    QStringList copies_;
    QDate today_;
    bool disquette_ = false;
    bool refusee_ = false;
    wholesalers::BatchCount articles_, ouvrages_;
    int familles_ = 0;
};

} // namespace pricelibs
