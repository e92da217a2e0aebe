/*
 * Drives the editing of the order grid: one floating entry cell, `Cellule`, is laid over the
 * current row and column, while the order engine holds that row in its edit buffer. Clicks and
 * filtered keys both end in `deplace`, which validates the cell, stores the line when the row
 * changes, then has `entreCellule` load the new row and place the cell. `dansGrille_`, `ligne_`
 * and `col_` must agree with the engine's buffer, since painting and validation both read the
 * current row from it. `quitteGrille` ends the editing and gives that row back to the line table.
 */
#include "purchasing/orderwindow/frmCdeFour.h"

#include "company/fields/VatField.h"
#include "company/settings/DecimalSettings.h"
#include "core/forms/EntryState.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/VerifieExistence.h"
#include "core/format/Numbers.h"
#include "core/tables/Tables.h"
#include "library/articles/ArticleTable.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/win/Beep.h"
#include "purchasing/orderwindow/GrilleDessinee.h"
#include "purchasing/orderwindow/frmDestCdeFour.h"

#include <QKeyEvent>

using purchasing::Colonne;
using purchasing::LigneCommande;

namespace {

constexpr int kColonnes = 8;
// Shown but not typed in: clicks and Tab moves step round this column, so it needs no entry
// format.
constexpr int kMontant = 6;
constexpr int kTva = 7;

// Used to blank the VAT cell, so that such a row does not show a code that means nothing for it.
bool informationOuVide(const LigneCommande& l) { return l.TypeLig == QLatin1String("I") || l.TypeLig.isEmpty(); }

// The decimals are asked for at each call, with the same "Q" and "P" keys as `texteCellule`, so
// that a cell is typed and shown with the same precision. The VAT column has no format here
// because `placeCellule` gives it a list instead.
QString formatColonne(int col)
{
    switch (col) {
    case 0: return QStringLiteral("A20 Car=M RCH Sel=-1");
    case 1: return QStringLiteral("A100 Car=m");
    case 2: return QStringLiteral("N6.%1 AFF=0: Plg=0->").arg(NombreDecimales("Q"));
    case 3: return QStringLiteral("A3 Car=m");
    case 4: return QStringLiteral("N8.%1 AFF=0: Plg=0->").arg(NombreDecimales("P"));
    case 5: return QStringLiteral("N2.2 AFF=0: Plg=0->");
    default: return QString();
    }
}

} // namespace

// The current line shows its edit buffer; the others the line table.
QString frmCdeFour::texteCellule(int ligne, int col) const
{
    if (!commande_)
        return QString();
    // Stays null for a row past the stored lines that is not being edited, which is how the empty
    // row paints blank.
    const LigneCommande* l = nullptr;
    if (dansGrille_ && ligne == ligne_)
        l = &commande_->tampon();
    else if (ligne < commande_->lignes.size())
        l = &commande_->lignes[ligne];
    if (!l)
        return QString();
    switch (col) {
    case 0: return l->CodeElem;
    case 1: return l->Libelle;
    case 2: return FormateNombre(l->Qte, NombreDecimales("Q"));
    case 3: return l->Unite;
    case 4: return FormateNombre(l->PA, NombreDecimales("P"));
    case 5: return FormateNombre(l->Remise, 2);
    case kMontant: return FormateNombre(l->Montant, NombreDecimales("T"));
    case kTva: return informationOuVide(*l) ? QString() : QString::number(l->CodeTva);
    default: return QString();
    }
}

bool frmCdeFour::ligneGrise(int ligne) const
{
    if (!commande_)
        return false;
    // `value()` yields a default line past the end, so the empty row needs no bounds test.
    const LigneCommande& l = dansGrille_ && ligne == ligne_ ? commande_->tampon() : commande_->lignes.value(ligne);
    return l.TypeLig == QLatin1String("I");
}

// Needs an order to be loaded. Only stored lines are counted, so a line still being typed on the
// empty row is not included until it is stored.
void frmCdeFour::rafraichitGrille()
{
    Grille->setNombreLignes(int(commande_->lignes.size()));
    Grille->update();
}

void frmCdeFour::clicGrille(int ligne, int col)
{
    if (texte(kCode).isEmpty())
        return;
    // A read-only order is left out of this test, so clicking on one does nothing rather than
    // asking for a supplier that could not be entered.
    if (texte(kFournisseur).isEmpty() && commande_->lectureSeule.isEmpty()) {
        AfficheMessage(QStringLiteral("!#La zone 'Fournisseur' doit être renseignée !"), kTitreCommande());
        Saisie[kFournisseur]->setFocus();
        return;
    }
    if (!commande_->lectureSeule.isEmpty())
        return;
    if (col == kMontant)
        col = kMontant - 1;
    // The cell typed in is taken first: a line typed on the empty row then
    // counts, and the empty row below it is where the next one goes.
    if (dansGrille_ && !valideCellule())
        return;
    // Must follow the validation, which may fill the buffer that `newLineRow` tests. With 3 stored
    // lines and a fourth just typed on row 3, this gives 4, so a click on row 6 beeps and lands on
    // row 4.
    const int fin = newLineRow();
    if (ligne > fin) {
        win::Beep();
        ligne = fin;
    }
    deplace(ligne, col);
}

