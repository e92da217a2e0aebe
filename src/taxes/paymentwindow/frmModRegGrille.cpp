// The payment-terms window's grid: its columns, the line rules applied as
// cells and lines are entered and left, the running total and the grid's
// own keys.
#include "taxes/paymentwindow/frmModReg.h"

#include "core/errors/GereErreur.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "grid/model/Colonne.h"
#include "grid/model/GridCodes.h"
#include "grid/view/GridPicture.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/entry/EntryCheck.h"
#include "platform/win/Beep.h"
#include "taxes/payment/ClsRgl.h"
#include "taxes/paymentwindow/FormPlaces.h"
#include "taxes/paymentwindow/ScrollGridSettings.h"
#include "taxes/paymentwindow/TermsColumns.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScrollBar>
#include <QTimer>

namespace {

const QString kPour = QString::fromLatin1(taxes::kColPour);
const QString kType = QString::fromLatin1(taxes::kColType);
const QString kMois = QString::fromLatin1(taxes::kColMois);
const QString kJours = QString::fromLatin1(taxes::kColJours);
const QString kJour = QString::fromLatin1(taxes::kColJour);
const QString kMode = QString::fromLatin1(taxes::kColMode);
const QString kErreurSaisie = QStringLiteral("Erreur saisie");

// Highlight colour and behaviour: cells and lines entered and left with
// their callbacks, values in memory, up from line 1 to the header fields,
// sorting on a title press.
constexpr quint32 kCouleurInverse = 65535;
constexpr int kStyleGrille = 8318;
// Default size of the window, in twips.
constexpr int kHauteur = 3500;
constexpr int kLargeur = 6000;

} // namespace

void frmModReg::InitialiseGrille()
{
    if (grid_.finParamDone())
        return;
    // The titles and every line in view.
    Picture1->setMinimumHeight((ClsRgl::kMaxLines + 1) * (qMax(16, Picture1->fontMetrics().height() + 2)) + 8);
    layout()->activate();
    grid_.setMajEcran(false);
    taxes::RestaurePositionFiche(this, kHauteur, kLargeur, PanelBouton);
    layout()->activate();
    embedded_.setUp(grid_, this, Picture1, Saisie1, VScroll1,
                    {.host = this,
                     .database = base_.get(),
                     .type = QStringLiteral("MODER") + currentStationNumber(),
                     .columns = taxes::defaultTermsLayout(),
                     .style = kStyleGrille,
                     .maxLines = ClsRgl::kMaxLines,
                     .inverseColour = kCouleurInverse,
                     .fontHighLines = true});
    // Installed after the binding, so the window sees keys and moves first.
    Saisie1->installEventFilter(this);
    Picture1->installEventFilter(this);
}

bool frmModReg::DescriptionColonne(const QString&, grid::Colonne& c, const QString& Ident)
{
    bool found = false;
    report("(DC)", [&] { found = taxes::describeTermsColumn(c, Ident); });
    return found;
}

taxes::TermsLine frmModReg::ligne(int numero)
{
    taxes::TermsLine l;
    l.pour = grid_.DonneeL(numero, kPour).toDouble();
    l.typeP = grid_.DonneeL(numero, kType).toString().trimmed().toUpper();
    l.moisEntier = grid_.DonneeL(numero, kMois).toString().trimmed().toUpper();
    l.nj = qRound(grid_.DonneeL(numero, kJours).toDouble());
    l.jour = qRound(grid_.DonneeL(numero, kJour).toDouble());
    l.modeP = grid_.DonneeL(numero, kMode).toString().trimmed().toUpper();
    return l;
}

// Only the cells whose value changes are written (and redrawn).
void frmModReg::ecritLigne(int numero, const taxes::TermsLine& l)
{
    const auto put = [&](const QString& col, const QVariant& v) {
        if (!grid::sameValue(grid_.DonneeL(numero, col), v) || grid_.DonneeL(numero, col).isNull())
            grid_.setDonneeL(numero, col, v);
    };
    put(kPour, l.pour);
    put(kMode, l.modeP);
    put(kType, l.typeP);
    put(kJours, l.nj);
    put(kJour, l.jour);
    put(kMois, l.moisEntier);
}

