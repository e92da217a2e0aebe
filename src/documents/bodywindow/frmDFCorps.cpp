/*
 * Holds the window in which a document's lines are edited: a drawn grid, one floating entry cell,
 * column titles, a scroll bar and a row of buttons. ActiveScroll loads a document into it, after
 * which keys, mouse and scroll bar move the cursor in the GridScreen, and the ScreenChange that
 * comes back goes through refresh to the grid, the buttons, the scroll bar and the cell. Changes
 * in the document's lines arrive by the redraw callback instead. Most handlers wait for opened_,
 * and hooks supply cell validation, line leaving, searches and menus.
 */
#include "documents/bodywindow/frmDFCorps.h"

#include "company/fields/DecimalFields.h"
#include "company/services/AccountingLink.h"
#include "company/settings/ParametresSociete.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/ScreenFit.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/tables/Tables.h"
#include "documents/bodywindow/BodyGrid.h"
#include "documents/bodywindow/BodyIconBar.h"
#include "documents/bodywindow/BodyPlacement.h"
#include "documents/bodywindow/ColumnDrag.h"
#include "documents/bodyprint/BodyPrintAnswers.h"
#include "documents/editor/DecoupeTexte.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/SavedLayouts.h"
#include "documents/engine/DocumentKind.h"
#include "documents/header/frmDFEntete.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/win/Beep.h"

#include <QCloseEvent>
#include <QWindowStateChangeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace body;

namespace {

constexpr const char* kBodyProperty = "frmDFCorps";
constexpr int kInitialWidth = 960;
constexpr int kInitialHeight = 560;
// What the grid starts with before the window is laid out.
constexpr int kInitialDesignation = 300;

} // namespace

// The document is built first because the screen refers to its store and columns, and build()
// hands both to the grid. The redraw callback comes last, when the widgets it draws on exist.
frmDFCorps::frmDFCorps(QWidget* parent) : QWidget(parent, Qt::Window), measure_(font())
{
    setObjectName(QStringLiteral("frmDFCorps"));
    // Its full-screen place and its columns follow its own rules.
    setProperty(forms::kPlacesItself, true);
    guard(" (FL)", [&] {
        document_ = std::make_unique<BodyDocument>(*companyDatabase(), measure_, kInitialDesignation);
        screen_ = std::make_unique<GridScreen>(document_->store(), document_->columns());
        if (windowHooks().newSurvey)
            survey_ = windowHooks().newSurvey();
        document_->setSurvey(survey_.get());
        build();
        document_->redraw().flush = [this](const std::set<int>& lignes, bool all) { redrawLines(lignes, all); };
    });
}

// The callback captures this window, so it is removed before the members are destroyed; document_
// may be null if the constructor's guarded part did not get that far.
frmDFCorps::~frmDFCorps()
{
    closeOwnPreview();
    if (document_)
        document_->redraw().flush = nullptr;
}

// Runs body under handleErrors with the document word in front of the tag. Before document_ exists
// the word is "Devis".
void frmDFCorps::guard(const char* tag, const std::function<void()>& body)
{
    const QString word = document_ && !document_->devis() ? QStringLiteral("Facture") : QStringLiteral("Devis");
    handleErrors(word + QLatin1String(tag), body);
}

