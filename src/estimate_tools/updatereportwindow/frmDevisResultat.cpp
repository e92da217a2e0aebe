/*
 * Shows the totals of updated estimates before and after, and prints them. AddNewLig fills the
 * grid, the list of rows and the print answers together, so that the screen and the printout rest
 * on the same data. The grid holds the texts of every display mode in hidden columns, and setMode
 * copies the pair for the current mode into visible columns 2 and 3. Rows are added first, then
 * ActiveForm resets the mode and the cursor, opens the window and looks up the default layout.
 * Printing calls back through FROMZUVIMPR for its values.
 */
#include "estimate_tools/updatereportwindow/frmDevisResultat.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "printing/ChercheParamEdition.h"
#include "printing/layoutfield/LayoutField.h"
#include "printing/Edition.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace estimateupdate;

namespace {

const QString kTypeEdition = QStringLiteral("DEVACTUA");
const QString kCaption = QStringLiteral("Compte-rendu de l'actualisation");
constexpr int kRowsShown = 10;
// One less than the rows shown, so a page move keeps one row in common: from row 0, Page Down goes
// to row 9.
constexpr int kPageRows = 9;
constexpr int kRowsAtLeast = 11;
constexpr int kWidths[] = {110, 190, 115, 116}; // twips / 15

} // namespace

frmDevisResultat::frmDevisResultat(QWidget* parent)
    : printing::EditionWindowFrame(QStringLiteral("frmDevisResultat"), kCaption, parent)
{
    // The title follows the tool that reports; its errors keep this caption.
    setErrorCaption(kCaption);
    setLoaded(true);
    build();
}

frmDevisResultat::~frmDevisResultat() = default;

