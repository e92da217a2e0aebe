/*
 * Runs the supplier price form, in which a single edit field, Cellule, is moved over a drawn grid.
 * FromElements loads the prices of an article, ActiveScroll shows the form and ValideScroll saves;
 * in between, the entries live only in grille_. Moves by key, by click or by the button go through
 * DeplaceCellule, which validates the cell being left before it places the field on the next.
 * Closing hides the form and tells the host if something changed. FromElements must come first,
 * since it sets the host that the display, the moves and the choice of a default need.
 */
#include "library/subforms/frmElemPA.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/EntryState.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/ExistenceTables.h"
#include "core/records/VerifieExistence.h"
#include "core/tables/Tables.h"
#include "library/purchase/HoteArticle.h"
#include "library/purchase/StoredPurchasePrices.h"
#include "library/subforms/PurchasePriceGridView.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/win/Beep.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace achats;

namespace {

const QString kTitre = QStringLiteral("Fournisseurs");
const QString kEtatCode = QStringLiteral("F4 : Liste des fournisseurs - Shift F4 : Fiche");

// The entry format and kind of each column (the name is not entered).
const char* const kFormats[kColonnes] = {"8;M;R;S", "20;m", "20;M", "8.P;>0;G;B", "2.2;>0;G;B", "8.P;>0;G;B"};

// Throws when no database is open, so that the handleErrors around the callers reports it and they
// need not test for it.
std::unique_ptr<dao::Recordset> fournisseurs()
{
    auto db = companyDatabase();
    if (!db)
        throw runtime::RuntimeError(3420, QStringLiteral("Objet incorrect ou n'est plus défini"));
    return records::kSupplierTable.open(db.get());
}

} // namespace

frmElemPA::frmElemPA(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmElemPA"));
    setWindowTitle(kTitre);
    surface_ = new PurchasePriceGridView(grille_, this);
    // Errors are caught here so that no exception passes through Qt's event handling.
    surface_->clic = [this](QMouseEvent* e) { handleErrors([this] { return tag(" (Sc_FMD)"); }, [&] { clic(e); }); };
    Cellule = new ctl::StdSais(surface_);
    Cellule->setObjectName(QStringLiteral("Cellule"));
    // The filter lets touche() see a key before the edit field uses it.
    Cellule->installEventFilter(this);
    connect(Cellule, &ctl::StdSais::searchRequested, this, [this] { ouvreListe(); });
    Bouton = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 0, this, [this](int n) { Bouton_Click(n); });
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Bouton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(surface_);
    layout->addLayout(boutons);
    // Keeps the window at the size its layout asks for, so the grid is neither stretched nor cut.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The field waits out of sight until placeCellule gives it the place of a cell.
    Cellule->move(-1000, 0);
}

QString frmElemPA::tag(const char* suffixe) const { return windowTitle() + QString::fromLatin1(suffixe); }

void frmElemPA::FromElements(HoteArticle* F, const QString& Code)
{
    hote_ = F;
    code_ = Code;
    change_ = false;
    charge_ = false;
    grille_.vide();
    handleErrors([this] { return tag(" (Sc_IS)"); }, [this] {
        auto db = companyDatabase();
        if (db)
            ChargePrixAchat(*db, code_, grille_);
        // Reached only when the load did not throw; otherwise charge_ stays false.
        charge_ = true;
    });
    surface_->update();
}

void frmElemPA::ActiveScroll(int NumPA)
{
    if (!hote_)
        return;
    setWindowTitle(kTitre + QStringLiteral(" [") + hote_->GetLibelle() + QStringLiteral("]"));
    // A number outside 0 to kLignes counts as no default: 5 becomes 0.
    grille_.setDefaut(NumPA >= 0 && NumPA <= kLignes ? NumPA : 0);
    // change_ covers one showing of the form and decides whether the host is told at closing;
    // whether to save is decided from the grid's own flag.
    change_ = false;
    ligne_ = 1;
    col_ = 0;
    QWidget* parent = hote_->fenetre() ? hote_->fenetre() : QApplication::activeWindow();
    OuvreFeuille(parent, this, Cellule);
    placeCellule();
    surface_->update();
    Cellule->setFocus();
}

