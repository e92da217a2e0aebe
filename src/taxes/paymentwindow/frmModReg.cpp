/*
 * Builds and runs the entry window of one payment-terms record: widgets are created first,
 * charge() prepares the grid, SetCls() gives the record, and AfficheDonnees() copies it to the
 * screen. Typed text goes back to the record when a header field is left, and both fields and grid
 * lines are copied again before Maj() is called. Keys pass through touchePreview() and buttons
 * through Bouton_Click(), and the outcome is told to the record with setIndexBouton(). The flags
 * loaded_ and unloading_ silence handlers while the window is being set up or taken down, and
 * dernierControle_ remembers where the focus must return.
 */
#include "taxes/paymentwindow/frmModReg.h"

#include "company/preferences/PreferenceStore.h"
#include "core/errors/GereErreur.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FieldRows.h"
#include "core/forms/FormOpening.h"
#include "core/forms/Tooltips.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/records/Fiche.h"
#include "core/tables/Tables.h"
#include "grid/view/GridBinding.h"
#include "grid/view/GridPicture.h"
#include "grid/view/ImageCanvas.h"
#include "grid/view/SaisEditor.h"
#include "grid/view/WidgetSurface.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/runtime/Conversions.h"
#include "platform/win/Beep.h"
#include "taxes/payment/ClsRgl.h"
#include "taxes/payment/WindowHelp.h"
#include "taxes/paymentwindow/FormPlaces.h"
#include "taxes/paymentwindow/ScrollGridSettings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kTitre = QStringLiteral("Mode règlement");
constexpr int kAide = 579;
constexpr int kVkPageUp = 33;
constexpr int kVkPageDown = 34;
constexpr int kVkF9 = 120;
constexpr int kVkF10 = 121;
constexpr int kVkF11 = 122;

} // namespace

// Only creates widgets. The preference, the database and the grid wait for charge(), and the
// record for SetCls().
frmModReg::frmModReg(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmModReg"));
    setWindowTitle(kTitre);
    build();
}

// The binding goes first: the widgets going away must not call a grid that
// is already gone.
frmModReg::~frmModReg()
{
    // unload() puts unloading_ back to the value it found, so setting it here keeps champQuitte()
    // quiet until the window is gone.
    unloading_ = true;
    if (loaded_)
        unload();
    embedded_.release();
    // The grid was set up with a bare pointer taken from base_, so it is cleared while base_ still
    // holds the database.
    grid_.setDataBase(nullptr);
}

void frmModReg::build()
{
    auto* fields = new QGridLayout;
    const char* const captions[] = {"Code:", "Libellé:"};
    const char* const formats[] = {"A4 Car=M Fil=@C@L Sel=-1", "A30 Car=m"};
    for (int i = 0; i < 2; ++i) {
        auto* field = new ctl::StdSais(this);
        field->setObjectName(QStringLiteral("Saisie%1").arg(i));
        field->setEntryFormat(QString::fromLatin1(formats[i]));
        Saisie[size_t(i)] = field;
        // The filter sends the field's key presses to touchePreview() before the field itself
        // handles them.
        field->installEventFilter(this);
        connect(field, &ctl::StdSais::gotFocus, this, [this, i] { fieldEntered(i); });
        connect(field, &ctl::StdSais::lostFocus, this, [this, i] { champQuitte(i); });
        forms::addFieldRow(fields, i, forms::fieldCaption(this, QString::fromUtf8(captions[i]), i, field), {field});
    }
    Saisie[0]->setMaximumWidth(Saisie[0]->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 16);
    Saisie[1]->setMinimumWidth(Saisie[1]->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 30);
    // SetText() can raise this signal as well as typing, so codeChange() has to cope with changes
    // made by the program.
    connect(Saisie[0], &QLineEdit::textChanged, this, [this] { codeChange(); });

    Picture1 = new grid::GridPicture(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // The scroll bar and the cell editor are children of the picture and stay out of the layouts:
    // they belong to the grid's surface.
    VScroll1 = new QScrollBar(Qt::Vertical, Picture1);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    Saisie1 = new ctl::StdSais(Picture1);
    Saisie1->setObjectName(QStringLiteral("Saisie1"));
    Saisie1->resize(60, 18);
    Info = new QLabel(this);
    Info->setObjectName(QStringLiteral("Info"));
    Info->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(Info);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Picture1, 1);
    layout->addLayout(totalRow);
    // Has to run before the next line, because it creates PanelBouton.
    buildButtons();
    layout->addWidget(PanelBouton);
}

