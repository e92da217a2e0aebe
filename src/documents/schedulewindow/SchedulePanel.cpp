/*
 * Keeps a grid of due dates and the owner's DueDates list in step. The list holds the stored
 * values: fill and writeRow copy it to the grid, readRow copies one grid line back. build must
 * come first, then Ech_InitScroll, which binds the grid to the widgets made; fill returns at once
 * until that is done. Leaving a cell checks it and stores its line, and leaving a line completes
 * it. Grid lines count from 1 and list entries from 0, and filling_ keeps the panel's own writes
 * from being taken for the user's.
 */
#include "documents/schedulewindow/SchedulePanel.h"

#include "core/errors/HandleErrors.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "documents/footer/Schedule.h"
#include "documents/footer/ScheduleColumns.h"
#include "grid/model/Colonne.h"
#include "grid/model/GridCodes.h"
#include "grid/view/GridPicture.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryCheck.h"
#include "platform/entry/EntryFormat.h"
#include "platform/runtime/TwoDigitYear.h"

#include <QLayout>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace documents {

namespace {

const QString& kDate = kColonneDateEcheance;
const QString& kMontant = kColonneMontantEcheance;
const QString& kMode = kColonneModeEcheance;
const QString kErreurSaisie = QStringLiteral("Erreur saisie");

// Cells and lines entered and left through the host, values in memory.
constexpr int kStyleGrille = grid::gridstyle::CelluleSortie | grid::gridstyle::CelluleEntree
                             | grid::gridstyle::Memoire | grid::gridstyle::LigneEntree
                             | grid::gridstyle::LigneSortie | grid::gridstyle::SortieHaut;
constexpr int kMaxDueDates = 50;

int lineHeight(const QWidget* w)
{
    return qMax(16, w->fontMetrics().height() + 2);
}

// Takes a real date or typed text. "05/03/2024" does not fit the two-digit pattern, so it falls
// through to the four-digit one; text that fits neither gives an invalid date.
QDate cellDate(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return v.toDate();
    const QString t = v.toString().trimmed();
    // Four digits are kept as typed; two go to their century.
    const QDate d = runtime::WithFullYear(QDate::fromString(t, QStringLiteral("dd/MM/yy")));
    return d.isValid() ? d : QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

// An invalid date becomes an empty cell, which cellDate reads back as invalid, so a blank date
// survives the round trip.
QString shortDate(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace

SchedulePanel::SchedulePanel(ScheduleOwner& owner, QWidget* form, ScheduleSetup setup)
    : owner_(owner), form_(form), setup_(std::move(setup))
{
}

// The binding goes first: the widgets going away must not call a grid that
// is already gone.
SchedulePanel::~SchedulePanel()
{
    embedded_.release();
    grid_.setDataBase(nullptr);
}

grid::GridPicture* SchedulePanel::build(QWidget* parent)
{
    picture_ = new grid::GridPicture(parent);
    picture_->setObjectName(setup_.pictureName);
    bar_ = new QScrollBar(Qt::Vertical, picture_);
    bar_->setObjectName(setup_.barName);
    cell_ = new ctl::StdSais(picture_);
    cell_->setObjectName(setup_.cellName);
    cell_->resize(60, 18);
    // With 4 rows and a line height of 18 this asks for 4 * 18 + 8 = 80 pixels.
    picture_->setMinimumHeight(setup_.rowsInView * lineHeight(picture_) + 8);
    picture_->setMinimumWidth(picture_->fontMetrics().averageCharWidth() * 40);
    return picture_;
}

void SchedulePanel::Ech_InitScroll()
{
    // The binding is made once; later calls change nothing.
    if (grid_.finParamDone())
        return;
    grid_.setMajEcran(false);
    // Pending layout work is done now, so that the picture has its laid-out size when the grid is
    // set up on it.
    form_->layout()->activate();
    embedded_.setUp(grid_, form_, picture_, cell_, bar_,
                    {.host = this,
                     .database = companyDatabase().get(),
                     .type = setup_.type,
                     .columns = QStringLiteral("DateEcheance@66//MontantEcheance@140//ModeDeReglement@94//"),
                     .style = kStyleGrille,
                     .maxLines = kMaxDueDates,
                     .fontHighLines = true});
}

bool SchedulePanel::DescriptionColonne(const QString&, grid::Colonne& c, const QString& Ident)
{
    return DecritColonneEcheancier(c, Ident, setup_.amountDigits, owner_.scheduleDecimals());
}

void SchedulePanel::fill()
{
    const DueDates* e = owner_.scheduleLines();
    if (!grid_.finParamDone() || !e)
        return;
    // While this is set, the two leave callbacks return true without reading the grid. Otherwise a
    // callback raised during the refill could copy half-written lines back into the list.
    filling_ = true;
    grid_.setMajEcran(false);
    grid_.EffaceDonnee();
    for (int i = 0; i < e->size(); ++i)
        writeRow(i + 1);
    grid_.setModePlacementInitial(true);
    grid_.MoveCellule(1, kMontant);
    grid_.setModePlacementInitial(false);
    grid_.setMajEcran(true);
    grid_.Refresh();
    filling_ = false;
}

// Needs a non-null list. A line without an entry is left as it is in the grid.
void SchedulePanel::writeRow(int ligne)
{
    const DueDates& e = *owner_.scheduleLines();
    if (ligne < 1 || ligne > e.size())
        return;
    const LigneEcheance& d = e[ligne - 1];
    grid_.setDonneeL(ligne, kDate, shortDate(d.DateEcheance));
    grid_.setDonneeL(ligne, kMontant, owner_.shownDueAmount(d.Montant));
    grid_.setDonneeL(ligne, kMode, d.ModeP.left(1));
}

void SchedulePanel::readRow(int ligne)
{
    DueDates& e = *owner_.scheduleLines();
    while (e.size() < ligne)
        e.append(LigneEcheance());
    LigneEcheance& d = e[ligne - 1];
    d.DateEcheance = cellDate(grid_.DonneeL(ligne, kDate));
    const double montant = owner_.storedDueAmount(grid_.DonneeL(ligne, kMontant).toDouble());
    // Compared as stored amounts, with a margin for floating-point noise. Passing through an
    // unchanged amount must not mark the line as Manuelle.
    if (std::fabs(montant - d.Montant) > 1e-9) {
        setDueAmount(d, montant, owner_.scheduleNet());
        d.Manuelle = true;
    }
    d.ModeP = grid_.DonneeL(ligne, kMode).toString().trimmed().left(1).toUpper();
}

QDate SchedulePanel::defaultDate() const
{
    return defaultDueDate(owner_.scheduleDocumentDate(), QDate::currentDate());
}

double SchedulePanel::Ech_CalculTotalEcheance() const
{
    const DueDates* e = owner_.scheduleLines();
    return e ? scheduleTotal(*e, owner_.scheduleDecimals()) : 0;
}

bool SchedulePanel::Ech_Is_DateEcheanceOk(const QDate& DateEch, const QDate& DateDoc) const
{
    return dueDateOk(DateEch, DateDoc);
}

bool SchedulePanel::Ech_Is_ScrollEchOk(double MontantTotal) const
{
    return owner_.scheduleLines()
        && std::fabs(Ech_CalculTotalEcheance() - MontantTotal) < 0.5 * std::pow(10.0, -owner_.scheduleDecimals());
}

void SchedulePanel::CelluleGotFocus(const QString&)
{
    owner_.scheduleCellEntered();
}

// Returns false when the text fails its entry format, and the list then stays untouched. A date
// refused by the document-date check is replaced instead, and the line is stored with the
// replacement.
bool SchedulePanel::CelluleLostFocus(const QString&)
{
    if (filling_ || !owner_.scheduleLines())
        return true;
    bool suite = true;
    handleErrors(form_->windowTitle() + QStringLiteral(" (CelEchDep)"), [&] {
        const QString col = grid_.Curcol();
        const entry::EntryFormat& format = cell_->entryFormat();
        const QString texte = cell_->Text();
        const QDate dateDoc = owner_.scheduleDocumentDate();
        // An empty text skips the format check when the format allows blanks.
        if (!(format.blankZero && texte.trimmed().isEmpty())) {
            const entry::EntryCheck check = entry::checkEntry(format, texte);
            if (!check.ok) {
                AfficheMessage(QStringLiteral("!#") + check.error, kErreurSaisie);
                // The default date goes into the grid cell alone; the return below comes before
                // readRow, so the list keeps its former date.
                if (col == kDate)
                    grid_.setDonnee(kDate, shortDate(defaultDate()));
                suite = false;
                return;
            }
        }
        if (col == kDate && !Ech_Is_DateEcheanceOk(cellDate(grid_.Donnee(kDate)), dateDoc)) {
            AfficheMessage(QStringLiteral("!#La date d'échéance ne peut pas être @antérieure à la date du document."),
                           kErreurSaisie);
            grid_.setDonnee(kDate, shortDate(dateDoc));
        }
        readRow(grid_.CurLig());
        owner_.scheduleEdited();
    });
    return suite;
}

// Reads the line, lets completeDueLine fill it in, then writes the result back so that the grid
// shows what was stored. It returns true in every case, so a line is never held.
bool SchedulePanel::LigneLostFocus(const QString&)
{
    if (filling_ || !owner_.scheduleLines())
        return true;
    handleErrors(form_->windowTitle() + QStringLiteral(" (CelEchRec)"), [&] {
        const int n = grid_.CurLig();
        if (n < 1 || n > grid_.CurMaxLigne())
            return;
        readRow(n);
        // The index is valid because readRow has just grown the list to n entries.
        completeDueLine((*owner_.scheduleLines())[n - 1], defaultDate());
        writeRow(n);
    });
    return true;
}

void SchedulePanel::retourentete2(const QString&)
{
    owner_.scheduleLeftUp();
}

// Gives the current line the amount computed by complementAmount from the list, the net and the
// decimals, then completes the line and shows it.
void SchedulePanel::Ech_Complement()
{
    DueDates* lines = owner_.scheduleLines();
    if (!grid_.finParamDone() || !lines)
        return;
    DueDates& e = *lines;
    const int n = std::max(1, grid_.CurLig());
    while (e.size() < n)
        e.append(LigneEcheance());
    // Takes in the date and mode already in the grid first; writeRow below would otherwise
    // overwrite them with the older stored values.
    readRow(n);
    LigneEcheance& d = e[n - 1];
    const double net = owner_.scheduleNet();
    setDueAmount(d, complementAmount(e, n - 1, net, owner_.scheduleDecimals()), net);
    completeDueLine(d, defaultDate());
    filling_ = true;
    writeRow(n);
    grid_.Refresh();
    filling_ = false;
    // The entry field has its own text on top of the grid, so it must be reloaded or it would go
    // on showing the old value.
    if (cell_->isVisible())
        cell_->setText(grid_.Donnee(grid_.Curcol()).toString());
    owner_.scheduleEdited();
}

bool SchedulePanel::insertDueDate()
{
    // Noted before Insere, which may change the current line.
    const int n = std::max(1, grid_.CurLig());
    if (!grid_.Insere())
        return false;
    if (DueDates* e = owner_.scheduleLines()) {
        e->insert(std::min<qsizetype>(n - 1, e->size()), LigneEcheance());
        owner_.scheduleEdited();
    }
    return true;
}

bool SchedulePanel::deleteDueDate()
{
    const int n = grid_.CurLig();
    if (!grid_.Supprime())
        return false;
    if (DueDates* e = owner_.scheduleLines()) {
        // The grid may have a line that has no entry yet; then there is nothing to remove from the
        // list, but the owner is still told.
        if (n >= 1 && n <= e->size())
            e->removeAt(n - 1);
        owner_.scheduleEdited();
    }
    return true;
}

void SchedulePanel::focus()
{
    if (!grid_.finParamDone() || !picture_->isVisible())
        return;
    // Keeps the line between 1 and the grid's last line; an empty grid gives 1.
    const int ligne = std::max(1, std::min(grid_.CurLig(), grid_.CurMaxLigne()));
    grid_.SetFocus();
    grid_.MoveCellule(ligne, kMontant);
}

// cell_ is null until build has run.
bool SchedulePanel::hasFocus() const
{
    return cell_ && cell_->hasFocus();
}

} // namespace documents
