#pragma once

#include "core/errors/GereErreur.h"
#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "grid/view/EmbeddedGrid.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"
#include "taxes/payment/PaymentLineRules.h"
#include "taxes/payment/PaymentTermsTotal.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <map>
#include <memory>

class ClsRgl;
class QLabel;
class QScrollBar;
namespace grid {
class GridBinding;
class GridPicture;
class ImageCanvas;
class SaisEditor;
class WidgetSurface;
} // namespace grid

// The entry window of one payment-terms record: its code and name above a
// grid of its lines, kept coherent while they are typed (cells locked and
// forced by payment type, a running total of the shares), then handed to
// the record object, which saves them.
class frmModReg : public QWidget, public grid::GridHost {
    Q_OBJECT
public:
    // Buttons, by their index.
    enum : int {
        kQuitter = 0,
        kValider = 1,
        kInserer = 150,
        kSupprimer = 151,
        kNote = 152,
        kSuivant = 154,
        kPrecedent = 155,
    };

    explicit frmModReg(QWidget* parent = nullptr);
    ~frmModReg() override;

    // Loads the window once; false when it could not (`Isload`).
    bool charge();
    // Saves the grid's settings and the place, then lets the record go; the
    // record is told the window quit.
    void unload();
    bool Isload() const { return loaded_; }

    void SetCls(ClsRgl* mCls);
    void ActiveForm(QWidget* F, int flag);
    void AfficheDonnees(int flag);
    Q_INVOKABLE void Bouton_Click(int Index);
    void Fromzuvgraph() {}
    // The focus back to the control entered last (or to be entered first).
    void focusRetour();

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& Ident) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    bool CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll = QString()) override;

    std::array<ctl::StdSais*, 2> Saisie{};
    grid::GridPicture* Picture1 = nullptr;
    ctl::StdSais* Saisie1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QLabel* Info = nullptr;
    QWidget* PanelBouton = nullptr;
    std::map<int, ctl::StdBout*> Bouton;

    grid::Scroll& grille() { return grid_; }
    double total() const { return total_.value(); }
    int mode() const { return mode_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Window (frmModReg.cpp).
    void build();
    void buildButtons();
    void resetState();
    void afficheTotal();
    void fieldEntered(int index);
    void champQuitte(int index);
    void codeChange();
    bool touchePreview(QWidget* source, QKeyEvent* e);
    void proposeFirstFreeCode();
    bool quitteGrille();
    void valide();
    void enregistreGrille();
    void openNote();
    void changeFiche(int index);
    bool actif() const;
    template <class Body>
    void guard(const char* tag, Body&& body);
    template <class Body>
    void report(const char* tag, Body&& body);
    // Grid (frmModRegGrille.cpp).
    void InitialiseGrille();
    void remplitGrille();
    taxes::TermsLine ligne(int numero);
    void ecritLigne(int numero, const taxes::TermsLine& l);
    void appliqueRegles();
    void typeParDefaut();
    void recalculeTotal();
    bool toucheGrille(QKeyEvent* e);
    void copieLignePrecedente();
    void selectOffered();
    void completeTotal();
    void supprimeLigne();
    void insereLigne();
    void grilleAFocus(bool focus);
    void planifieValidation();

    ClsRgl* cls_ = nullptr;
    std::shared_ptr<dao::Database> base_; // holds the saved grid layouts
    grid::EmbeddedGrid embedded_;
    grid::Scroll grid_;
    QPointer<QWidget> dernierControle_;
    QString meDefaut_;
    QString note_;
    taxes::TermsTotal total_;
    int mode_ = -1;
    bool loaded_ = false;
    bool unloading_ = false;
    bool validationPrevue_ = false;
};

// Only a failure that asks to stop closes the window; the others go on.
template <class Body>
void frmModReg::guard(const char* tag, Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        if (GereErreur(QStringLiteral("Modes de règlement ") + QLatin1String(tag)) == 1)
            unload();
    }
}

// The grid's callbacks and the display only report.
template <class Body>
void frmModReg::report(const char* tag, Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        GereErreur(QStringLiteral("Modes de règlement ") + QLatin1String(tag));
    }
}