void frmModReg::buildButtons()
{
    PanelBouton = new QWidget(this);
    PanelBouton->setObjectName(QStringLiteral("PanelBouton"));
    PanelBouton->installEventFilter(this);
    struct Def {
        int index;
        const char* caption;
        const char* tip;
    };
    // Created in the order the key service reads them: F8 is 154's.
    const Def defs[] = {
        {kQuitter, "&Quitter;Ech", ""},
        {kValider, "&Valider;F2", ""},
        {kInserer, "&Insèrer;Inser", "Insérer une ligne"},
        {kSupprimer, "&Suppr.;Suppr", "Supprimer une ligne"},
        {kNote, "&Note;F12", "Note"},
        {kSuivant, "&Restaurer;F8", "Mode règlement suivant"},
        {kPrecedent, "&Restaurer;F8", "Mode règlement précédent"},
    };
    // Bouton is keyed by these indexes, and the same number is what Bouton_Click() receives.
    for (const Def& d : defs) {
        ctl::StdBout* b = ctl::boutonIndexe(QString::fromUtf8(d.caption), d.index, PanelBouton,
                                            [this](int n) { Bouton_Click(n); });
        b->setTag(QString::fromUtf8(d.tip));
        forms::showTooltipOnHover(b);
        Bouton[d.index] = b;
    }
    // Two rows keep the window narrow: the line and record buttons, then
    // validation.
    auto* rows = new QVBoxLayout(PanelBouton);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    for (int i : {kInserer, kSupprimer, kNote})
        top->addWidget(Bouton[i]);
    top->addStretch();
    // Previous stands to the left of next on screen, the reverse of their creation order.
    for (int i : {kPrecedent, kSuivant})
        top->addWidget(Bouton[i]);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Bouton[kValider]);
    bottom->addWidget(Bouton[kQuitter]);
    rows->addLayout(top);
    rows->addLayout(bottom);
    // Both need a current grid line, so they stay disabled until the cell editor takes the focus
    // and grilleAFocus() enables them.
    for (int i : {kInserer, kSupprimer})
        Bouton[i]->setEnabled(false);
}

// A second call returns true at once. After an exception, an answer of 1 from GereErreur() leaves
// the window unloaded and returns false; with another answer the window counts as loaded even if
// the grid's setup was cut short, which is why resizeEvent() also tests finParamDone().
bool frmModReg::charge()
{
    if (loaded_)
        return true;
    setProperty("HelpContext", kAide);
    resetState();
    try {
        // The whole-months answer offered to a new delay.
        const QString pref = GetPref(QStringLiteral("MODRME")).trimmed().toUpper();
        // Only the first letter counts: " oui" is trimmed and raised to "OUI" and gives "O", while
        // an empty preference gives "N".
        meDefaut_ = pref.startsWith(QLatin1Char('O')) ? QStringLiteral("O") : QStringLiteral("N");
        // Must come before InitialiseGrille(), which hands this database to the grid.
        base_ = companyDatabase();
        InitialiseGrille();
        // Set after the grid's setup, so that resizes made while the position is restored are
        // ignored by resizeEvent().
        loaded_ = true;
    } catch (...) {
        if (GereErreur(QStringLiteral("Modes de règlement (FL)")) == 1)
            return false;
        loaded_ = true;
    }
    forms::ownTooltipsWhileActive(this);
    return loaded_;
}

void frmModReg::resetState()
{
    mode_ = -1;
    total_.reset();
    note_.clear();
    // Also cancels a validation already queued by planifieValidation(), whose timer tests this
    // flag before acting.
    validationPrevue_ = false;
    dernierControle_ = nullptr;
}

