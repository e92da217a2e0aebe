#pragma once

#include "core/errors/HandleErrors.h"
#include "core/records/RecordForm.h"
#include "core/records/frmSupplement.h"
#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "library/works/TypeSums.h"
#include "lists/launcher/ListFollower.h"
#include "lists/window/ListOwner.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QScrollBar;
class RechercheFamille;
namespace ctl {
class StdBout;
class StdSais;
} // namespace ctl
namespace dao {
class Database;
class Recordset;
} // namespace dao
namespace grid {
class GridBinding;
class GridPicture;
class ImageCanvas;
class SaisEditor;
class WidgetSurface;
} // namespace grid
namespace works {
class WorkEditor;
}

// The work record form: the work's fields above, the grid of its components
// below, the prices rolled up after every change of a component. It serves
// the works list, or one work for another form (CodeAGerer).
class frmElemOuv : public QWidget, public grid::GridHost, public lists::ListOwner, public RecordForm,
                   public lists::ListFollower {
    Q_OBJECT
public:
    explicit frmElemOuv(QWidget* parent = nullptr);
    ~frmElemOuv() override;

    // The works list in a list mode, owned by a new form that goes with it.
    static void OuvreListe(QWidget* parent, const QString& mode);

    // Op 0 creates the code, 1 modifies it; the caller waits for the form.
    void CodeAGerer(const QVariant& Code, int Op) override;
    QWidget* fenetre() const override { return const_cast<frmElemOuv*>(this); }
    void FromZUVListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton) override;
    void FromZUVListe(QObject* F, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& s) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    bool CelluleLostFocus(const QString& nomScroll) override;
    void EvenementDansComplement(const QString& nomScroll, int Evt, int& Numero, int& Param) override;
    void retourentete2(const QString& nomScroll) override;
    Q_INVOKABLE void ModifUtil();
    void SupprElem(lists::frmZUVListe* FListe);
    Q_INVOKABLE void Bouton_Click(int Index);
    Q_INVOKABLE void PRECSUIV_CLICK(int Index);

    static constexpr int kChampCode = 0;
    static constexpr int kChampTva = 11;
    static constexpr int kChampPA = 12;
    static constexpr int kChampPr = 13;
    static constexpr int kChampPv = 14;
    std::array<ctl::StdSais*, 15> Saisie{};
    std::array<QLabel*, 4> Label{};  // 2 the family's label, 3 the subcontractor's name
    QLabel* Tva = nullptr;
    std::array<ctl::StdBout*, 8> Bouton{};
    std::array<ctl::StdBout*, 2> PrecSuiv{};
    ctl::StdBout* Note = nullptr;
    QPlainTextEdit* Libelle = nullptr;
    QLabel* TxtLib = nullptr;
    QLabel* TxtTec = nullptr;
    ctl::StdSais* SaisScroll = nullptr;
    grid::GridPicture* PicScroll = nullptr;
    QScrollBar* BarreScroll = nullptr;

    grid::Scroll& grille() { return grid_; }
    works::WorkEditor& editeur() { return *editor_; }
    bool modifie() const { return modifie_; }
    frmSupplement* formeSupplement() const { return supplement_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum Operation { Affiche = 2, Copie = 4 };
    // Form (frmElemOuv.cpp).
    void build();
    QLayout* buildFields();
    QLayout* buildButtons();
    bool charge();
    void unload();
    void setMode(const QString& suffixe);
    void GereFicheOuvrage(Operation op, const QString& code);
    void prepareCreation(const QString& code);
    void litOuvrage(const QString& code);
    void afficheFamille(const QString& code);
    void afficheFournisseur(const QString& code);
    bool ControleFicheOuvrage();
    bool enregistre(bool depuisValider);
    void apresEnregistrement(bool depuisValider);
    bool quitte();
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
    void champEntre(int index);
    void champChange(int index);
    void champQuitte(int index);
    bool prixQuitte(int index);
    bool codeOuvrageQuitte();
    bool familleQuitte();
    bool sousTraitantQuitte();
    void rechercheChamp(int index, bool shift);
    void libelleQuitte();
    void BasculeLibelle();
    void ouvreNote();
    void premierCodeLibre();
    void dateMotif(int index);
    template <class Body>
    void guard(const char* tag, Body&& body);

    std::unique_ptr<works::WorkEditor> editor_;
    std::unique_ptr<dao::Recordset> ouvrages_;
    std::shared_ptr<dao::Database> base_;  // holds the saved grid layouts
    std::unique_ptr<grid::ImageCanvas> canvas_;
    std::unique_ptr<grid::WidgetSurface> surface_;
    std::unique_ptr<grid::SaisEditor> gridEditor_;
    grid::Scroll grid_;
    grid::GridBinding* binding_ = nullptr;
    QPointer<frmSupplement> supplement_;
    int dernierSupplement_ = -1;
    std::unique_ptr<RechercheFamille> filtreOuvrages_;
    std::unique_ptr<RechercheFamille> filtreArticles_;
    works::WorkPrices prixStockes_;
    bool loaded_ = false;
    bool modeModif_ = false;
    bool modifie_ = false;
    bool copie_ = false;
    bool viaCodeAGerer_ = false;
    bool chargement_ = false;
    bool techAffiche_ = false;
    bool unloading_ = false;
    bool enregistrement_ = false;
    bool grilleFocus_ = false;
    int champActif_ = -1;
    QString texteFocus_;
    QString celluleFocus_;
    QString note_;
    QString libStd_;
    QString libTec_;
};

template <class Body>
void frmElemOuv::guard(const char* tag, Body&& body)
{
    if (!handleErrors([&] { return windowTitle() + QLatin1String(tag); }, std::forward<Body>(body)))
        unload();
}