void frmDevisResultat::build()
{
    QVBoxLayout* layout = frameLayout();
    Grille = new QTableWidget(0, kColonnesRapport, this);
    Grille->setObjectName(QStringLiteral("Grille"));
    Grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grille->setSelectionMode(QAbstractItemView::SingleSelection);
    Grille->verticalHeader()->hide();
    Grille->setHorizontalHeaderLabels(QStringList{QStringLiteral("Référence"), QStringLiteral("Libellé du devis")}
                                      + titresMode(0));
    int width = 0;
    // Only columns 0 to 3 are seen, and their widths add up to 110 + 190 + 115 + 116 = 531. The
    // columns from 4 on stay in the grid as the store that setMode reads.
    for (int c = 0; c < kColonnesRapport; ++c) {
        if (c < 4) {
            Grille->setColumnWidth(c, kWidths[c]);
            width += kWidths[c];
        } else {
            Grille->setColumnHidden(c, true);
        }
    }
    Grille->horizontalHeader()->setStretchLastSection(false);
    const int rowHeight = Grille->verticalHeader()->defaultSectionSize();
    Grille->setMinimumSize(width + 2 * Grille->frameWidth() + 20,
                           Grille->horizontalHeader()->sizeHint().height() + kRowsAtLeast * rowHeight
                               + 2 * Grille->frameWidth());
    // Both need the filter: key presses reach the table itself, while mouse presses reach its
    // viewport.
    Grille->installEventFilter(this);
    Grille->viewport()->installEventFilter(this);
    layout->addWidget(Grille);

    auto* fields = new QGridLayout;
    const LayoutRows rows = addLayoutRows(fields, 0, kTypeEdition);
    Parametrage = rows.parametrage;
    NomParametrage = rows.nom;
    Sortie = rows.sortie;
    fields->setColumnStretch(2, 1);
    layout->addLayout(fields);
    connect(Sortie, &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QString()); });

    addButtonBar({"&Quitter;Ech", "&Imprimer;F3", "&Modes;+/-"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
}

void frmDevisResultat::AddNewLig(const QString& Code, const QString& Lib, double DebPrec, double PrPrec, double HTPrec,
                                 double TvaPrec, double TTCPrec, double DebActua, double PrActua, double HTActua,
                                 double TvaActua, double TTCActua, bool FlagCalcEuro, bool FlagDossierEuro)
{
    // The braces fill LigneRapport by position: code, label, the five totals before, the five
    // after, then the two euro flags. A change in the order of its members would mix the values up
    // without an error.
    const LigneRapport l{Code.trimmed(), Lib.trimmed(), {DebPrec, PrPrec, HTPrec, TvaPrec, TTCPrec},
                         {DebActua, PrActua, HTActua, TvaActua, TTCActua}, FlagCalcEuro, FlagDossierEuro};
    lignes_ << l;
    // The print answers receive the whole list again after each row, so they never lag behind the
    // grid.
    answers_.setLignes(lignes_);
    const QStringList texts = colonnesRapport(l);
    const int row = Grille->rowCount();
    Grille->insertRow(row);
    for (int c = 0; c < kColonnesRapport; ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        item->setTextAlignment(Qt::AlignVCenter | (c == 0 || c == 1 ? Qt::AlignLeft : Qt::AlignRight));
        Grille->setItem(row, c, item);
    }
    // Columns 2 and 3 of the new row must show the current mode's pair, whatever texts the loop
    // above put there.
    setMode(mode_);
}

void frmDevisResultat::ActiveForm(QWidget* FParent, const QString& titre)
{
    if (!titre.isEmpty())
        setWindowTitle(titre);
    // Back to mode 0 and the first row before the window opens, since AddNewLig leaves the mode
    // alone and moves no cursor.
    setMode(0);
    moveTo(0);
    const int numero = printing::LitParamDefaut(kTypeEdition);
    Parametrage->SetText(numero > 0 ? QString::number(numero) : QString());
    Sortie->SetText(QString(printing::SortieParDefaut()));
    CentreFeuille(this);
    OuvreFeuille(FParent, this, Grille);
    if (numero > 0) {
        ChercheParamEdition(kTypeEdition, numero, NomParametrage);
        return;
    }
    // With no layout number above 0 the report can still be read, but not printed. Disabling
    // Bouton[1] matters beyond its look, because print() tests it.
    printing::AvertitAucunParametrage(QStringLiteral("Impression du compte-rendu"));
    Parametrage->setEnabled(false);
    Sortie->setEnabled(false);
    Bouton[1]->setEnabled(false);
}

int frmDevisResultat::currentRow() const { return Grille->currentRow(); }

int frmDevisResultat::rowCount() const { return Grille->rowCount(); }

QString frmDevisResultat::cellText(int row, int column) const
{
    const QTableWidgetItem* item = Grille->item(row, column);
    return item ? item->text() : QString();
}

void frmDevisResultat::setMode(int mode)
{
    // Wraps at both ends, so the caller can pass mode_ + 1 or mode_ - 1 unchecked. The second
    // modulo is needed because C++ keeps the sign: -1 % n is -1, and adding n gives n - 1, the
    // last mode.
    mode_ = (mode % kModesRapport + kModesRapport) % kModesRapport;
    const QStringList titres = titresMode(mode_);
    Grille->setHorizontalHeaderItem(2, new QTableWidgetItem(titres[0]));
    Grille->setHorizontalHeaderItem(3, new QTableWidgetItem(titres[1]));
    for (int row = 0; row < Grille->rowCount(); ++row)
        for (int side = 0; side < 2; ++side) {
            // The texts come from the mode's own columns, not from the numbers, so nothing is
            // formatted again. setItem deletes the item it replaces.
            const QString text = cellText(row, side == 0 ? colonnePrecedente(mode_) : colonneActualisee(mode_));
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignVCenter | Qt::AlignRight);
            Grille->setItem(row, 2 + side, item);
        }
}