void frmDFCorps::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(2);

    // The reference fields must exist first, as the grid takes its row height from the first one.
    buildReferences();
    grid_ = new BodyGrid(this);
    grid_->setSources(document_.get(), screen_.get());
    grid_->setRowHeight(Reference[0]->sizeHint().height() - 4);
    grid_->setFont(font());
    grid_->onMousePress = [this](QMouseEvent* e) { guard(" (FMD)", [&] { mousePressed(e); }); };
    grid_->onWheel = [this](QWheelEvent* e) { guard(" (FMD)", [&] { wheeled(e); }); };
    grid_->onResize = [this] { guard(" (FRZ)", [&] { resized(); }); };
    grid_->installEventFilter(this);

    titles_ = new QWidget(this);
    titles_->setFixedHeight(grid_->rowHeight() + 4);
    // Index 0 heads the row numbers and the others are column numbers, hence the inclusive bound.
    // Labels stay hidden until layoutColumns shows those of the current layout.
    for (int n = 0; n <= kInvoiceColumns; ++n) {
        auto* t = new QLabel(titles_);
        t->setObjectName(QStringLiteral("Titre"));
        t->setProperty("Index", n);
        t->setFrameStyle(QFrame::Panel | QFrame::Raised);
        t->setAlignment(Qt::AlignCenter);
        t->installEventFilter(this);
        t->hide();
        Titre[size_t(n)] = t;
    }
    TitreDrag = new QLabel(titles_);
    TitreDrag->setObjectName(QStringLiteral("TitreDrag"));
    TitreDrag->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    TitreDrag->hide();

    // As a child of the grid, the cell can take the rectangles of cellRect as they are.
    Cellule = new ctl::StdSais(grid_);
    Cellule->setObjectName(QStringLiteral("Cellule"));
    Cellule->setFrame(false);
    Cellule->hide();
    Cellule->installEventFilter(this);
    connect(Cellule, &ctl::StdSais::searchRequested, this, [this] {
        guard(" (CellR)", [&] {
            if (windowHooks().searchCell)
                windowHooks().searchCell(this, false);
        });
    });

    BarreScroll = new QScrollBar(Qt::Vertical, this);
    BarreScroll->setObjectName(QStringLiteral("BarreScroll"));
    // The bar's value is a line number, so it starts at 1.
    BarreScroll->setMinimum(1);
    BarreScroll->setSingleStep(1);
    BarreScroll->setPageStep(kPageLines);
    BarreScroll->setFocusPolicy(Qt::NoFocus);
    connect(BarreScroll, &QScrollBar::valueChanged, this,
            [this](int v) { guard(" (Sc_Dep)", [&] { scrolled(v); }); });

    auto* gridColumn = new QVBoxLayout;
    gridColumn->setSpacing(0);
    gridColumn->addWidget(titles_);
    gridColumn->addWidget(grid_, 1);
    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    gridRow->addLayout(gridColumn, 1);
    gridRow->addWidget(BarreScroll);
    buildPrinting(outer);
    outer->addLayout(gridRow, 1);
    new ColumnDrag(*this);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    const QStringList& captions = buttonCaptions();
    for (int i = 0; i < kButtons; ++i) {
        Bouton[size_t(i)] = ctl::boutonIndexe(captions.at(i), i, this, [this](int n) { Bouton_Click(n); });
        // Clicking a button must not take the keys away from the cell being typed in.
        Bouton[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        Bouton[size_t(i)]->installEventFilter(this);
        bar->addWidget(Bouton[size_t(i)]);
    }
    outer->addLayout(bar);
    // Wider with a larger font, so that the column titles keep their room.
    const int character = fontMetrics().averageCharWidth();
    // An average character of 7 pixels gives 960 by 560, and one of 10 gives 1371 by 800. Narrower
    // fonts keep the initial size.
    resize(std::max(kInitialWidth, character * kInitialWidth / 7), std::max(kInitialHeight, character * kInitialHeight / 7));
}

// Creates one hidden field per column number. They are never shown here but carry each column's
// entry format and width; the designation's field gives DecoupeTexte the width to cut at.
void frmDFCorps::buildReferences()
{
    for (int n = 0; n <= kInvoiceColumns; ++n) {
        auto* r = new ctl::StdSais(this);
        r->setObjectName(QStringLiteral("Reference"));
        r->setProperty("Index", n);
        r->hide();
        Reference[size_t(n)] = r;
    }
}

// Null for a null header and for one whose body has not been created, since the unset property
// converts to a null pointer.
frmDFCorps* frmDFCorps::of(frmDFEntete* header)
{
    return header ? qobject_cast<frmDFCorps*>(header->property(kBodyProperty).value<QObject*>()) : nullptr;
}

frmDFCorps* frmDFCorps::forHeader(frmDFEntete* header)
{
    if (frmDFCorps* existing = of(header))
        return existing;
    // A window of its own, not a child: the header greys and disables what
    // it holds while the body is open.
    auto* corps = new frmDFCorps;
    header->setProperty(kBodyProperty, QVariant::fromValue<QObject*>(corps));
    // The body has no parent, so the header's destruction is what deletes it. Passing corps as
    // context drops the connection if the body goes first.
    QObject::connect(header, &QObject::destroyed, corps, [corps] {
        corps->unload();
        delete corps;
    });
    return corps;
}

