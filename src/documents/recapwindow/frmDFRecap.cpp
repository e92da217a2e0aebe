/*
 * Shows the entries of a document body in a read-only table: two fixed columns and two whose
 * figure the user can change. Rows are handed in through PutTabTr, then ActiveForm draws them,
 * places the window and opens it. Keys and buttons mostly meet in Bouton_Click. Leaving saves the
 * place and the chosen figures, hides the window and reports a line number to the body through
 * FromRecap. The hidden window stays alive and `of` finds it again for the same body.
 */
#include "documents/recapwindow/frmDFRecap.h"

#include "company/settings/DecimalSettings.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/settings/Parametres.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/BodyColumns.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/BodySettings.h"
#include "documents/editor/RecalculeBloc.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/win/Beep.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace body;

namespace {

constexpr int kQuit = 0;
constexpr int kGo = 1;
constexpr int kInfos = 2;
constexpr int kModes = 3;
constexpr int kRowsAbove = 10;

QString errorTag(const char* tag) { return QStringLiteral("Récapitulatif") + QLatin1String(tag); }

} // namespace

frmDFRecap::frmDFRecap(frmDFCorps* corps) : QWidget(nullptr, Qt::Window), corps_(corps)
{
    setObjectName(QStringLiteral("frmDFRecap"));
    // The window has no parent widget, so this tie is what binds its life to the body's.
    tieToBody(this, corps);
    Grille = new QTableWidget(0, 5, this);
    Grille->setObjectName(QStringLiteral("Grille"));
    Grille->setHorizontalHeaderLabels({QStringLiteral("Référence"), QStringLiteral("Désignation"),
                                       QStringLiteral("Gauche"), QStringLiteral("Droite"), QString()});
    Grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grille->setSelectionMode(QAbstractItemView::SingleSelection);
    Grille->verticalHeader()->hide();
    // The filter sees the keys before the table does, whose own arrow handling would move from
    // cell to cell.
    Grille->installEventFilter(this);
    const int ch = fontMetrics().averageCharWidth();
    Grille->setColumnWidth(0, ch * 12);
    Grille->setColumnWidth(1, ch * 34);
    Grille->setColumnWidth(2, ch * 14);
    Grille->setColumnWidth(3, ch * 14);
    Grille->setColumnWidth(4, ch * 2);
    connect(Grille, &QTableWidget::cellDoubleClicked, this, [this] { Bouton_Click(kGo); });
    // The active column is the one whose figure the Modes button and the plus and minus keys
    // change, so the fixed columns cannot become active.
    connect(Grille->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (col == 2 || col == 3)
            setActive(col);
    });

    const QStringList captions{QStringLiteral("&Quitter;Ech"), QStringLiteral("&Aller;F2"), QStringLiteral("&Infos;F5"),
                               QStringLiteral("&Modes;+/-")};
    auto* bar = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        Bouton[size_t(i)] = ctl::boutonIndexe(captions[i], i, this, [this](int index) { Bouton_Click(index); });
        // Without focus on the buttons, a click leaves the keyboard on the table, where the filter
        // handles the keys.
        Bouton[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(Bouton[size_t(i)]);
    }
    bar->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Grille, 1);
    outer->addLayout(bar);
    resize(ch * 82, fontMetrics().lineSpacing() * (kRowsDrawn + 6));
}

frmDFRecap::~frmDFRecap()
{
    // The section is empty until InitForm has run; before that there is no setting name to write
    // under.
    if (!section_.isEmpty())
        writeSettings();
}

frmDFRecap::InfosHook& frmDFRecap::infosHook()
{
    // One hook shared by the recap windows, made at the first call. It is returned by reference so
    // that the installer can assign it; while it is empty, the Infos button beeps.
    static InfosHook hook;
    return hook;
}

frmDFRecap* frmDFRecap::existing(const frmDFCorps* corps)
{
    // The recap windows have no parent, so they are looked for among the application's top-level
    // widgets, which include hidden ones. That is how a window closed earlier is found again.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* recap = qobject_cast<frmDFRecap*>(w); recap && recap->corps_ == corps)
            return recap;
    return nullptr;
}

frmDFRecap* frmDFRecap::of(frmDFCorps* corps)
{
    if (auto* made = existing(corps))
        return made;
    // InitForm must follow the construction: it reads the titles, settings names and choices that
    // the other methods rely on.
    auto* recap = new frmDFRecap(corps);
    recap->InitForm();
    return recap;
}