void frmDevisResultat::moveTo(int row)
{
    if (Grille->rowCount() == 0)
        return;
    // A target past either end stops at that end: with 15 rows, Page Down from row 12 asks for 21
    // and gets 14.
    row = qBound(0, row, Grille->rowCount() - 1);
    // The current row stays among the rows shown.
    Grille->setCurrentCell(row, qMax(0, Grille->currentColumn()));
    Grille->selectRow(row);
    // The row at the top of the viewport, or -1 when there is none. With top at 0, rows 0 to 9
    // need no scrolling, while row 10 is brought to the bottom. A row above the top one is brought
    // to the top.
    const int top = Grille->rowAt(0);
    if (top >= 0 && (row < top || row >= top + kRowsShown))
        Grille->scrollToItem(Grille->item(row, 0),
                             row < top ? QAbstractItemView::PositionAtTop : QAbstractItemView::PositionAtBottom);
}

void frmDevisResultat::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        ctl::pressButton(this, Index, {[this] { print(); }, [this] { setMode(mode_ + 1); }});
    });
}

void frmDevisResultat::print(QChar output)
{
    // Tested here as well as on the button, because FROMZUVIMPR can call print() without a click.
    if (!Bouton[1]->isEnabled())
        return;
    printing::DescriptionEdition edition;
    edition.TypeEdition = kTypeEdition;
    edition.NumParam = layoutNumber();
    edition.Sortie = outputOf(Sortie, output, QLatin1Char('E'));
    edition.Exemplaires = copies();
    edition.Titre = QStringLiteral("Compte-rendu d'actualisation des devis");
    edition.Feuille = this;
    printing::LanceEdition(edition);
}

QVariant frmDevisResultat::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    // A request to print again carries the output in its first argument, of which only the first
    // character counts. A missing or empty argument gives a null QChar, the same as print() called
    // from the button. Other messages ask for report data and go to answers_.
    if (Msg == printing::kCallPrintAgain) {
        const QString sortie = ARG.value(0).toString();
        print(sortie.isEmpty() ? QChar() : sortie.at(0));
        return QVariant();
    }
    return answers_.answer(Msg, ARG);
}

bool frmDevisResultat::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Grille->viewport() && e->type() == QEvent::MouseButtonPress) {
        // Below the last row: the last one.
        const auto* m = static_cast<QMouseEvent*>(e);
        // rowAt gives -1 below the last row. Returning true then keeps the grid from handling the
        // press itself; with an empty grid the press goes on as usual.
        if (Grille->rowAt(m->position().toPoint().y()) < 0 && Grille->rowCount() > 0) {
            moveTo(Grille->rowCount() - 1);
            return true;
        }
    }
    if (watched == Grille && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Up: moveTo(currentRow() - 1); return true;
        case Qt::Key_Down: moveTo(currentRow() + 1); return true;
        case Qt::Key_PageUp: moveTo(currentRow() - kPageRows); return true;
        case Qt::Key_PageDown: moveTo(currentRow() + kPageRows); return true;
        // Keys other than the four moves go straight to the window's handler, and the grid never
        // sees them, so its own key search and navigation stay out of play.
        default: keyPressEvent(k); return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmDevisResultat::keyPressEvent(QKeyEvent* e)
{
    // Accepted at once, so that no key climbs to the parent widget, even one that nothing below
    // uses.
    e->accept();
    if (e->key() == Qt::Key_F4 && Parametrage->hasFocus()) {
        guard(" (SR)", [&] { chooseLayout(); });
        return;
    }
    if (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Minus) {
        // In the two entry fields plus and minus do not change the mode; they go on to
        // GereToucheFeuille with the other keys.
        if (!Parametrage->hasFocus() && !Sortie->hasFocus()) {
            setMode(mode_ + (e->key() == Qt::Key_Plus ? 1 : -1));
            return;
        }
    }
    if (e->key() == Qt::Key_F2) {
        Bouton_Click(1);
        return;
    }
    int key = ctl::virtualKey(e);
    GereToucheFeuille(this, key, 0);
}