void frmModReg::unload()
{
    if (!loaded_)
        return;
    const bool wasUnloading = unloading_;
    unloading_ = true;
    // A failure to save the settings is only reported, so the rest of the unloading still takes
    // place.
    report("(FU)", [this] {
        taxes::ScrollGridSettings settings(grid_);
        StockeParametrageFiche(this, settings);
    });
    resetState();
    // Cleared before hide(), so that focus and activation events caused by hiding find the window
    // unloaded and do nothing.
    loaded_ = false;
    AfficheEtat(QString());
    hide();
    if (ClsRgl* cls = cls_) {
        // The member is emptied before the record is told, so nothing that the notice sets off can
        // reach the record through this window.
        cls_ = nullptr;
        cls->setIndexBouton(0);
    }
    unloading_ = wasUnloading;
}

// The window borrows the record and does not delete it; unload() drops the pointer.
void frmModReg::SetCls(ClsRgl* mCls)
{
    cls_ = mCls;
}

void frmModReg::ActiveForm(QWidget*, int flag)
{
    AfficheDonnees(flag);
}

// The flag chooses the mode: 0 modifies an existing record with its code locked, 1 creates, 2
// copies, and 3 creates or modifies according to the label. Without a record nothing changes.
void frmModReg::AfficheDonnees(int flag)
{
    if (!cls_)
        return;
    try {
        mode_ = flag;
        Bouton[kSuivant]->setEnabled(flag == 0);
        Bouton[kPrecedent]->setEnabled(flag == 0);
        Saisie[0]->SetText(cls_->vCode());
        Saisie[1]->SetText(cls_->vNom());
        // Comes after the texts are set, since a changed code runs codeChange(), which acts on the
        // controls too.
        Saisie[0]->setEnabled(flag != 0);
        note_ = cls_->vNote();
        remplitGrille();
        QString suffixe;
        switch (flag) {
        // Reads the label just filled in above: in mode 3 an empty label shows "[Créer]", any
        // other "[Modifier]".
        case 3: suffixe = Saisie[1]->Text().isEmpty() ? QStringLiteral(" [Créer]") : QStringLiteral(" [Modifier]"); break;
        case 2: suffixe = QStringLiteral(" [Copier]"); break;
        case 1: suffixe = QStringLiteral(" [Créer]"); break;
        case 0: suffixe = QStringLiteral(" [Modifier]"); break;
        default: break;
        }
        if (windowTitle() != kTitre + suffixe)
            setWindowTitle(kTitre + suffixe);
        QWidget* champ = flag == 0 ? Saisie[1] : Saisie[0];
        // Remembered even when the window is inactive and the focus is not moved. It also makes
        // quitteGrille() see a header field, not the grid, as the last place.
        dernierControle_ = champ;
        if (isActiveWindow() && QApplication::focusWidget() != champ)
            taxes::ActiveOnglet(champ);
        OuvreMemo(2, this, Bouton[kNote], note_);
    } catch (...) {
        GereErreur(windowTitle() + QStringLiteral("(AFFD)"));
    }
}

// Shows total_ as it stands; the caller must have brought the sum up to date first.
void frmModReg::afficheTotal()
{
    Info->setText(runtime::CStr(total_.value()));
}

bool frmModReg::actif() const
{
    return loaded_ && isActiveWindow();
}

// Header fields ---------------------------------------------------------

void frmModReg::fieldEntered(int index)
{
    report(" (SGF)", [&] {
        // Key help is shown for the code field alone, where F11 proposes a free code.
        if (index == 0)
            taxes::AfficheAideTouches(false, false, true);
        else
            AfficheEtat(QString());
        // With the focus in the header there is no grid line to act on, so insert and delete are
        // disabled.
        grilleAFocus(false);
        dernierControle_ = Saisie[size_t(index)];
    });
}