QString frmElemPA::ModifPaNetExterne(int NumPA, double PaNet)
{
    const QString resultat = grille_.ModifPaNetExterne(NumPA, PaNet);
    // The field lies over its cell and hides the drawn text, so repainting the surface would not
    // show the new price there.
    if (resultat.isEmpty() && ligne_ == NumPA && isVisible())
        Cellule->SetText(grille_.texte(ligne_, col_));
    surface_->update();
    return resultat;
}

// True when the prices were written or needed no writing, false when the write failed. A non-empty
// NewCode becomes the article's code once the write succeeds.
bool frmElemPA::ValideScroll(const QString& NewCode)
{
    if (!hote_)
        return true;
    QString code = code_;
    bool modifie = grille_.modifie();
    // Another code forces a write even if no price was touched, as the rows must exist under that
    // code.
    if (!NewCode.isEmpty() && NewCode != code_) {
        code = NewCode;
        modifie = true;
    }
    const bool fourniture = hote_->GetType() == QLatin1String("F");
    // For an article of a type other than "F", one filled row is enough to write, even with
    // nothing modified.
    if (!fourniture)
        for (int ligne = 1; ligne <= kLignes; ++ligne)
            modifie = modifie || !grille_.estVide(ligne);
    if (!modifie)
        return true;
    bool ecrit = false;
    handleErrors([this] { return tag(" (VS) - ElemPA"); }, [&] {
        auto db = companyDatabase();
        ecrit = db && EcritPrixAchat(*db, code, grille_, fourniture);
    });
    // The code and the flag move on only after a success, so a failed save can be tried again with
    // the same data.
    if (ecrit) {
        code_ = code;
        grille_.setModifie(false);
    }
    return ecrit;
}

void frmElemPA::FromZUVListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton)
{
    // The choice is taken only if it comes from the supplier list and the field still stands on
    // the code column; otherwise it would overwrite another entry.
    if (indexBouton != 0 || !F || TypeListe.compare(QLatin1String("FOURNI"), Qt::CaseInsensitive) != 0 || col_ != ColCode)
        return;
    handleErrors([this] { return tag(" (DD)"); }, [&] {
        // From here the chosen code follows the same path as a typed one.
        Cellule->SetText(F->GetID().toString());
        valideCellule();
        Cellule->apresPlacement();
    });
}

void frmElemPA::Bouton_Click(int Index)
{
    if (Index != 0)
        return;
    // A refused entry keeps the form open with the field on the faulty cell.
    if (!DeplaceCellule(kValide))
        return;
    LibereFeuille(this);
    hide();
    Cellule->move(-1000, Cellule->y());
    surface_->update();
    AfficheEtat(QString());
    // The host hears of a change only if a cell or the default was changed since the form was
    // shown.
    if (change_ && hote_)
        hote_->ModifUtil();
    change_ = false;
}

// The cell's text, when it changed, goes into the grid and is validated.
bool frmElemPA::valideCellule()
{
    const forms::EntryState entry = forms::entryState(Cellule, texteEntree_);
    // An unchanged text passes without a check; any state other than Same or Changed counts as a
    // refusal.
    if (entry != forms::EntryState::Changed)
        return entry == forms::EntryState::Same;
    // The grid validates its own text, so the new one must be stored first; texteEntree_ goes
    // along as the text from before.
    grille_.setTexte(ligne_, col_, Cellule->Text());
    const ResultatCellule r = grille_.valideCellule(ligne_, col_, texteEntree_, *hote_,
                                                    [this](const QString& code) { return verifieFournisseur(code); });
    if (!r.message.isEmpty())
        AfficheMessage(r.message);
    // Shows what the grid now holds, whether the entry was accepted or not, since validation may
    // have altered it.
    Cellule->SetText(grille_.texte(ligne_, col_));
    surface_->update();
    if (!r.accepte)
        return false;
    // The accepted text becomes the reference, so leaving the cell again without typing does not
    // validate it twice.
    texteEntree_ = grille_.texte(ligne_, col_);
    change_ = true;
    return true;
}

