#pragma once

#include "documents/footer/DepositPayment.h"
#include "documents/footer/DocumentFooter.h"
#include "documents/footer/FooterBody.h"
#include "documents/footerlines/FooterLinesParent.h"
#include "documents/engine/VatWindowParents.h"
#include "documents/footerwindow/FooterField.h"
#include "documents/schedulewindow/SchedulePanel.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "printing/engine/EditionCaller.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QScrollBar;
class frmDFEntete;

// The footer of an estimate or an invoice: its cost analysis, its totals
// with the footer lines, VAT and deposit, and the totals a user types to
// update the prices of the body.
class FooterEdition;

class frmDFPied : public QWidget,
                  public documents::ScheduleOwner,
                  public printing::PrintCallback,
                  public lists::ListOwner,
                  public VatAnalysisParent,
                  public FooterLinesParent {
    Q_OBJECT
public:
    static constexpr int kButtons = 10;

    explicit frmDFPied(QWidget* parent = nullptr);
    ~frmDFPied() override;

    void InitForm(frmDFEntete* FEntete, FooterBody* FCorps, const QString& TypeDF);
    void ActiveForm(const QString& TypeDF, const QString& Code, const QString& Titre, const QString& MesDisabled,
                    bool FlagModif, double TransAcompte, bool FlagCalcEuro);
    // Takes the body's footer information again and shows it.
    void GetInfosPied();
    bool IsPieceLock() const override { return !mesDisabled_.isEmpty(); }
    void SetTypeTva(bool FlagTVAEncais) override;
    bool GetTypeTva() const override { return footer_.header().tvaEnc; }
    void GetLettre(const QString& lettre);
    void ModifUtil(bool) {}
    // The footer-lines window edits the lines of these figures and hands
    // them back changed: the footer is modified and recomputed.
    TotauxDocument InfosPostes() const override { return footer_.figures().totaux; }
    void RetourPostes(const TotauxDocument& infos) override;
    Q_INVOKABLE void Bouton_Click(int Index);
    Q_INVOKABLE void BtnAna_Click(int Index);
    // The print engine's questions while the document prints: its code,
    // the page-fitting questions and every value go to the print values.
    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    // The list "MODREG": the chosen payment terms go into their field.
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    grid::Scroll& grille() { return schedule_.grille(); }

    ctl::StdSais* field(FooterField f) const { return fields_.value(f); }
    QLabel* currencyLabel(FooterField f) const { return currencies_.value(f); }
    const DocumentFooter& footer() const { return footer_; }
    bool modified() const { return modified_; }
    QWidget* hiddenField() const { return hidden_; }

    std::array<ctl::StdBout*, kButtons> Bouton{};
    std::array<ctl::StdBout*, 2> BtnAna{};
    ctl::StdBout* Note = nullptr;
    QGroupBox* Analyse = nullptr;
    QGroupBox* Temps = nullptr;
    QGroupBox* Avancement = nullptr;
    QGroupBox* Vide = nullptr;
    QGroupBox* Totaux = nullptr;
    QGroupBox* Reglement = nullptr;
    QLabel* NomModReg = nullptr;
    grid::GridPicture* Picture1 = nullptr;
    ctl::StdSais* Saisie1 = nullptr;
    QScrollBar* VScroll1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    QGroupBox* buildAnalysis();
    QGroupBox* buildTime();
    QGroupBox* buildProgress();
    QGroupBox* buildTotals();
    QGroupBox* buildSettlement();
    QLayout* buildButtons();
    int buttonRowWidth(const QList<QWidget*>& buttons) const;
    int screenRoom() const;
    ctl::StdSais* addField(QGroupBox* frame, FooterField f, const char* caption, const QString& format, int line,
                           int column, bool amount);
    void layoutKind();
    bool load();
    void showFigures();
    void showStates();
    void showCaption();
    void focusFirst();
    void fieldLeft(FooterField f);
    void typedTotal(FooterField f, double value);
    void typedDeposit(double value);
    void offerTransferredDeposit(double acompte);
    // The deposit's payment in the finance program (frmDFPiedDeposit.cpp):
    // false when the user cancelled the deposit typed.
    bool reconcileDeposit(double acompte, double shown);
    void switchCurrency();
    // Alt+P and Alt+T, from any field: true when taken.
    bool analysisKey(QKeyEvent* e);
    void retourCorps();
    void quitter();
    void closeWindows();

    // Settlement (frmDFPiedSettlement.cpp).
    void showSettlement();
    void retentionLeft();
    void dateRGLeft();
    bool modRegLeft();
    // F4 in a field: the payment-terms list or the calendar.
    void search(FooterField f);
    void netChanged();
    // Checks, then writes the footer and has the body write its lines, in
    // one transaction; true when saved (or nothing to save).
    bool enregistre(bool quitter = false);
    void imprime();
    void solder();
    void openLetter();
    void openNote();
    void openSupplement();
    void apresImpression();
    QString customerText() const;

    // Schedule grid (frmDFPiedSchedule.cpp).
    void buildSchedule(QGroupBox* frame);
    DueDates* scheduleLines() override { return &footer_.echeances(); }
    double scheduleNet() const override { return footer_.netApresRG(); }
    int scheduleDecimals() const override;
    QDate scheduleDocumentDate() const override { return footer_.header().date; }
    double shownDueAmount(double stored) const override;
    double storedDueAmount(double shown) const override;
    void scheduleEdited() override { modified_ = true; }
    void scheduleLeftUp() override;
    // One event handler's boundary: an error reported unloads the header,
    // and with it the document's windows.
    void guard(const char* tag, const std::function<void()>& body);

    // The body, or null once it is gone: a body window is destroyed before
    // the footer it scheduled for deletion.
    FooterBody* body() const { return bodyObject_.isNull() && bodyIsObject_ ? nullptr : body_; }

    QPointer<frmDFEntete> header_;
    FooterBody* body_ = nullptr;
    QPointer<QObject> bodyObject_;
    bool bodyIsObject_ = false;
    DocumentFooter footer_;
    QString typeDF_;
    QString layoutKind_;
    QString code_;
    QString titre_;
    QString mesDisabled_;
    bool modified_ = false;
    DepositPayment acomptePaye_;  // decided while typing, written with the save
    bool filling_ = false;
    bool loaded_ = false;
    bool currencySwitched_ = false;
    bool creationAtOpening_ = false;
    QMap<FooterField, ctl::StdSais*> fields_;
    QMap<FooterField, QLabel*> currencies_;
    QLabel* tvaReelleLabel_ = nullptr;
    QLabel* dateRGLabel_ = nullptr;
    QWidget* hidden_ = nullptr;
    documents::SchedulePanel schedule_;
    // The edition running, held by the edition itself.
    std::weak_ptr<FooterEdition> edition_;
};