void frmModReg::remplitGrille()
{
    grid_.setMajEcran(false);
    total_.reset();
    taxes::ScrollGridSettings settings(grid_);
    taxes::VideGrille(settings);
    int suivante = 0;
    for (int i = 1; i <= ClsRgl::kMaxLines; ++i) {
        if (cls_->vPour(i) == 0)
            continue;
        taxes::TermsLine l;
        l.pour = cls_->vPour(i);
        l.modeP = cls_->vModeP(i);
        l.typeP = cls_->vTypeP(i);
        l.nj = cls_->vNj(i);
        l.jour = cls_->vJour(i);
        l.moisEntier = cls_->vMoisEntier(i) ? QStringLiteral("O") : QStringLiteral("N");
        ecritLigne(++suivante, l);
        total_.add(l.pour);
    }
    // The cursor stands on the first share without entering it.
    grid_.setModePlacementInitial(true);
    grid_.MoveCellule(1, kPour);
    grid_.setModePlacementInitial(false);
    grid_.setMajEcran(true);
    grid_.Refresh();
    afficheTotal();
}

// Summed from the lines rather than kept by differences: a copied line or a
// refused cell cannot leave it wrong.
void frmModReg::recalculeTotal()
{
    total_.reset();
    for (int i = 1; i <= grid_.CurMaxLigne(); ++i)
        total_.add(grid_.DonneeL(i, kPour).toDouble());
}

void frmModReg::typeParDefaut()
{
    if (grid_.Donnee(kType).toString().trimmed().isEmpty())
        grid_.setDonnee(kType, QStringLiteral("C"));
}

// The current line made coherent with its payment type, and its cells
// locked or opened to match.
void frmModReg::appliqueRegles()
{
    const int n = grid_.CurLig();
    taxes::TermsLine l = ligne(n);
    const taxes::LineCells cells = taxes::applyLineRules(l, meDefaut_);
    ecritLigne(n, l);
    const auto open = [this](const QString& col, bool enterable) {
        if (grid::Colonne* c = grid_.GetCol(col))
            c->setStyle(enterable ? grid::colstyle::Saisissable : grid::colstyle::Affichage);
    };
    open(kType, cells.type);
    open(kMode, cells.modeP);
    open(kMois, cells.moisEntier);
    open(kJours, cells.nj);
    open(kJour, cells.jour);
    if (grid::Colonne* c = grid_.GetCol(kMode); c && c->Format() != cells.modeChoices)
        c->setFormat(cells.modeChoices);
    if (grid::Colonne* c = grid_.GetCol(kJours); c && c->Format() != cells.njFormat)
        c->setFormat(cells.njFormat);
}

void frmModReg::CelluleGotFocus(const QString&)
{
    report("(CGF)", [this] {
        const QString etat = grid_.CurLig() > 1 ? QStringLiteral("Ctrl+L:Copie ligne précédente") : QString();
        const QString col = grid_.Curcol();
        if (col == kPour) {
            recalculeTotal();
            if (const std::optional<double> reste = total_.fillOnEntry(grid_.Donnee(col).toDouble())) {
                grid_.setDonnee(col, *reste);
                afficheTotal();
            }
        }
        // The numbers offered (the rest of the shares, the delay of 1 or 30
        // the line rules put in) are proposals: typing 30 gives 30, not 130.
        if (col == kPour || col == QLatin1String(taxes::kColJours) || col == QLatin1String(taxes::kColJour))
            selectOffered();
        AfficheEtat(etat);
    });
}

// Entering the grid gives the cell the focus after this call, and the
// focus drops the selection: it is made again once the focus is there.
void frmModReg::selectOffered()
{
    Saisie1->selectAll();
    if (!Saisie1->hasFocus())
        QTimer::singleShot(0, Saisie1, [field = Saisie1] {
            if (field->hasFocus())
                field->selectAll();
        });
}