void frmDFCorps::installWindow()
{
    header::hooks().activeScroll = [](const header::ActiveScrollCall& call) {
        if (call.FEntete)
            forHeader(call.FEntete)->ActiveScroll(call);
    };
}

QString frmDFCorps::GetCodeDF() const { return document_->opening().CodeDF; }

bool frmDFCorps::DecoupeTexte(QString& Txt, QString& Decoup) const
{
    return body::DecoupeTexte(Txt, Decoup, measure_, Reference[kDesignationColumn]->width());
}

// Loads the document named by the call and shows its first line. The order matters: layout, then
// widths, then loading, then formats and screen rules, and only then the first display. The same
// window serves later calls, so state of the previous document is reset on the way.
void frmDFCorps::ActiveScroll(const header::ActiveScrollCall& call)
{
    guard(" (AS)", [&] {
        header_ = call.FEntete;
        setWindowTitle(call.Titre);
        const DocumentTables kind = tablesDocument(call.TypeDF);
        setProperty("HelpContext", kind.devis ? 613 : 649);
        const int count = kind.devis ? kEstimateColumns : kInvoiceColumns;
        // The default layout is read again only on first use, when the euro calculation flag
        // differs, or when the document changes between estimate and invoice. Otherwise the widths
        // already in layout_ are kept.
        if (!layoutRead_ || calculEuro_ != call.FlagCalcEuro || document_->devis() != kind.devis) {
            calculEuro_ = call.FlagCalcEuro;
            layout_ = readDefaultLayout(kind.devis, calculEuro_, count);
            layoutRead_ = true;
            preparePrintRecord(kind.devis);
        }
        addressPrintRecord();
        // Applies any pending layout at once, so that the grid width used next is the real one.
        if (QLayout* l = layout())
            l->activate();
        // The designation width must be known before the document is loaded, because its lines are
        // cut at load.
        layoutColumns();
        screen_->reset();
        if (survey_)
            survey_->InitFormules(true, true);
        BodyOpening o;
        o.TypeDF = call.TypeDF;
        o.CodeDF = call.CodeDF;
        o.Titre = call.Titre;
        o.MesDisabled = call.MesDisabled;
        o.TransAcompte = call.TransAcompte;
        o.FlagCalcEuro = call.FlagCalcEuro;
        o.ListeTvaElement = call.ListeTvaElement;
        o.FlagMajTva = call.FlagMajTva;
        document_->ActiveScroll(o);
        // The values are known only now, so they are measured and the columns laid out a second
        // time.
        measureValues();
        layoutColumns();
        if (!kind.devis)
            followProgressColumn();
        // Lines read again: a pagination of before tells nothing of them.
        pagination_.clear();
        pagination_.setCurrent(false);
        PanIcone->setVisible(document_->settings().barreIcones);
        AppliquePleinEcran();
        for (const ColumnDescription& c : document_->columns()) {
            ctl::StdSais* r = Reference[size_t(c.numero)];
            r->setEntryFormat(c.formatSaisie);
            AppliqueDecimalesControle(r);
        }
        const bool editable = !readOnly();
        enableButtons();
        grid_->setReadOnly(!editable);
        screen_->setAppendAllowed(editable);
        screen_->setTabStopRules(tabStopRules(*document_));
        screen_->setColumns(layout_.columns);
        screen_->setRows(grid_->rowsThatFit());
        // On a first opening opened_ is still false here, so this refresh leaves the cell hidden;
        // placeCell below shows it once the window is open.
        refresh(screen_->showFirst());
        opened_ = true;
        showPagination();
        OuvreFeuille(header_, this);
        placeCell();
        // A read-only body shows no cell, so the grid must receive the keys.
        if (editable)
            Cellule->setFocus();
        else
            grid_->setFocus();
        showStatus();
        MajFenetrePrincipale(true);
    });
}

