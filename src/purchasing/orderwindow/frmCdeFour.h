#pragma once

#include "core/forms/ToolWindow.h"
#include "core/records/frmSupplement.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"
#include "printing/engine/EditionCaller.h"
#include "purchasing/orders/CommandeFournisseur.h"
#include "purchasing/orderwindow/frmDestCdeFour.h"
#include "purchasing/orderwindow/frmPiedCdeFour.h"

#include <QPointer>
#include <QVariant>

#include <array>
#include <map>
#include <memory>

class QLabel;
class QScrollBar;
class GrilleDessinee;
class RechercheFamille;
namespace purchasing {
class OrderPrintAnswers;
}

// "Commande fournisseur": one order to one supplier, its header above a
// grid of lines drawn by the window, saved, reserved against the other
// workstations while shown, printed and entered into stock through its
// footer. The order itself (pricing, totals, saving) is the engine's.
class frmCdeFour : public forms::ToolWindow, public lists::ListOwner, public printing::PrintCallback {
    Q_OBJECT
public:
    enum Champ : int {
        kCode = 0, kDate, kFournisseur, kAdr, kSuiteAdr, kCP, kVille, kInfo, kInfoSuite, kSuivi, kEuro, kChamps
    };
    enum : int { kQuitter = 0, kValider = 1, kSupplement = 2, kSuivis = 3, kFiche = 4 };
    static constexpr int kOption = 60;

    explicit frmCdeFour(QWidget* parent = nullptr);
    ~frmCdeFour() override;

    // `Op` 1 loads the order `Code`; any other starts a new one. A code given
    // but empty opens nothing. The window shown, or none.
    static frmCdeFour* CodeAGerer(QWidget* FParent, int Op, const QVariant& Code = QVariant());

    // Without `Mode` through the print dialog; with it, on that output.
    void ImpressionCdeFour(QChar Mode = QChar());
    bool MajStock();
    Q_INVOKABLE void ModifUtil();
    void FlagModif(bool modifie);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    QWidget* ownerForm() override { return this; }

    void Bouton_Click(int Index);
    void PRECSUIV_CLICK(int Index);

    purchasing::CommandeFournisseur& commande() { return *commande_; }
    frmDestCdeFour* destinations() const { return destinations_; }
    frmPiedCdeFour* pied() const { return pied_; }
    frmSupplement* supplement() const { return supplement_; }
    int ligneCourante() const { return ligne_; }
    int colonneCourante() const { return col_; }

    std::array<ctl::StdSais*, kChamps> Saisie{};
    std::array<QLabel*, kChamps> Label{};
    std::map<int, ctl::StdBout*> Bouton;
    std::array<ctl::StdBout*, 2> PrecSuiv{};
    ctl::StdBout* Note = nullptr;
    ctl::StdSais* Focus = nullptr;
    ctl::StdSais* Cellule = nullptr;
    GrilleDessinee* Grille = nullptr;
    QScrollBar* BarreScroll = nullptr;

protected:
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Window and header (frmCdeFour.cpp).
    void build();
    QWidget* buildHeader();
    QWidget* buildButtons();
    bool ChargeFeuilleCommande();
    bool ChargeCommande(const QString& code);
    void afficheEntete();
    void afficheCaption();
    void appliqueLectureSeule();
    void activeChamps();
    static QString kTitreCommande();
    void fieldEntered(int index);
    void champQuitte(int index);
    void leaveCode();
    bool verifieFournisseur(const QString& code);
    bool verifieSuivi(const QString& code);
    void entete(int index, const QString& valeur);
    bool EnregistreCommande(bool validation);
    bool quitte();
    void openNote();
    void ouvreFicheArticle();
    void ouvreSuivis();
    void codeLibre();
    void focusParque();
    void releaseReservation();
    QString texte(int index) const;

    // Grid (frmCdeFourGrille.cpp).
    QString texteCellule(int ligne, int col) const;
    bool ligneGrise(int ligne) const;
    void rafraichitGrille();
    void entreCellule(int ligne, int col);
    void placeCellule();
    bool valideCellule();
    bool valideReference(const QString& reference);
    bool deplace(int ligne, int col);
    bool toucheGrille(QKeyEvent* e);
    void clicGrille(int ligne, int col);
    int newLineRow() const;
    void insereLigne();
    void supprimeLigne();
    bool quitteGrille();
    void editeDestinations(qint32 id, const QString& article, double quantite);

    std::shared_ptr<dao::Database> base_;
    std::unique_ptr<purchasing::CommandeFournisseur> commande_;
    std::unique_ptr<dao::Recordset> commandes_;  // `CmdFou`, for the extra fields
    std::unique_ptr<purchasing::OrderPrintAnswers> reponses_;
    std::unique_ptr<RechercheFamille> familles_;  // the article list's family filter
    QPointer<frmDestCdeFour> destinations_;
    QPointer<frmPiedCdeFour> pied_;
    QPointer<frmSupplement> supplement_;
    QPointer<QWidget> parent_;
    std::array<QString, kChamps> valeurs_;  // each field's value as last accepted
    QString texteEntree_;      // the cell's text on entry
    QString reserve_;          // the code reserved in the task file
    int dernierSupplement_ = -1;
    int ligne_ = -1;
    int col_ = 0;
    bool dansGrille_ = false;
    bool quitter_ = false;     // leaving: close without asking again
    bool enCharge_ = false;
    bool parque_ = false;      // the focus parked on `Focus` by the window itself
};