bool frmModReg::CelluleLostFocus(const QString&)
{
    bool suite = true;
    report("(CellLF)", [&] {
        if (QApplication::focusWidget() == Bouton[kQuitter])
            return;
        // A number left empty is 0, which the checks below explain better
        // than its format would.
        const entry::EntryFormat& format = Saisie1->entryFormat();
        const QString texte = Saisie1->Text();
        if (!(format.type == entry::TypeNumber && format.blankZero && texte.trimmed().isEmpty())) {
            const entry::EntryCheck check = entry::checkEntry(format, texte);
            if (!check.ok) {
                AfficheMessage(QStringLiteral("!#") + check.error, kErreurSaisie);
                suite = false;
                return;
            }
        }
        const QString col = grid_.Curcol();
        const taxes::TermsLine l = ligne(grid_.CurLig());
        if (col == kPour || col == kType) {
            if (col == kPour)
                recalculeTotal();
            if (l.pour != 0) {
                typeParDefaut();
                appliqueRegles();
            }
            afficheTotal();
        } else if (col == kJours || col == kJour) {
            const QString erreur = taxes::leaveCellError(col, l);
            if (!erreur.isEmpty()) {
                AfficheMessage(erreur, kErreurSaisie);
                suite = false;
            }
        }
    });
    return suite;
}

void frmModReg::LigneGotFocus(const QString&)
{
    report(" (CellGF)", [this] { appliqueRegles(); });
}

bool frmModReg::LigneLostFocus(const QString&)
{
    report("(LLF)", [this] {
        AfficheEtat(QString());
        if (mode_ == 1 && total_.complete() && grid_.Cause() == grid::move::CelluleSuivante)
            planifieValidation();
        if (ligne(grid_.CurLig()).pour != 0) {
            typeParDefaut();
            appliqueRegles();
        }
    });
    return true;
}

// The line is left inside the grid's own move: the validation waits until
// the move is over, as the key F2 pressed then would.
void frmModReg::planifieValidation()
{
    if (validationPrevue_ || !Saisie1->hasFocus())
        return;
    validationPrevue_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!validationPrevue_ || !loaded_)
            return;
        validationPrevue_ = false;
        int f2 = ctl::VkF2;
        GereToucheFeuille(this, f2, 0);
    });
}

void frmModReg::retourentete2(const QString&)
{
    report("(R2)", [this] { DonneFocus(Saisie[0]->isEnabled() ? Saisie[0] : Saisie[1]); });
}

void frmModReg::grilleAFocus(bool focus)
{
    Bouton[kInserer]->setEnabled(focus);
    Bouton[kSupprimer]->setEnabled(focus);
    if (focus)
        dernierControle_ = Saisie1;
}

bool frmModReg::toucheGrille(QKeyEvent* e)
{
    const bool ctrl = (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_F7:
        win::Beep();
        return true;
    case Qt::Key_Insert:
        if (!ctrl)
            return false;
        Bouton_Click(kInserer);
        return true;
    case Qt::Key_Delete:
        if (!ctrl)
            return false;
        Bouton_Click(kSupprimer);
        return true;
    case Qt::Key_L:
        if (!ctrl)
            return false;
        if (grid_.CurLig() > 1)
            copieLignePrecedente();
        else
            win::Beep();
        return true;
    case Qt::Key_M:
        if (!ctrl)
            return false;
        if (!total_.complete())
            completeTotal();
        return true;
    default:
        return false;
    }
}

// The total follows the copied share at once, whatever cell the copy was
// asked from.
void frmModReg::copieLignePrecedente()
{
    const int n = grid_.CurLig();
    ecritLigne(n, ligne(n - 1));
    appliqueRegles();
    recalculeTotal();
    afficheTotal();
}

void frmModReg::completeTotal()
{
    recalculeTotal();
    const double courant = grid_.Donnee(kPour).toDouble();
    grid_.setDonnee(kPour, total_.completeWith(courant));
    afficheTotal();
}

void frmModReg::insereLigne()
{
    grid_.Insere();
}

void frmModReg::supprimeLigne()
{
    grid_.Supprime();
    recalculeTotal();
    afficheTotal();
}