// Spreads the grid width over the displayed columns, then sets titles, reference fields and screen
// from the result. Titles are all hidden first, so that a column gone from the layout leaves none
// behind.
void frmDFCorps::layoutColumns()
{
    layoutWidths(layout_, gridWidth());
    for (QLabel* t : Titre)
        t->hide();
    Titre[0]->setGeometry(0, 0, BodyGrid::kRowHeaderWidth, titles_->height());
    Titre[0]->show();
    int x = BodyGrid::kRowHeaderWidth;
    int designation = 0;
    const std::vector<ColumnDescription> all = bodyColumns({true, false, false, QString()});
    for (const DisplayedColumn& d : layout_.columns) {
        QLabel* t = Titre[size_t(d.numero)];
        // Column numbers start at 1 and the vector at 0: column 14 is element 13.
        const ColumnDescription& c = all[size_t(d.numero - 1)];
        const QString longTitle = c.longTitle();
        // Eight pixels are kept for the margins. A long title of 52 pixels fits a column of 60; at
        // 59 the short one is used, and the tool tip still gives the long one.
        t->setText(t->fontMetrics().horizontalAdvance(longTitle) + 8 <= d.width ? longTitle : c.shortTitle());
        t->setToolTip(longTitle);
        t->setGeometry(x, 0, d.width, titles_->height());
        t->show();
        Reference[size_t(d.numero)]->resize(d.width, Reference[size_t(d.numero)]->height());
        if (d.numero == kDesignationColumn)
            designation = d.width;
        x += d.width;
    }
    screen_->setColumns(layout_.columns);
    // A zero means the designation is not displayed, in which case the document keeps its last
    // width.
    if (designation != 0 && designation != document_->designationWidth()) {
        document_->setDesignationWidth(designation);
        // A hidden body is being opened on a document: its lines are cut at load.
        if (opened_ && isVisible())
            recutDesignations();
    }
}

// Before any layout is read there is nothing to place. Between that and the opening only the
// columns follow the size; rows and cell wait for a document.
void frmDFCorps::resized()
{
    if (!layoutRead_)
        return;
    layoutColumns();
    if (!opened_)
        return;
    refresh(screen_->setRows(grid_->rowsThatFit()));
    placeCell();
}

// Every cursor move ends here. The change is copied because leaving a line may turn it into a full
// redraw, and the grid is drawn before the cell is placed over it.
void frmDFCorps::refresh(const ScreenChange& moved)
{
    ScreenChange change = moved;
    const qint32 typed = document_->typedLine();
    // The typed line is recognised by its NumBuf, not by its position. The hook runs only when
    // another line has become current, and its true result asks for the full redraw.
    if (typed != 0 && windowHooks().leaveLine
        && document_->store().line(screen_->currentLine()).NumBuf != typed && windowHooks().leaveLine(this))
        change.full = true;
    grid_->apply(change);
    enableButtons();
    syncScrollBar();
    // A change that touches no row leaves the cell, and any text being typed in it, as it is.
    if (change.appended || change.full || change.scroll != 0 || !change.rows.empty())
        placeCell();
    checkPaginationCount();
    showPageOfLine();
}

// The lines a change recorded are drawn again; those off screen wait for
// their row to come.
void frmDFCorps::redrawLines(const std::set<int>& lignes, bool all)
{
    if (!opened_)
        return;
    // Lines came or went: the rows must show them before the next key, or
    // the cursor moves onto a line the user cannot see (a work's first
    // component under a work just typed in).
    // A figure typed wider than its column widens it.
    if (widenForValues(lignes)) {
        layoutColumns();
        all = true;
    }
    // A full redraw places the current line again on its row, so that the screen takes account of
    // lines added or removed.
    ScreenChange c = all ? screen_->place(screen_->currentLine(), screen_->currentRow()) : ScreenChange{};
    c.full = all;
    if (!all)
        for (int n : lignes)
            if (const int r = screen_->rowOf(n))
                c.rows.push_back(r);
    // Done before the early return, since the number of lines may have changed even if no visible
    // row did.
    syncScrollBar();
    if (!c.full && c.rows.empty())
        return;
    grid_->apply(c);
    placeCell();
}