void frmModReg::champQuitte(int index)
{
    // Switching to another window also takes the focus away; that must not check the field or
    // raise an error.
    if (!loaded_ || unloading_ || !isActiveWindow())
        return;
    guard("(SLF)", [&] {
        // Going to the quit button skips the check, so a bad entry cannot hold the user in the
        // window.
        if (QApplication::focusWidget() == Bouton[kQuitter])
            return;
        ctl::StdSais* field = Saisie[size_t(index)];
        QString erreur;
        field->GetMessageErreur(erreur);
        // A refused text is shown as an error and never reaches the record here.
        if (!erreur.isEmpty()) {
            AfficheErreurSaisie(field);
            return;
        }
        dernierControle_ = field;
        if (!cls_)
            return;
        if (index == 0)
            cls_->setVCode(field->Text());
        else
            cls_->setVNom(field->Text());
    });
}

void frmModReg::codeChange()
{
    if (!loaded_)
        return;
    guard("(SC)", [this] { ActiveControles(this, Saisie[0], Saisie[1]); });
}

void frmModReg::proposeFirstFreeCode()
{
    if (!cls_)
        return;
    // The search starts from what is already typed; an empty answer leaves the field unchanged.
    const QString code = cls_->NextFreeCode(Saisie[0]->Text(), true);
    if (!code.isEmpty())
        Saisie[0]->SetText(code);
}

// Keys ------------------------------------------------------------------

// The window sees every key of its fields first, as the key preview of the
// original window did.
bool frmModReg::touchePreview(QWidget* source, QKeyEvent* e)
{
    if (!actif())
        return false;
    // Stays false if the body throws before deciding, and the key then goes on to the widget.
    bool drop = false;
    guard(" (FKD)", [&] {
        int key = ctl::virtualKey(e);
        const int shift = ctl::shiftState(e->modifiers());
        switch (key) {
        // The key is consumed either way; outside an enabled code field it only beeps.
        case kVkF11:
            if (source == Saisie[0] && Saisie[0]->isEnabled())
                proposeFirstFreeCode();
            else
                win::Beep();
            drop = true;
            return;
        case kVkPageUp:
        case kVkPageDown:
        case kVkF9:
        case kVkF10: {
            const int index = key == kVkPageUp ? kPrecedent : key == kVkPageDown ? kSuivant : key == kVkF9 ? kInserer : kSupprimer;
            // A disabled button is not pressed, yet its key is still consumed.
            if (Bouton[index]->isEnabled())
                Bouton_Click(index);
            drop = true;
            return;
        }
        default:
            break;
        }
        // The grid's own keys, such as Ctrl+L and Ctrl+M, are tried before the button labels.
        if (source == Saisie1 && toucheGrille(e)) {
            drop = true;
            return;
        }
        // A key that presses a button goes no further.
        const QString word = forms::keyWord(key);
        bool pressed = false;
        for (const auto& [index, b] : Bouton) {
            const QString label = b->keyLabel().trimmed().toUpper();
            // An empty label is excluded because contains() would find it in every word, and a
            // disabled button does not match.
            pressed = pressed || (!label.isEmpty() && word.contains(label) && b->isEnabled());
        }
        // Key 112 is passed on even when no button matches, but that alone does not drop it.
        if (pressed || key == 112)
            GereToucheFeuille(this, key, shift);
        // A key with no virtual code still types its character: the comma of
        // a share, the slash of a label.
        drop = pressed || (key == 0 && e->text().isEmpty()) || e->key() == Qt::Key_Escape;
    });
    return drop;
}

void frmModReg::keyPressEvent(QKeyEvent* e)
{
    if (!touchePreview(this, e))
        QWidget::keyPressEvent(e);
}

bool frmModReg::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (watched == Saisie[0] || watched == Saisie[1] || watched == Saisie1))
        return touchePreview(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(e));
    // The event is noted and not consumed, so the editor still receives its focus normally.
    if (watched == Saisie1 && e->type() == QEvent::FocusIn)
        grilleAFocus(true);
    // A press on the panel's bare surface gives the focus back to the last control and goes no
    // further.
    if (watched == PanelBouton && e->type() == QEvent::MouseButtonPress) {
        focusRetour();
        return true;
    }
    // While the code is empty, mouse moves over the grid are swallowed.
    if (watched == Picture1 && e->type() == QEvent::MouseMove && Saisie[0]->Text().isEmpty())
        return true;
    return QWidget::eventFilter(watched, e);
}