// The existence check of a supplier code typed in the edit field, in the
// given mode, against the entry text of the cell.
bool frmElemPA::existeFournisseur(qint16 mode, dao::Recordset* table, const QString& code)
{
    ContexteExistence c = records::existenceContext(
        records::kSupplierTable, table,
        {.mode = mode, .form = this, .codeField = Cellule, .code = code, .previous = texteEntree_});
    return VerifieExistence(c);
}

// Three answers: nothing when the code is refused, an empty name for an empty code, otherwise the
// supplier's name. The name is read from the current row of the table, so the existence check must
// come first and use the same recordset.
std::optional<QString> frmElemPA::verifieFournisseur(const QString& code)
{
    auto table = fournisseurs();
    if (!existeFournisseur(kExistenceMessage, table.get(), code))
        return std::nullopt;
    if (code.isEmpty())
        return QString();
    return LitValeurChamp(table.get(), QStringLiteral("Nom")).toString();
}

// Tells whether the entry was accepted, not whether the field moved: a click on a cell that takes
// no entry still returns true. An exception during validation leaves the answer false.
bool frmElemPA::DeplaceCellule(int code, int ligne, int col)
{
    if (!hote_)
        return false;
    bool accepte = false;
    handleErrors([this] { return tag(" (Sc_D)"); }, [&] {
        Cellule->avantDeplacement();
        Cellule->validateEntry();
        if (!valideCellule()) {
            // The field stays where it is and gets the focus back, so the entry can be corrected.
            Cellule->apresPlacement();
            Cellule->setFocus();
            return;
        }
        accepte = true;
        if (code == kClic) {
            if (ligne >= 1 && ligne <= kLignes && colonneSaisie(col)) {
                ligne_ = ligne;
                col_ = col;
            }
        } else {
            const Cible cible = CibleDeplacement(code, ligne_, col_);
            if (cible.bip)
                win::Beep();
            ligne_ = cible.ligne;
            col_ = cible.col;
        }
        // When validating, the form is about to be hidden, so the field is not placed again.
        if (code != kValide)
            placeCellule();
        Cellule->apresPlacement();
    });
    return accepte;
}

void frmElemPA::placeCellule()
{
    handleErrors([this] { return tag(" (Sc_MC)"); }, [this] {
        // Format and type depend on the column and are set before the text goes in.
        Cellule->setFormat(QString::fromLatin1(kFormats[col_]));
        Cellule->setTypeChamp(col_ >= ColPublic ? 1 : 0);
        Cellule->SetText(grille_.texte(ligne_, col_));
        // Read back from the field rather than from the grid, so that the later comparison starts
        // from the text as the field holds it.
        texteEntree_ = Cellule->Text();
        Cellule->setGeometry(surface_->cellule(ligne_, col_));
        Cellule->show();
        AfficheEtat(col_ == ColCode ? kEtatCode : QString());
    });
}

void frmElemPA::ChoisitFournisseurDefaut(int n)
{
    if (!hote_)
        return;
    // An empty message means the choice was accepted; only then does it count as a change.
    const QString message = grille_.ChoisitFournisseurDefaut(n, *hote_);
    if (!message.isEmpty())
        AfficheMessage(message, QStringLiteral("Information"));
    else
        change_ = true;
    surface_->update();
    Cellule->setFocus();
}

void frmElemPA::clic(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // Titles are tested first; rows start at 1, so 0 can stand for no title. Choosing a default
    // does not move the field or validate its text.
    if (const int n = surface_->ligneTitreEn(p)) {
        ChoisitFournisseurDefaut(n);
        return;
    }
    int ligne = 0;
    int col = 0;
    if (surface_->celluleEn(p, ligne, col) && colonneSaisie(col))
        DeplaceCellule(kClic, ligne, col);
    // A click elsewhere, or on a column without entry, only gives the focus back to the field.
    Cellule->setFocus();
}

void frmElemPA::ouvreListe()
{
    if (col_ != ColCode)
        return;
    // The supplier picked in the list is taken in by FromZUVListe.
    lists::OuvreListe(this, QStringLiteral("FOURNI"), this, QStringLiteral("Recherche"));
}