void frmDFCorps::MajBlocExterne(int NumLig, const std::optional<LigneDocument>& ScTab, bool FlagModif, bool FlagVisu)
{
    guard(" (MajB)", [&] {
        // With FlagVisu false the block is still updated, but neither grid nor status is
        // refreshed; the caller then sees to the display.
        if (!body::MajBlocExterne(*document_, NumLig, ScTab, FlagModif) || !FlagVisu)
            return;
        ScreenChange tout;
        tout.full = true;
        refresh(tout);
        showStatus();
    });
}

std::optional<std::pair<int, int>> frmDFCorps::selection() const
{
    if (!screen_->hasSelection())
        return std::nullopt;
    return std::make_pair(screen_->selectionFirst(), screen_->selectionLast());
}

// Must follow any change of selection or of the read-only state; refresh calls it after each move.
void frmDFCorps::enableButtons()
{
    const bool editable = !readOnly();
    const bool selection = screen_->hasSelection();
    for (int i = 0; i < kButtons; ++i) {
        // A selection disables buttons 3 to 9 and a read-only document 7 to 9. Buttons outside 3
        // to 9 stay enabled in both cases.
        const bool waits = (i >= 3 && i <= 9 && selection) || (i >= 7 && i <= 9 && !editable);
        Bouton[size_t(i)]->setEnabled(!waits);
    }
    updateIcons();
}

void frmDFCorps::syncScrollBar()
{
    // Without the blocker, setting the maximum or the value would call scrolled() and move the
    // cursor again. scrollValue_ remembers the value set here, from which scrolled() measures the
    // next move.
    const QSignalBlocker quiet(BarreScroll);
    BarreScroll->setMaximum(std::max(1, document_->store().count()));
    scrollValue_ = std::max(1, screen_->currentLine());
    BarreScroll->setValue(scrollValue_);
}

// Turns the bar's new value into a cursor move by its distance from the last one: from 12, a value
// of 13 is one line down, a difference of kPageLines is a page, and other distances jump straight
// to the line. If the cell is refused, the bar goes back to the current line.
void frmDFCorps::scrolled(int value)
{
    const int delta = value - scrollValue_;
    if (delta == 0 || !opened_ || !validateCell()) {
        syncScrollBar();
        return;
    }
    if (delta == 1)
        refresh(screen_->moveDown());
    else if (delta == -1)
        refresh(screen_->moveUp());
    else if (delta == kPageLines)
        refresh(screen_->pageDown());
    else if (delta == -kPageLines)
        refresh(screen_->pageUp());
    else
        refresh(screen_->jumpTo(value));
    showStatus();
}

void frmDFCorps::wheeled(QWheelEvent* e)
{
    // A usual wheel notch is 120 units, and less than that is ignored. One notch up lowers the bar
    // by 3 lines through setValue, so scrolled() validates the cell as for any other move.
    const int steps = e->angleDelta().y() / 120;
    if (steps == 0)
        return;
    BarreScroll->setValue(BarreScroll->value() - 3 * steps);
}

void frmDFCorps::mousePressed(QMouseEvent* e)
{
    if (!opened_)
        return;
    const QPoint at = e->position().toPoint();
    if (e->button() == Qt::RightButton) {
        lineMenuAt(grid_->rowAt(at.y()), e->globalPosition().toPoint());
        return;
    }
    // The right button returned above without this check because lineMenuAt validates the cell
    // itself.
    if (e->button() != Qt::LeftButton || !validateCell())
        return;
    const int row = grid_->rowAt(at.y());
    const int position = grid_->positionAt(at.x());
    // Position -1 is the row header, where a click selects lines. Other negative positions move
    // nothing, but the cell still gets the keys back.
    if (position == -1) {
        refresh(screen_->clickRowHeader(row, e->modifiers() & Qt::ShiftModifier));
    } else {
        if (position >= 0)
            refresh(screen_->clickCell(row, position, true));
        // The click gave the grid the focus: what is typed next goes into
        // the cell under the pointer, in place of its text as after a move.
        placeCell();
        focusCell();
    }
    showStatus();
}

void frmDFCorps::lineMenuAt(int row, QPoint global)
{
    if (!validateCell())
        return;
    // The line under the pointer becomes current; a selection stays, the
    // menu then acts on it.
    if (!screen_->hasSelection())
        refresh(screen_->clickCell(row, screen_->currentPosition()));
    showStatus();
    if (windowHooks().lineMenu)
        windowHooks().lineMenu(this, global);
    else
        win::Beep();
    // The press gave the grid the keys; the cell shown takes them back.
    focusCell();
}

