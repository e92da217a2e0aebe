#pragma once

#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "grid/view/EmbeddedGrid.h"
#include "library/recordform/LibraryRecordForm.h"
#include "library/works/TypeSums.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <array>
#include <memory>

class QLabel;
class QScrollBar;
class RechercheFamille;
namespace grid {
class GridPicture;
} // namespace grid
namespace works {
class WorkEditor;
}

// The work record form: the work's fields above, the grid of its components
// below, the prices rolled up after every change of a component. It serves
// the works list, or one work for another form (CodeAGerer).
class frmElemOuv : public LibraryRecordForm, public grid::GridHost {
    Q_OBJECT
public:
    explicit frmElemOuv(QWidget* parent = nullptr);
    ~frmElemOuv() override;

    // The works list in a list mode, owned by a new form that goes with it.
    static void OuvreListe(QWidget* parent, const QString& mode);

    // A form for one work (CodeAGerer) from another window: the one a
    // closed form left for the same company, else a new one. Its widgets
    // cost more to build than a work costs to show.
    static frmElemOuv* acquire();
    // Done with a form from acquire(): kept for the next one once it is
    // closed, else deleted later.
    static void release(frmElemOuv* form);

    using RecordFormFrame::FromZUVListe;
    void FromZUVListe(QObject* F, const QString& TypeListe, int indexBouton) override;

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& s) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    bool CelluleLostFocus(const QString& nomScroll) override;
    void EvenementDansComplement(const QString& nomScroll, int Evt, int& Numero, int& Param) override;
    void retourentete2(const QString& nomScroll) override;
    Q_INVOKABLE void ModifUtil();
    void SupprElem(lists::frmZUVListe* FListe);

    static constexpr int kChampCode = 0;
    static constexpr int kChampTva = 11;
    static constexpr int kChampPA = 12;
    static constexpr int kChampPr = 13;
    static constexpr int kChampPv = 14;
    std::array<QLabel*, 4> Label{};  // 2 the family's label, 3 the subcontractor's name
    QLabel* Tva = nullptr;
    std::array<ctl::StdBout*, 8> Bouton{};
    ctl::StdSais* SaisScroll = nullptr;
    grid::GridPicture* PicScroll = nullptr;
    QScrollBar* BarreScroll = nullptr;

    grid::Scroll& grille() { return grid_; }
    works::WorkEditor& editeur() { return *editor_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Form (frmElemOuv.cpp).
    void build();
    QLayout* buildFields();
    QLayout* buildButtons();
    bool openTables(const std::shared_ptr<dao::Database>& db) override;
    // The grid's layout is kept on unload.
    void closeTables() override;
    // A closed form may serve again: it opens as a new one does.
    void afterUnload() override;
    // The component searches and the subcontractors list answer here.
    bool otherList(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton) override;
    bool mayClose() override { return quitteApresQuestion(); }
    void deleteChosen(lists::frmZUVListe* F) override;
    bool saveBeforeNext() override { return !grilleFocus_ && saveRecord(false); }
    void listButton(lists::frmZUVListe* F, int indexBouton) override;
    void prepareCreation(const QString& code) override;
    void litFiche(const QString& code) override;
    void prepareCopie(const QString& code) override;
    void boutonFiche(int Index) override;
    void afficheFamille(const QString& code);
    void afficheFournisseur(const QString& code);
    bool ControleFicheOuvrage();
    bool saveRecord(bool depuisValider) override;
    // A modified work of CodeAGerer closes after any save.
    void afterSave(bool depuisValider) override;
    // Grid (frmElemOuvGrille.cpp).
    void InitialiseGrille();
    void ChargeComposantes();
    using Colonnes = std::array<grid::Colonne*, 11>;
    Colonnes colonnesGrille();
    void afficheLigne(int ligne);
    void afficheLigne(int ligne, const Colonnes& colonnes);
    void afficheLignes();
    bool codeQuitte(const QString& col, int ligne);
    bool accepteComposante(int ligne, const QString& code, int source);
    void rechercheComposante(bool shift);
    void supprimeLigne();
    void insereLigne();
    void ficheComposante();
    void grilleAFocus(bool focus);
    // Fields and keys (frmElemOuvChamps.cpp).
    void affichePrix();
    void afficheTaux();
    QString fieldStatusText(int index) const override;
    // Entering a field leaves the grid.
    void fieldEntered(int index) override;
    void fieldLeft(int index) override;
    void champQuitte(int index);
    // A rate or price marks the work only once its edit is accepted.
    void fieldChanged(int index) override;
    bool prixQuitte(int index);
    void fieldSearchRequested(int index) override { rechercheChamp(index, false); }
    // F4, Alt+A, Alt+X and the pages between the fields and the grid.
    bool ownKey(int key, int shift, QKeyEvent* e) override;
    bool codeOuvrageQuitte();
    bool familleQuitte();
    bool sousTraitantQuitte();
    void rechercheChamp(int index, bool shift);
    void libelleQuitte() override;
    void BasculeLibelle() override;
    void dateMotif(int index);

    std::unique_ptr<works::WorkEditor> editor_;
    std::shared_ptr<dao::Database> base_;  // holds the saved grid layouts
    grid::EmbeddedGrid embedded_;
    grid::Scroll grid_;
    std::unique_ptr<RechercheFamille> filtreOuvrages_;
    std::unique_ptr<RechercheFamille> filtreArticles_;
    works::WorkPrices prixStockes_;
    bool grilleFocus_ = false;
    QString celluleFocus_;
};
