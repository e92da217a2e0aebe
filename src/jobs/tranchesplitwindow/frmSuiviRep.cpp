/*
 * Shows a ConsumptionSplit in a grid where only the split quantity can be typed. On entering a
 * cell its text is remembered; on leaving, rowLeft compares it, passes a changed quantity to the
 * split, and either restores the old value or refreshes the remainder. Since accepted quantities
 * are already in the pending entries, the button, F2 and Esc all do the same thing: finish the
 * current cell and close. The caller receives the total from release.
 */
#include "jobs/tranchesplitwindow/frmSuiviRep.h"

#include "jobs/followup/ConsumptionSite.h"
#include "jobs/followup/TrancheTree.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Numbers.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "grid/model/ColumnTable.h"
#include "grid/model/GridCodes.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/Format.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace {

const QString kTranche = QStringLiteral("Tranche");
const QString kQtePrev = QStringLiteral("QtePrev");
const QString kQteConso = QStringLiteral("QteConso");
const QString kQteRep = QStringLiteral("QteRep");
const QString kPos = QStringLiteral("Pos");
const QString kCodeTr = QStringLiteral("CodeTr");
constexpr int kLongestName = 40;

// The quantity flag decides both the kind of entry and the number formats that DescriptionColonne
// gives the column.
struct RepColumn {
    grid::ColumnRow column;
    bool quantity;
};

// Pos and CodeTr have width 0 and are listed as unmanaged in gridSetup; they carry the row's entry
// position and tranche code beside the visible columns.
const RepColumn kRepColumns[] = {
    {{"Tranche", 1, "Tranche", "Tr.", 220, nullptr, grid::colstyle::Affichage}, false},
    {{"QtePrev", 2, "Qté Prévue", "Q. Prév", 60, nullptr, grid::colstyle::Affichage}, true},
    {{"QteConso", 3, "Qté Consommée", "Q.Conso", 90, nullptr, grid::colstyle::Affichage}, true},
    {{"QteRep", 4, "Qté Répartie", "Q. Rép.", 60, nullptr, grid::colstyle::Saisissable}, true},
    {{"Pos", 5, "Position Tableau", "Pos", 0, nullptr, grid::colstyle::Affichage}, false},
    {{"CodeTr", 6, "Code Tranche", "C.Tr.", 0, nullptr, grid::colstyle::Affichage}, false},
};

// Zero becomes an empty value, so the cell stays blank.
QVariant shown(double v)
{
    return v == 0 ? QVariant() : QVariant(v);
}

// A name of 40 characters is kept whole; one of 41 is cut to 40 and followed by three dots.
QString captionName(const QString& name)
{
    const QString n = name.trimmed();
    return n.size() > kLongestName ? n.left(kLongestName) + QStringLiteral("...") : n;
}

} // namespace

// The split keeps references to the tree and the pending entries, so both must outlive the window.
frmSuiviRep::frmSuiviRep(dao::Database& db, const followup::TrancheTree& tree,
                         followup::PendingEntries& pending, Retour retour)
    : TrancheGridWindow(QStringLiteral("frmSuiviRep"), QSize(460, 160), db), split_(tree, pending),
      retour_(std::move(retour))
{
    auto* texte = new QLabel(QStringLiteral("Quantité non répartie :"), this);
    texte->setObjectName(QStringLiteral("TexteNonReparti"));
    bar_->addWidget(texte);
    NonReparti = new QLabel(this);
    NonReparti->setObjectName(QStringLiteral("NonReparti"));
    NonReparti->setMinimumWidth(80);
    bar_->addWidget(NonReparti);
    bar_->addStretch();
    Bouton = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    Bouton->setObjectName(QStringLiteral("Bouton0"));
    // A click leaves the focus in the grid cell, which is why Bouton_Click has to finish the entry
    // itself.
    Bouton->setFocusPolicy(Qt::NoFocus);
    connect(Bouton, &QPushButton::clicked, this, [this] { guard(" (BC)", [this] { Bouton_Click(); }); });
    bar_->addWidget(Bouton);
}

frmSuiviRep* frmSuiviRep::ActiveScroll(QWidget* F, dao::Database& db, const QString& CodeSuivi, int CodeTranche,
                                       const followup::TrancheTree& tree, followup::PendingEntries& pending,
                                       const followup::ConsumptionLine& line, Retour retour)
{
    // The same test as in ConsumptionSplit::open, made here so that no window is built when there
    // is nothing to split.
    if (line.ref.isEmpty() || tree.children(CodeTranche).isEmpty())
        return nullptr;
    auto* form = new frmSuiviRep(db, tree, pending, std::move(retour));
    const QString title = QStringLiteral("Répartition [") + captionName(line.lib) + QStringLiteral("]");
    // The captures by reference hold because the load runs inside this call, and open copies the
    // fields it needs from the line.
    return opened(F, form, title, [&] { return form->split_.open(db, CodeSuivi, CodeTranche, line); });
}

grid::GridSetup frmSuiviRep::gridSetup() const
{
    using namespace grid::gridstyle;
    // CelluleEntree goes with CelluleGotFocus and CelluleSortie with the check on leaving.
    // maxLines is at least 1, even without rows.
    return {.type = QStringLiteral("SuivCRep"),
            .columns = QStringLiteral("Tranche@220//QtePrev@60//QteConso@90//QteRep@60//"),
            .unmanaged = QStringLiteral("Pos//CodeTr//"),
            .style = CelluleSortie | CelluleEntree | Memoire | LignesFixes,
            .maxLines = std::max(1, int(split_.rows().size()))};
}