void frmDFCorps::focusCell()
{
    if (!Cellule->isVisible())
        return;
    Cellule->setFocus();
    Cellule->selectAll();
}

// Puts the entry cell over the current row and column with that cell's text and format, replacing
// whatever it held. It reads the store's current line, so that line must have been read before.
// The cell is hidden when closed to entry: no open document, read-only, a selection, or no current
// line.
void frmDFCorps::placeCell()
{
    if (!opened_ || readOnly() || screen_->hasSelection() || screen_->currentLine() == 0) {
        Cellule->hide();
        return;
    }
    busy_ = true;
    const QRect r = grid_->cellRect(screen_->currentRow(), screen_->currentPosition());
    const int numero = screen_->currentColumn();
    const LigneDocument& l = document_->store().current();
    // Outside the known column numbers, the cell is moved but keeps its former text and format.
    if (numero >= 1 && numero <= int(document_->columns().size())) {
        const ColumnDescription& c = document_->columns()[size_t(numero - 1)];
        Cellule->setEntryFormat(c.entryFormatOn(l.Type));
        AppliqueDecimalesControle(Cellule);
        Cellule->setAlignment(c.alignDroite ? Qt::AlignRight : Qt::AlignLeft);
        const CellValues v = document_->currentCells();
        Cellule->setText(cellText(v[size_t(numero)], c, documentSettings().DecQte));
        Cellule->apresPlacement(); // what a typed value is compared with
    }
    // One pixel is left free on each side, so a rectangle of 100 by 20 gives a cell of 98 by 18
    // and the grid's lines stay visible.
    Cellule->setGeometry(r.adjusted(1, 1, -1, -1));
    Cellule->show();
    Cellule->selectAll();
    busy_ = false;
}

void frmDFCorps::showStatus()
{
    if (!opened_)
        return;
    StatusContext c;
    c.readOnly = readOnly();
    c.readOnlyMessage = document_->opening().MesDisabled;
    c.selection = screen_->hasSelection();
    c.worksFirst = companyParameters().RechOuvDefaut;
    c.accountingLink = VerifieLogicielCompta();
    AfficheEtat(statusText(screen_->currentColumn(), document_->store().current().Type, c));
}

// False means the cursor must stay where it is, so callers test this before moving. With no hook
// installed the cell is accepted.
bool frmDFCorps::validateCell()
{
    return !windowHooks().validateCell || windowHooks().validateCell(this);
}

// Minimising and activation arrive as separate events and are handled apart. An active window that
// is still minimised gets neither activated() nor deactivated(). Nothing is done before a document
// is open.
void frmDFCorps::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && opened_)
        guard(" (FRZ)", [&] { minimised(static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized); });
    if (e->type() != QEvent::ActivationChange || !opened_)
        return;
    if (isActiveWindow() && !isMinimized())
        guard(" (FA)", [&] { activated(); });
    else if (!isActiveWindow())
        guard(" (FDA)", [&] { deactivated(); });
}

void frmDFCorps::activated()
{
    GestFleches(0);
    showStatus();
    grid_->setInactive(false);
    if (!cellPlaced_)
        return;
    cellPlaced_ = false;
    // A value typed before the window was left stays; otherwise the line
    // is read again, a side window may have changed it.
    if (Cellule->Text() == Cellule->ValeurGotFocus())
        placeCell();
    else
        Cellule->show();
    if (Cellule->isVisible()) {
        Cellule->selectAll();
        Cellule->setFocus();
    }
}

void frmDFCorps::deactivated()
{
    // The flag is kept if already set: on a second deactivation the cell is hidden already, and
    // testing its visibility alone would forget that it has to come back.
    cellPlaced_ = cellPlaced_ || Cellule->isVisible();
    Cellule->hide();
    grid_->setInactive(true);
}

void frmDFCorps::closeEvent(QCloseEvent* e)
{
    // The body stays loaded while its header is open: closing is leaving.
    e->ignore();
    Bouton_Click(0);
}