void frmDFRecap::InitForm()
{
    const BodyDocument& doc = corps_->document();
    // Columns are numbered from 1, so place 0 stays empty and a figure's number serves directly as
    // the index.
    titres_.assign(size_t(kInvoiceColumns) + 1, QString());
    for (const ColumnDescription& c : doc.columns())
        if (c.numero >= 1 && c.numero <= kInvoiceColumns)
            titres_[size_t(c.numero)] = c.longTitle();
    section_ = stationSection();
    prefix_ = settingsPrefix(doc.devis());
    place_ = WindowPlace{section_, prefix_ + QStringLiteral("PositionRecapitulatif")};
    choix_ = readRecapChoice(LitParametre(section_, prefix_ + QStringLiteral("Recapitulatif")));
}

bool frmDFRecap::facture() const { return !corps_->document().devis(); }

RecapFormats frmDFRecap::formats() const
{
    return RecapFormats{corps_->document().cellContext().dossierEuro, decimalSettings().formatTotal};
}

// A negative Indtr empties the list and ignores the entry; any other value appends a row. A new
// filling therefore starts with a negative call, or the rows would follow the old ones.
void frmDFRecap::PutTabTr(int Indtr, const RecapEntry& entry)
{
    if (Indtr < 0) {
        rows_.clear();
        return;
    }
    rows_.push_back(Row{Indtr, entry});
}

void frmDFRecap::ActiveForm(int NbTr, int RowSelect)
{
    handleErrors(errorTag(" (AF)"), [&] {
        // Capped at the rows really received, so that an index below nbTr_ is valid in rows_.
        nbTr_ = std::min<int>(NbTr, int(rows_.size()));
        // A progress column left from an invoice means nothing on an estimate.
        if (!facture() && choix_.gauche == kProgressColumn)
            choix_.gauche = nextRecapMode(choix_.gauche, choix_.droite, true, false);
        if (!facture() && choix_.droite == kProgressColumn)
            choix_.droite = nextRecapMode(choix_.droite, choix_.gauche, true, false);
        // When the window already shows, the two figure columns and the selection are refreshed
        // without placing or opening it again.
        if (isVisible()) {
            InitCol(2, choix_.gauche);
            InitCol(3, choix_.droite);
            selectRow(RowSelect);
            return;
        }
        // A short list is filled up with blank rows to the drawn height. They lie beyond nbTr_,
        // and selectRow does not go there.
        Grille->setRowCount(std::max(nbTr_, kRowsDrawn));
        InitCol(0, 1);
        InitCol(1, 3);
        InitCol(2, choix_.gauche);
        InitCol(3, choix_.droite);
        showTitles();
        setWindowTitle(QStringLiteral("Récapitulatif ") + corps_->windowTitle());
        // The saved place is applied at the first opening. Later ones find the window where the
        // user left it, since it was merely hidden.
        if (!placed_) {
            place_.restore(this);
            placed_ = true;
        }
        OuvreFeuille(corps_, this, Grille);
        // Selecting can scroll the table by itself, so the wanted scroll comes after it. With row
        // 25 selected, row 15 goes to the top; with row 4, row 0 does.
        selectRow(RowSelect);
        // Up to ten rows stay in sight above the selected one.
        Grille->scrollToItem(Grille->item(std::max(0, RowSelect - kRowsAbove), 0), QAbstractItemView::PositionAtTop);
    });
}

// Mode is the number of the figure to show, not a table column. Fresh items are set each time; the
// table owns them and deletes those they replace.
void frmDFRecap::InitCol(int Col, int Mode)
{
    const RecapFormats f = formats();
    for (int r = 0; r < Grille->rowCount(); ++r) {
        const QString text = r < nbTr_ ? recapCell(rows_[size_t(r)].entry, Mode, f) : QString();
        auto* item = new QTableWidgetItem(text);
        if (Col >= 2)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grille->setItem(r, Col, item);
    }
    if (Col == 2 || Col == 3) {
        // A mode outside the known titles gives an empty heading instead of an index out of range.
        auto* head = new QTableWidgetItem(Mode >= 1 && Mode < int(titres_.size()) ? titres_[size_t(Mode)] : QString());
        Grille->setHorizontalHeaderItem(Col, head);
        // The new heading item has no colours yet, so the active column's mark must be painted
        // again.
        showTitles();
    }
}

void frmDFRecap::showTitles()
{
    for (int col : {2, 3}) {
        QTableWidgetItem* head = Grille->horizontalHeaderItem(col);
        if (!head)
            continue;
        const bool active = col == choix_.active;
        // An empty brush returns the heading to the style's own colours when the column is no
        // longer active.
        head->setForeground(active ? QBrush(Qt::white) : QBrush());
        head->setBackground(active ? QBrush(QColor(0, 0, 128)) : QBrush());
    }
}

int frmDFRecap::selectedRow() const { return Grille->currentRow(); }