// The supplier record on the typed code.
void frmElemPA::ouvreFiche()
{
    if (col_ != ColCode)
        return;
    auto table = fournisseurs();
    existeFournisseur(kExistenceOpen, table.get(), Cellule->Text().trimmed());
}

// The navigation keys of the edit field as movement codes; 0 for the others.
// Left and Right move the caret inside the text and leave it at its ends.
int frmElemPA::mouvement(const QKeyEvent* e) const
{
    // The keypad flag is dropped so that arrows and Enter of the numeric keypad count like the
    // others.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    // While text is selected, Left and Right stay with the field. With no selection and the caret
    // after the last character of "ABC", Right leaves the cell; after the B it only moves the
    // caret.
    const bool auBord = !Cellule->hasSelectedText();
    switch (e->key()) {
    case Qt::Key_Up:
        return mods == Qt::NoModifier ? kHaut : 0;
    case Qt::Key_Down:
        return mods == Qt::NoModifier ? kBas : 0;
    case Qt::Key_Left:
        return mods == Qt::NoModifier && auBord && Cellule->cursorPosition() == 0 ? kGauche : 0;
    case Qt::Key_Right:
        return mods == Qt::NoModifier && auBord && Cellule->cursorPosition() == Cellule->text().size() ? kDroite : 0;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return mods == Qt::NoModifier ? kDroite : 0;
    case Qt::Key_Backtab:
        // Backtab comes with Shift held, so the modifiers are not tested as they are for Tab.
        return kGauche;
    case Qt::Key_PageUp:
        return kPageHaut;
    case Qt::Key_PageDown:
        return kPageBas;
    default:
        return 0;
    }
}

// Keys of the edit field and of the form; true when handled.
bool frmElemPA::touche(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::AltModifier && e->key() >= Qt::Key_1 && e->key() <= Qt::Key_3) {
        // The digit keys have consecutive codes, so Alt+2 gives 2, the row number.
        ChoisitFournisseurDefaut(e->key() - Qt::Key_0);
        return true;
    }
    // Escape does the same as F2: it validates and closes, and does not undo the entries.
    if (e->key() == Qt::Key_Escape || (e->key() == Qt::Key_F2 && mods == Qt::NoModifier)) {
        Bouton_Click(0);
        return true;
    }
    if (e->key() == Qt::Key_F4 && col_ == ColCode) {
        handleErrors([this] { return tag(" (FKD)"); }, [&] {
            if (mods == Qt::ShiftModifier)
                ouvreFiche();
            else if (mods == Qt::NoModifier)
                ouvreListe();
        });
        // On the code column F4 counts as handled whatever the modifiers, even those that open
        // nothing.
        return true;
    }
    if (const int code = mouvement(e)) {
        DeplaceCellule(code);
        return true;
    }
    int vk = ctl::virtualKey(e);
    // Plain printable characters are typing and stay with the field; the remaining keys go to the
    // general form handling, and a vk of 0 after it means the key was used.
    if (vk == 0 || (e->key() >= Qt::Key_Space && e->key() <= Qt::Key_AsciiTilde && mods == Qt::NoModifier))
        return false;
    GereToucheFeuille(this, vk, int(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)));
    return vk == 0;
}

bool frmElemPA::eventFilter(QObject* watched, QEvent* e)
{
    // Returning true stops the key before the field receives it.
    if (watched == Cellule && e->type() == QEvent::KeyPress && touche(static_cast<QKeyEvent*>(e)))
        return true;
    return QWidget::eventFilter(watched, e);
}

// Takes the keys that reach the form itself, for example while the button has the focus.
void frmElemPA::keyPressEvent(QKeyEvent* e)
{
    if (!touche(e))
        QWidget::keyPressEvent(e);
}

void frmElemPA::closeEvent(QCloseEvent* e)
{
    // The close box validates and keeps the form loaded.
    e->ignore();
    // Same path as the button, so a refused entry also keeps the window open.
    Bouton_Click(0);
}