// The empty row after the last line; a line being typed on it pushes it one
// further down.
int frmCdeFour::newLineRow() const
{
    const int lignes = int(commande_->lignes.size());
    return dansGrille_ && ligne_ >= lignes && !commande_->tampon().estVide() ? ligne_ + 1 : lignes;
}

QString frmCdeFour::kTitreCommande() { return QStringLiteral("Commande fournisseur"); }

// A move first validates the cell and stores the line it leaves.
bool frmCdeFour::deplace(int ligne, int col)
{
    // Callers may already have validated: success refreshes `texteEntree_` through `placeCellule`,
    // so this second pass finds the text unchanged. The line is stored only on a change of row;
    // moving between columns keeps the same buffer.
    if (dansGrille_) {
        if (!valideCellule())
            return false;
        if (ligne != ligne_)
            commande_->RangeLigne();
    }
    entreCellule(qMax(0, ligne), col);
    return true;
}

void frmCdeFour::entreCellule(int ligne, int col)
{
    // Reloading the buffer on a mere change of column would drop what was accepted on this line
    // but not yet stored.
    if (!dansGrille_ || ligne != ligne_)
        commande_->EntreLigne(ligne);
    dansGrille_ = true;
    ligne_ = ligne;
    col_ = col;
    rafraichitGrille();
    Grille->montreLigne(ligne_);
    placeCellule();
    Cellule->setFocus();
    // What is typed replaces the cell's value, as in the estimate's body,
    // however the cell was reached (a click, Tab, an arrow).
    Cellule->selectAll();
    Bouton[kFiche]->setEnabled(true);
    Bouton[kSuivis]->setEnabled(texte(kSuivi).isEmpty());
}

void frmCdeFour::placeCellule()
{
    if (!dansGrille_)
        return;
    const QRect r = Grille->cellule(ligne_, col_);
    // The current cell has no area to show in the grid. Only the control is hidden: `dansGrille_`
    // and the position stand, so the row remains in edit.
    if (r.isEmpty()) {
        Cellule->hide();
        return;
    }
    if (col_ == kTva)
        AppliqueListeTva(Cellule);
    else
        Cellule->setEntryFormat(formatColonne(col_));
    const LigneCommande& l = commande_->tampon();
    QString valeur = texteCellule(ligne_, col_);
    // Numbers are rebuilt for typing: zero becomes blank, and plain or non-breaking spaces are
    // removed, so "1 234" is edited as "1234".
    if (col_ == 2 || col_ == 4 || col_ == 5) {
        const double n = col_ == 2 ? l.Qte : col_ == 4 ? l.PA : l.Remise;
        valeur = n == 0 ? QString() : FormateNombre(n, col_ == 2 ? NombreDecimales("Q") : col_ == 4 ? NombreDecimales("P") : 2).remove(QLatin1Char(' ')).remove(QChar(0xA0));
    }
    Cellule->SetText(valeur);
    // Read back from the control rather than taken from `valeur`, so that any reshaping by the
    // entry format does not later count as a change by the user.
    texteEntree_ = Cellule->Text();
    Cellule->setGeometry(r);
    Cellule->show();
    Cellule->raise();
    AfficheEtat(col_ == 0 ? QStringLiteral("F4 : Liste des articles") : QString());
}

// The cell's text, when it changed, goes through the order's line rules;
// false keeps the cursor on the cell.
bool frmCdeFour::valideCellule()
{
    if (!dansGrille_ || !commande_->lectureSeule.isEmpty())
        return true;
    Cellule->validateEntry();
    const forms::EntryState entry = forms::entryState(Cellule, texteEntree_);
    // Unchanged text passes without calling the engine; any state other than same or changed holds
    // the cursor here.
    if (entry != forms::EntryState::Changed)
        return entry == forms::EntryState::Same;
    const QString texteCell = Cellule->Text();
    bool accepte = false;
    if (col_ == 0) {
        accepte = valideReference(texteCell);
    } else {
        // The column number is cast straight to `Colonne`, so both numberings must stay aligned.
        // VAT text that is not a number becomes 0.
        const QVariant valeur = col_ == kTva ? QVariant(texteCell.toInt()) : QVariant(texteCell);
        accepte = commande_->ValideCellule(static_cast<Colonne>(col_), valeur);
    }
    if (!accepte) {
        // The buffer holds what stands: the previous reference after a
        // refusal, the new quantity of a line whose split was reopened.
        placeCellule();
        Cellule->setFocus();
        Grille->update();
        return false;
    }
    placeCellule();
    Grille->update();
    return true;
}