void frmDFRecap::selectRow(int row)
{
    // With no rows the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (nbTr_ == 0)
        return;
    // Callers may pass a row outside the list: a page down from row 3 of 5 ends on the last, an up
    // from the first stays there.
    row = std::clamp(row, 0, nbTr_ - 1);
    Grille->setCurrentCell(row, 0);
    Grille->selectRow(row);
}

void frmDFRecap::setActive(int col)
{
    choix_.active = col;
    showTitles();
}

void frmDFRecap::stepMode(bool forward)
{
    // A reference into choix_, so the new mode is at once the one that writeSettings will save.
    int& mode = choix_.activeMode();
    mode = nextRecapMode(mode, choix_.otherMode(), forward, facture());
    InitCol(choix_.active, mode);
}

void frmDFRecap::Bouton_Click(int Index)
{
    handleErrors(errorTag(" (BtnC)"), [&] {
        const int row = selectedRow();
        // The current row can be -1 or one of the blank rows below the list, and neither has an
        // entry behind it.
        const bool onRow = row >= 0 && row < nbTr_;
        switch (Index) {
        case kQuit:
            // -1 tells the body that no line was chosen.
            leave(-1);
            return;
        case kGo:
            // Nothing happens on a blank row: the window stays open.
            if (onRow)
                leave(rows_[size_t(row)].entry.ligne);
            return;
        case kInfos: {
            if (!onRow || !infosHook()) {
                win::Beep();
                return;
            }
            const Row& r = rows_[size_t(row)];
            // The row with index 0 stands for the document as a whole, so the hook gets
            // kWholeDocument in place of a line number.
            infosHook()(corps_, r.indtr == 0 ? kWholeDocument : r.entry.ligne, r.entry);
            return;
        }
        case kModes:
            stepMode(true);
            return;
        default:
            return;
        }
    });
}

// The common way out for quitting and for going to a line. The settings are written while the
// window is still in place, and the body is called last, once the window is released and hidden.
void frmDFRecap::leave(int NumLig)
{
    writeSettings();
    if (EstFeuilleInscrite(this))
        LibereFeuille(this);
    hide();
    corps_->FromRecap(NumLig);
}

void frmDFRecap::writeSettings()
{
    place_.save(this);
    EcritParametre(section_, prefix_ + QStringLiteral("Recapitulatif"), writeRecapChoice(choix_));
}

// Returning true stops the key before the table sees it; a key that gridKey does not take goes on
// to the table's own handling.
bool frmDFRecap::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Grille && e->type() == QEvent::KeyPress) {
        bool taken = false;
        handleErrors(errorTag(" (FKD)"), [&] { taken = gridKey(static_cast<QKeyEvent*>(e)); });
        return taken;
    }
    return QWidget::eventFilter(watched, e);
}

bool frmDFRecap::gridKey(QKeyEvent* e)
{
    // Without a current row the moves count from row 0, so Down then leads to row 1.
    const int row = std::max(0, selectedRow());
    // One less than the rows drawn, so a row of the previous page stays in sight.
    const int page = kRowsDrawn - 1;
    switch (e->key()) {
    case Qt::Key_Home:
        selectRow(0);
        return true;
    case Qt::Key_End:
        selectRow(nbTr_ - 1);
        return true;
    case Qt::Key_Up:
        selectRow(row - 1);
        return true;
    case Qt::Key_Down:
        selectRow(row + 1);
        return true;
    case Qt::Key_PageUp:
        selectRow(row - page);
        return true;
    case Qt::Key_PageDown:
        selectRow(row + page);
        return true;
    case Qt::Key_Left:
        setActive(2);
        return true;
    case Qt::Key_Right:
        setActive(3);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Bouton_Click(kGo);
        return true;
    case Qt::Key_Escape:
        Bouton_Click(kQuit);
        return true;
    case Qt::Key_Plus:
        stepMode(true);
        return true;
    case Qt::Key_Minus:
        stepMode(false);
        return true;
    default:
        break;
    }
    // Other keys go to the handling common to the forms. A key code of 0 after the call counts as
    // taken and is kept from the table.
    int key = ctl::virtualKey(e);
    GereToucheFeuille(this, key, ctl::shiftState(e->modifiers()));
    return key == 0;
}

void frmDFRecap::closeEvent(QCloseEvent* e)
{
    // The close is refused and turned into the Quit button, so that the settings are saved, the
    // body hears of it and the window remains for the next opening.
    e->ignore();
    Bouton_Click(kQuit);
}

namespace body {

void installRecapWindow()
{
    // The body's window is answered with its existing recap or a new one, seen as a RecapReceiver.
    // The hook must be installed before a recap is asked for.
    windowHooks().recap = [](frmDFCorps* w) -> RecapReceiver* { return frmDFRecap::of(w); };
}

} // namespace body