void frmModReg::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && loaded_)
        AfficheEtat(QString());
}

void frmModReg::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The layout is applied first, so that the grid measures the picture at its new size.
    if (layout())
        layout()->activate();
    if (!loaded_ || isMinimized() || !grid_.finParamDone())
        return;
    guard("(RS)", [this] {
        grid_.InitFnctTaille();
        grid_.Refresh();
    });
}

void frmModReg::closeEvent(QCloseEvent* e)
{
    // The test on unloading_ keeps a close that happens during unload() from starting it again.
    if (loaded_ && !unloading_)
        unload();
    e->accept();
}

// Buttons ---------------------------------------------------------------

void frmModReg::focusRetour()
{
    // The pointer is a QPointer and reads as null once its widget is destroyed; a disabled or
    // hidden control is not given the focus.
    if (dernierControle_ && dernierControle_->isEnabled() && dernierControle_->isVisible())
        DonneFocus(dernierControle_);
}

void frmModReg::Bouton_Click(int Index)
{
    // Mouse and keys both arrive here, so the tests for an active window and a record are made
    // once for all buttons.
    if (!actif() || !cls_)
        return;
    try {
        switch (Index) {
        case kQuitter:
            // Quitting empties the record's code and answers 0, without saving or closing the
            // window here.
            cls_->setVCode(QString());
            cls_->setIndexBouton(0);
            break;
        case kValider:
            valide();
            break;
        case kInserer:
            // A mouse click may have moved the focus to the button; it returns to the cell before
            // the grid changes its lines.
            focusRetour();
            insereLigne();
            break;
        case kSupprimer:
            focusRetour();
            supprimeLigne();
            break;
        case kNote:
            focusRetour();
            openNote();
            break;
        case kSuivant:
        case kPrecedent:
            changeFiche(Index);
            break;
        default:
            break;
        }
    } catch (...) {
        GereErreur(QStringLiteral("Modes de règlement (BC)"));
    }
}

// The grid is left first, so that the cell and line checks run; a cell
// that refuses keeps the focus, and nothing is saved.
bool frmModReg::quitteGrille()
{
    // When a header field was entered last there is no cell to leave, and saving may go on.
    if (dernierControle_ != Saisie1)
        return true;
    retourentete2();
    // The editor still holding the focus means that the cell refused to be left.
    return !Saisie1->hasFocus();
}

void frmModReg::enregistreGrille()
{
    // Written again although champQuitte() does it too: a key such as F2 can validate while the
    // field still has the focus.
    cls_->setVCode(Saisie[0]->Text());
    cls_->setVNom(Saisie[1]->Text());
    for (int i = 1; i <= ClsRgl::kMaxLines; ++i)
        taxes::copyLineToRecord(*cls_, i, i <= grid_.CurMaxLigne() ? ligne(i) : taxes::TermsLine());
}

void frmModReg::valide()
{
    if (!quitteGrille())
        return;
    enregistreGrille();
    // An answer of 1 leaves the window as it is for more typing; any other tells the record that
    // validation is done.
    if (cls_->Maj() != 1)
        cls_->setIndexBouton(1);
}

// The lines typed go into the record before it is saved: moving on must
// not lose them.
void frmModReg::changeFiche(int index)
{
    if (!quitteGrille())
        return;
    enregistreGrille();
    // On an answer of 1 the move is given up and the current record stays on screen.
    if (cls_->Maj() == 1)
        return;
    // The screen is refilled only if there was a record to move to.
    if (index == kSuivant ? cls_->Suivant() : cls_->Precedent())
        AfficheDonnees(0);
    focusRetour();
}

void frmModReg::openNote()
{
    const QString titre = QStringLiteral("Note [Mode règlement ") + Saisie[0]->Text() + QLatin1Char(']');
    // The note reaches the record only when OuvreMemo() answers true; saving it is left to a later
    // Maj().
    if (OuvreMemo(1, this, Bouton[kNote], note_, titre))
        cls_->setVNote(note_);
}