// An unknown article goes through the existence check, which tells the
// user (and may create it); another kind than a supply is refused.
bool frmCdeFour::valideReference(const QString& reference)
{
    using purchasing::Reference;
    Reference r = commande_->ValideReference(reference);
    if (r == Reference::Inconnue) {
        auto table = records::kArticleTable.open(base_.get());
        ContexteExistence c = records::existenceContext(
            records::kArticleTable, table.get(),
            {.form = this, .codeField = Cellule, .code = reference.trimmed().toUpper(), .previous = texteEntree_});
        // The engine is asked again only if the article can now be found in the table; otherwise
        // the reference remains unknown and is refused below.
        if (VerifieExistence(c) && ChercheCle(table.get(), QStringLiteral("="), {c.code}))
            r = commande_->ValideReference(reference);
    }
    return r == Reference::Acceptee;
}

// Both child windows must already exist, as their pointers are used unchecked.
void frmCdeFour::editeDestinations(qint32 id, const QString& article, double quantite)
{
    supplement_->hide();
    destinations_->ActiveScroll(this, id, article, quantite);
    AttendFermetureFeuille(destinations_);
}

// Leaving the grid for the header stores the line.
bool frmCdeFour::quitteGrille()
{
    if (!dansGrille_)
        return true;
    if (!valideCellule())
        return false;
    // Stored while the row still counts as current; once `dansGrille_` is false, `texteCellule`
    // reads this row from the line table.
    commande_->RangeLigne();
    dansGrille_ = false;
    Cellule->hide();
    rafraichitGrille();
    // Worked out again on leaving, as the lines just edited may change whether the currency can
    // still be modified.
    Saisie[kEuro]->setEnabled(commande_->lectureSeule.isEmpty() && commande_->DeviseModifiable());
    return true;
}

void frmCdeFour::insereLigne()
{
    if (!valideCellule())
        return;
    // The cell is validated first so that its text reaches the buffer before the engine shifts the
    // lines. The cursor then follows the row the engine reports, in the same column.
    commande_->InsereLigne();
    entreCellule(commande_->ligneCourante(), col_);
}

void frmCdeFour::supprimeLigne()
{
    // No validation here: whatever was being typed goes with the line, so a refused value cannot
    // block its deletion.
    commande_->SupprimeLigne();
    texteEntree_.clear();
    entreCellule(commande_->ligneCourante(), col_);
}

// Keys of the cell; true when handled.
bool frmCdeFour::toucheGrille(QKeyEvent* e)
{
    const bool lecture = !commande_->lectureSeule.isEmpty();
    // Both steps jump the amount column: 5 goes to 7, and 7 back to 5.
    auto colonneSuivante = [](int col) { return col + 1 == kMontant ? kMontant + 1 : col + 1; };
    auto colonnePrecedente = [](int col) { return col - 1 == kMontant ? kMontant - 1 : col - 1; };
    switch (sortieCellule(e, Cellule)) {
    case SortieCellule::Suivante:
        if (col_ == kTva)
            deplace(ligne_ + 1, 0);
        else
            deplace(ligne_, colonneSuivante(col_));
        return true;
    case SortieCellule::Precedente:
        if (col_ > 0)
            deplace(ligne_, colonnePrecedente(col_));
        else if (ligne_ > 0)
            deplace(ligne_ - 1, kTva);
        else if (Saisie[kInfoSuite]->isEnabled() && quitteGrille())
            Saisie[kInfoSuite]->setFocus();
        return true;
    case SortieCellule::Aucune:
        break;
    }
    switch (e->key()) {
    case Qt::Key_Up:
        if (ligne_ > 0)
            deplace(ligne_ - 1, col_);
        else if (Saisie[kInfoSuite]->isEnabled() && quitteGrille())
            Saisie[kInfoSuite]->setFocus();
        return true;
    case Qt::Key_Down:
        // Validated before the limit is computed, as in `clicGrille`: a line just typed on the
        // empty row opens one more row below.
        if (!valideCellule())
            return true;
        if (lecture || ligne_ < newLineRow())
            deplace(ligne_ + 1, col_);
        else
            win::Beep();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (lecture) {
            PRECSUIV_CLICK(e->key() == Qt::Key_PageUp ? 0 : 1);
            return true;
        }
        if (!valideCellule())
            return true;
        const int pas = Grille->lignesVisibles();
        // Held between the first row and the empty one: with 10 visible rows, the cursor on row 3
        // and the empty row at 8, Page Down goes to 8 and Page Up to 0.
        const int cible = e->key() == Qt::Key_PageUp ? qMax(0, ligne_ - pas) : qMin(newLineRow(), ligne_ + pas);
        deplace(cible, col_);
        return true;
    }
    case Qt::Key_F9:
        if (!lecture)
            insereLigne();
        return true;
    case Qt::Key_F10:
        if (!lecture)
            supprimeLigne();
        return true;
    default:
        return false;
    }
}

bool frmCdeFour::eventFilter(QObject* watched, QEvent* e)
{
    if (QKeyEvent* touche = toucheCellule(watched, e, Cellule)) {
        // The lambda returns nothing, so the result comes out through `traite`; unless it is set,
        // the event goes on to the base window's filter.
        bool traite = false;
        guard(" (CKD)", [&] { traite = toucheGrille(touche); });
        if (traite)
            return true;
    }
    return forms::ToolWindow::eventFilter(watched, e);
}
