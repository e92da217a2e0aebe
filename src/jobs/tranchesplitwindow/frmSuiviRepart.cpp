/*
 * Shows an HoursSplit in a grid, one tranche a line, with the hours as the only column to type in.
 * Typed hours stay in the window's own split until they are validated, so quitting drops them.
 * Validating finishes the current cell, saves through the labour sheet, reports the total to the
 * caller and closes; a failed save leaves the window open. ActiveScroll reads the split before it
 * creates the window, which then works on a copy.
 */
#include "jobs/tranchesplitwindow/frmSuiviRepart.h"

#include "jobs/labour/LabourSheet.h"

#include "core/format/Numbers.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "grid/model/Colonne.h"
#include "grid/model/GridCodes.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include <algorithm>

namespace {

const QString kHoursTranche = QStringLiteral("Tranche");
const QString kHoursColumn = QStringLiteral("Heure");
const QString kHoursCode = QStringLiteral("Code");

// Tranches without hours show an empty cell instead of a zero.
QVariant hoursShown(double v)
{
    return v == 0 ? QVariant() : QVariant(v);
}

} // namespace

// The sheet is kept by reference and used again for the titles and the save, so it must outlive
// the window.
frmSuiviRepart::frmSuiviRepart(dao::Database& db, labour::LabourSheet& sheet, int column,
                               Retour retour)
    : TrancheGridWindow(QStringLiteral("frmSuiviRepart"), QSize(360, 180), db), sheet_(sheet),
      column_(column), retour_(std::move(retour))
{
    const char* const captions[kBoutons] = {"&Quitter;Ech", "&Valider;F2"};
    bar_->addStretch();
    // Added from the last index down, so the validate button comes before the quit button in the
    // bar while each keeps its index.
    for (int i = kBoutons - 1; i >= 0; --i) {
        Bouton[size_t(i)] = new ctl::StdBout(QString::fromUtf8(captions[i]), this);
        Bouton[size_t(i)]->setObjectName(QStringLiteral("Bouton%1").arg(i));
        // Clicking does not move the focus out of the cell, so Bouton_Click can still find an
        // unfinished entry there.
        Bouton[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        connect(Bouton[size_t(i)], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
        bar_->addWidget(Bouton[size_t(i)]);
    }
}

frmSuiviRepart* frmSuiviRepart::ActiveScroll(QWidget* F, dao::Database& db, labour::LabourSheet& sheet, int row,
                                             int column, const QString& Libelle, Retour retour)
{
    // Both indexes are checked here because open and DescriptionColonne use them on the sheet
    // without a test of their own.
    if (row < 0 || row >= sheet.lines().size() || column < 0 || column >= sheet.columns().size())
        return nullptr;
    // Opened before any window exists: a site without tranches gets the message and no window.
    tranchesplit::HoursSplit probe;
    if (!probe.open(db, sheet, row, column)) {
        AfficheMessage(QStringLiteral("i#Aucune tranche n'a été définie pour ce suivi.@L'utilisation de cette"
                                      " option est impossible !"),
                       QStringLiteral("Information"));
        return nullptr;
    }
    auto* form = new frmSuiviRepart(db, sheet, column, std::move(retour));
    return opened(F, form, QStringLiteral("Répartition [") + Libelle + QStringLiteral("]"), [&] {
        // The loaded split is copied in, which spares a second reading of the database.
        form->split_ = probe;
        return true;
    });
}

grid::GridSetup frmSuiviRepart::gridSetup() const
{
    using namespace grid::gridstyle;
    // Without CelluleEntree, unlike frmSuiviRep: setHours compares with the hours held in the
    // split, so the text on entry is not needed.
    return {.type = QStringLiteral("FrmSuiMoRep"),
            .columns = QStringLiteral("Tranche@220//Heure@75//"),
            .unmanaged = QStringLiteral("Code//"),
            .style = CelluleSortie | Memoire | LignesFixes,
            .maxLines = std::max(1, int(split_.rows().size()))};
}

bool frmSuiviRepart::DescriptionColonne(const QString&, grid::Colonne& c, const QString& ident)
{
    // The hours column takes its titles from the sheet column being split, so the grid names the
    // category.
    const labour::LabourColumn& category = sheet_.columns().at(column_);
    if (ident.compare(kHoursTranche, Qt::CaseInsensitive) == 0) {
        c.setIdentifiant(kHoursTranche);
        c.setNumero(1);
        c.setTitreLong(QStringLiteral("Tranche"));
        c.setTitreCourt(QStringLiteral("Tr."));
        c.setTypeSaisie(0);
        c.setFormat(QStringLiteral("50;m"));
        c.setLargeur(220);
        c.setStyle(grid::colstyle::Affichage);
    } else if (ident.compare(kHoursColumn, Qt::CaseInsensitive) == 0) {
        c.setIdentifiant(kHoursColumn);
        c.setNumero(2);
        c.setTitreLong(category.longTitle);
        c.setTitreCourt(category.shortTitle);
        c.setTypeSaisie(1);
        c.setFormat(QStringLiteral("8.2;M;B;>0"));
        c.setFormatAff(QStringLiteral("# ### ###0.00;;#"));
        c.setLargeur(75);
        c.setStyle(grid::colstyle::Saisissable);
    } else if (ident.compare(kHoursCode, Qt::CaseInsensitive) == 0) {
        c.setIdentifiant(kHoursCode);
        c.setNumero(3);
        c.setTitreLong(QStringLiteral("Code Tranche"));
        c.setTitreCourt(QStringLiteral("Code"));
        c.setTypeSaisie(1);
        // Width 0: the code accompanies the row without being displayed.
        c.setLargeur(0);
        c.setStyle(grid::colstyle::Affichage);
    } else {
        // Left before the common settings below, so an unknown identifier changes nothing in the
        // column.
        return false;
    }
    // The field is a letter drawn from the column number: 1 gives "a", 2 gives "b" and 3 gives
    // "c".
    c.setChamp(QString(QChar(u'a' + c.Numero() - 1)));
    c.setLocalisation(grid::place::Grille);
    return true;
}

void frmSuiviRepart::showRows()
{
    const QVector<tranchesplit::HoursRow>& rows = split_.rows();
    showLines(int(rows.size()), [&](int line) {
        grid_.setDonneeL(line, kHoursTranche, rows[line - 1].nom);
        grid_.setDonneeL(line, kHoursColumn, hoursShown(rows[line - 1].heures));
        grid_.setDonneeL(line, kHoursCode, rows[line - 1].tranche);
    });
    grid_.MoveCellule(1, kHoursColumn);
}

bool frmSuiviRepart::rowLeft(int row)
{
    // The hours go into the split only, not into the sheet. A row is not refused here; a bad
    // format has already been stopped by CelluleLostFocus.
    if (grid_.Curcol() == kHoursColumn && row >= 0 && row < split_.rows().size())
        split_.setHours(row, ConvertitNombre(grid_.Donnee(kHoursColumn)));
    return true;
}

void frmSuiviRepart::Bouton_Click(int index)
{
    guard(" (BC)", [&] {
        // Quitting comes before the cell is finished, so a half-typed or invalid entry cannot hold
        // the window open through this check.
        if (index == kQuitter) {
            close();
            return;
        }
        // The entry in progress has to reach the split before changed is asked, or the last hours
        // typed would be missed.
        if (grid_.cellHasFocus() && !grid_.TraitementLostFocus())
            return;
        if (split_.changed()) {
            AfficheEtat(QStringLiteral("Sauvegarde en cours ..."));
            const bool saved = split_.save(sheet_);
            // The status text is cleared before the result is tested, so it goes after a failure
            // too.
            AfficheEtat(QString());
            // The window stays open with the typed hours, and validating again retries the save.
            if (!saved)
                return;
            // The caller hears of the new total only once it is saved, and not at all when nothing
            // changed.
            if (retour_)
                retour_(split_.total(), sheet_.columns().at(column_).code);
        }
        close();
    });
}

// Shared by eventFilter and keyPressEvent, so F2 and Esc act alike in the entry field and
// elsewhere in the window. True means the key was used.
bool frmSuiviRepart::functionKey(int key)
{
    if (key == Qt::Key_F2 || key == Qt::Key_Escape) {
        Bouton_Click(key == Qt::Key_F2 ? kValider : kQuitter);
        return true;
    }
    return false;
}

bool frmSuiviRepart::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == SaisScroll && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A key combined with a modifier is not taken here and goes on to the base window.
        if (k->modifiers() == Qt::NoModifier && functionKey(k->key()))
            return true;
    }
    return ToolWindow::eventFilter(watched, e);
}

void frmSuiviRepart::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() == Qt::NoModifier && functionKey(e->key())) {
        e->accept();
        return;
    }
    ToolWindow::keyPressEvent(e);
}
