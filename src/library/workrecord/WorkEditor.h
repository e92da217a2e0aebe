#pragma once

#include "library/workrecord/LigneComposante.h"
#include "library/works/TypeSums.h"
#include "platform/dao/Forward.h"

#include <QString>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>

namespace works {

struct WorkTables;

// What the work record form edits, without its window: the work's own
// prices and rates and its component lines, with the checks of a component
// code, the roll-up after each change and the save of the lines.
class WorkEditor {
public:
    // Opens an article record form in creation for the code and waits for
    // it; true when the article exists afterwards.
    using ArticleCreator = std::function<bool(const QString& code)>;

    // `caption`: the form's, in front of the tags of reported errors.
    explicit WorkEditor(const QString& caption);
    ~WorkEditor();
    WorkEditor(const WorkEditor&) = delete;
    WorkEditor& operator=(const WorkEditor&) = delete;

    void setArticleCreator(ArticleCreator creator) { creator_ = std::move(creator); }

    // The stored work (its rates, VAT code and lines; lines whose component
    // no longer exists are dropped), or a new one when the code is unknown.
    void charge(const QString& code);
    void setCode(const QString& code) { code_ = code.trimmed(); }
    const QString& code() const { return code_; }

    const QVector<LigneComposante>& lignes() const { return lignes_; }
    const WorkPrices& prix() const { return prix_; }
    int codeTva() const { return codeTva_; }

    // Where a code was chosen from: typed, or one of the search lists.
    enum class Source { Saisie, RechArt, RechOuv };
    // Checks the code entered on line `ligne` (the line count for a new
    // line); accepted, it fills the line (quantity 1) and rolls up. Refused
    // (told), the line keeps its previous code.
    bool ControleComposante(int ligne, const QString& code, Source source = Source::Saisie);
    void setQuantite(int ligne, double quantite);
    void supprimeLigne(int ligne);
    // A line without code before `ligne` (after the last one when past it).
    void insereLigne(int ligne);
    // The line read again from its component's library row: label, unit and
    // dry cost, and in mode "D" its cost and sale prices; rolled up when a
    // value changed. True when one did.
    bool actualiseLigne(int ligne);
    // The company's default rates, given to a new work in mode "D".
    void setTaux(const std::array<double, 3>& fg, double ben);
    void setCodeTva(int code) { codeTva_ = code; }
    bool modeD() const { return modeD_; }

    // The work's prices from its lines, in the company's calculation mode.
    void CalculeTotauxOuvrage();

    // Derived edits of the work's own fields; false when refused (told): the
    // field gets back its value. `taux`: 0 to 2 the overhead rates, 3 the
    // profit rate.
    bool changeTaux(int taux, double valeur);
    bool changePrixRevient(double valeur);
    bool changePrixVente(double valeur);
    bool changeCodeTva(int code);

    // Writes the lines in place of the stored ones, all or none.
    bool ValideScroll();
    // The work's row (the form's fields in `champs`, by column, beside the
    // prices, rates and VAT code held here) and its lines in one
    // transaction: a failure leaves the stored work as it was.
    // `supplements` writes the extra fields into the row being written.
    // `codeLibre`: a new work's code left as proposed, which another
    // workstation may have taken since: the work then takes the first free
    // code after it (then given by code()) instead of replacing that one.
    bool enregistre(const QVariantMap& champs,
                    const std::function<void(dao::Recordset*)>& supplements = {}, bool codeLibre = false);
    // Once the work's row is saved: the works that hold it are priced again
    // when its prices moved (`stocke`: the prices stored before).
    void apresEnregistrement(bool modification, const WorkPrices& stocke);

private:
    bool sousOuvrageAdmis(const QString& candidat);
    bool contientOuvrage(const QString& code);
    bool estComposante(const QString& code);
    bool creeArticle(int ligne, const QString& code);
    bool remplit(int ligne, const QString& code);
    bool refuseModeS();
    WorkTables& tables();

    QString caption_;
    QString code_;
    QVector<LigneComposante> lignes_;
    WorkPrices prix_;
    int codeTva_ = 0;
    bool modeD_ = false;
    Decimals decimales_;
    ArticleCreator creator_;
    std::unique_ptr<WorkTables> tables_;
    std::unique_ptr<dao::Recordset> parComposante_;
};

} // namespace works