bool frmSuiviRep::DescriptionColonne(const QString&, grid::Colonne& c, const QString& ident)
{
    const DecimalSettings& d = decimalSettings();
    // An identifier missing from the table yields no column, and the description is refused.
    const RepColumn* col = grid::describeColumn(c, kRepColumns, ident);
    if (!col)
        return false;
    c.setTypeSaisie(col->quantity ? 1 : 0);
    // With 2 quantity decimals the format becomes "8.2;M;B". The tranche name has its own text
    // format, and the two hidden columns get none.
    c.setFormat(col->quantity ? QStringLiteral("8.%1;M;B").arg(d.quantityDecimals)
                              : (col->column.numero == 1 ? QStringLiteral("50;m") : QString()));
    if (col->quantity)
        c.setFormatAff(d.quantityFormat);
    return true;
}

void frmSuiviRep::showRows()
{
    const QVector<tranchesplit::SplitRow>& rows = split_.rows();
    showLines(int(rows.size()), [&](int line) {
        const tranchesplit::SplitRow& r = rows[line - 1];
        grid_.setDonneeL(line, kTranche, r.nom);
        grid_.setDonneeL(line, kQtePrev, shown(r.prevue));
        grid_.setDonneeL(line, kQteConso, shown(r.consommee));
        grid_.setDonneeL(line, kQteRep, shown(r.repartie));
        // Position 0 means no pending entry and is left blank.
        grid_.setDonneeL(line, kPos, r.position ? QVariant(r.position) : QVariant());
        grid_.setDonneeL(line, kCodeTr, r.tranche);
    });
    // Starts on the first row's quantity, the one column open to typing.
    if (!rows.isEmpty())
        grid_.MoveCellule(1, kQteRep);
    showRemainder();
}

void frmSuiviRep::showRemainder()
{
    NonReparti->setText(runtime::Format(split_.nonRepartie(), decimalSettings().quantityFormat).trimmed());
}

void frmSuiviRep::CelluleGotFocus(const QString&)
{
    guard(" (SGF)", [&] { cellOnEntry_ = grid_.Donnee(grid_.Curcol()).toString(); });
}

bool frmSuiviRep::rowLeft(int row)
{
    // Other columns and lines outside the rows have nothing to pass on, so they can be left
    // freely.
    if (grid_.Curcol() != kQteRep || row < 0 || row >= split_.rows().size())
        return true;
    const QVariant typed = grid_.Donnee(kQteRep);
    // Compared as text with what the cell held on entry, so passing through a cell does not run
    // the split's checks.
    if (typed.toString().trimmed() == cellOnEntry_.trimmed())
        return true;
    const QString refusal = split_.setQuantity(row, ConvertitNombre(typed));
    if (!refusal.isEmpty()) {
        AfficheMessage(refusal, QStringLiteral("Attention"));
        // The refused split left its row unchanged, so the previous quantity is put back from it,
        // and false keeps the user in the cell.
        grid_.setDonnee(kQteRep, shown(split_.rows()[row].repartie));
        return false;
    }
    // A first quantity on a row may have created its pending entry, so the position is written
    // again.
    grid_.setDonnee(kPos, split_.rows()[row].position);
    // The accepted text becomes the new reference; leaving the cell again without typing then
    // counts as no change.
    cellOnEntry_ = grid_.Donnee(kQteRep).toString();
    showRemainder();
    return true;
}

void frmSuiviRep::Bouton_Click()
{
    // The cell being typed is taken first. If its entry is refused the window stays open, and the
    // total handed back does not miss it.
    if (grid_.cellHasFocus() && !grid_.TraitementLostFocus())
        return;
    close();
}

// Esc as F2: what was typed is already in the pending entries.
static bool repValidates(const QKeyEvent* e)
{
    return (e->key() == Qt::Key_F2 || e->key() == Qt::Key_Escape) && e->modifiers() == Qt::NoModifier;
}

bool frmSuiviRep::eventFilter(QObject* watched, QEvent* e)
{
    // Keys typed in the entry field arrive here and are consumed; keyPressEvent handles the same
    // keys when they reach the window itself.
    if (watched == SaisScroll && e->type() == QEvent::KeyPress && repValidates(static_cast<QKeyEvent*>(e))) {
        guard(" (FKD)", [this] { Bouton_Click(); });
        return true;
    }
    return ToolWindow::eventFilter(watched, e);
}

void frmSuiviRep::keyPressEvent(QKeyEvent* e)
{
    if (repValidates(e)) {
        e->accept();
        guard(" (FKD)", [this] { Bouton_Click(); });
        return;
    }
    ToolWindow::keyPressEvent(e);
}

void frmSuiviRep::release()
{
    // The flag is set before the call, so a second release, even one caused by the callback, does
    // not report twice. A window that never loaded reports nothing.
    if (loaded() && !returned_ && retour_) {
        returned_ = true;
        retour_(split_.total(), split_.changed());
    }
    // Comes last and stores the grid layout.
    TrancheGridWindow::release();
}
