// The list window's making and life: its widgets and button bar, its first
// showing on its view at its kept place, and its closing.
#include "lists/window/frmZUVListe.h"

#include "core/errors/ErrorHooks.h"
#include "core/forms/FormOpening.h"
#include "core/forms/Tooltips.h"
#include "core/forms/WindowArrangement.h"
#include "core/positions/PositionFiche.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListOwner.h"
#include "lists/window/ListPage.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/win/Twips.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace lists {

namespace {

// 2400 twips, the least a list window is laid out in.
constexpr int kMinimumPixels = 160;

} // namespace

// Makes the bare window only. Init must run before the window is shown, since showEvent starts
// load() and firstActivation() on the engine and widgets that Init creates.
frmZUVListe::frmZUVListe(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmZUVListe"));
    setAttribute(Qt::WA_DeleteOnClose);
}

frmZUVListe::~frmZUVListe()
{
    // A record form closing with the list may ask a question: the list must
    // not paint itself while it is being taken apart.
    setUpdatesEnabled(false);
    // Covers a window destroyed without being closed; after a normal close unload has already run
    // and returns at once.
    unload();
}

// Copies the definition, settles the database and title, creates the engine, and only then the
// widgets, because the page is built on the engine. Nothing is read for display yet: that waits
// for the first showing.
void frmZUVListe::Init(const DefListe& def, const QString& NomParent, const QVariant& NumVueForcee)
{
    // The list type, table and parent name are cut here once, so views and window place are read
    // and written under the same shortened keys.
    typeVue_ = def.typeListe.left(10);
    table_ = def.table.left(30);
    sqlDefaut_ = def.sqlDefaut;
    boutons_ = def.boutons;
    owner_ = def.feuille;
    nomFeuille_ = def.nomFeuille;
    multiSelect_ = def.multiSelect;
    horizontal_ = def.boutonsHoriz;
    toutSelectionner_ = def.toutSelectionner;
    // Widths below 10 count as not given: 9 becomes 75, while 10 stays 10.
    largBouton_ = def.largBouton < 10 ? 75 : def.largBouton;
    nomParent_ = NomParent.left(30);
    forceSqlVueStd_ = def.forceSqlVueStd;
    forceCodeFormLiee_ = def.forceCodeFormLiee;
    gestionTotaux_ = def.gestionTotaux;
    simple_ = def.simple;
    // Null and -1 both mean that no view is forced. They are stored as an invalid QVariant, which
    // is what firstActivation tests.
    forcedView_ = NumVueForcee.isNull() || NumVueForcee.toInt() == -1 ? QVariant() : NumVueForcee;
    // A database handed in comes first, then one opened by name, then the company database. Only
    // the one opened here is marked as owned, so unload closes that one and leaves the others to
    // their users.
    if (def.database) {
        db_ = def.database;
    } else if (!def.databaseName.isEmpty()) {
        db_ = OuvreBase({def.databaseName});
        ownDatabase_ = true;
    } else {
        db_ = companyDatabase();
    }
    titre_ = def.titre;
    // The title comes from the definition, else from the table's NomClair property, else from the
    // table's name. Without a database it can stay empty.
    if (titre_.isEmpty() && db_) {
        try {
            const dao::TableDefs tables = db_->TableDefs();
            const dao::TableDef td = tables[table_];
            const dao::Properties props = td.Properties();
            titre_ = props[QStringLiteral("NomClair")].Value().toString();
        } catch (const runtime::RuntimeError&) {
            // No caption property: the table's name stands as the title.
        }
        if (titre_.isEmpty())
            titre_ = table_;
    }
    engine_ = std::make_unique<ListEngine>(db_, typeVue_, table_, sqlDefaut_);
    engine_->setMultiSelect(multiSelect_);
    engine_->setSelectAllDefault(toutSelectionner_);
    // These callbacks capture the window. That holds because the window owns the engine and unload
    // releases it before the window is gone.
    engine_->notify = [this](int code) { notifyOwner(code); };
    // The engine measures text in the window's own font, so its widths fit what is drawn.
    engine_->textWidth = [this](const QString& t) { return fontMetrics().horizontalAdvance(t); };
    engine_->sortMarkRoom = ListPage::kSortMarkRoom;
    setWindowTitle(titre_);
    setProperty("HelpContext", def.helpContext);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* middle = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    auto* listRow = new QHBoxLayout;
    // The page works on the engine by reference, so the engine must be created before it.
    page_ = new ListPage(*engine_, this);
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("VScroll"));
    listRow->addWidget(page_, 1);
    listRow->addWidget(scroll_);
    listColumn->addLayout(listRow, 1);
    hscroll_ = new QScrollBar(Qt::Horizontal, this);
    hscroll_->setObjectName(QStringLiteral("HScroll"));
    hscroll_->hide();
    btnVues_ = new QToolButton(this);
    btnVues_->setObjectName(QStringLiteral("btnVues"));
    btnVues_->setText(QStringLiteral("Vues"));
    // Here, as on the window's other buttons, a click must not take the keyboard focus away from
    // the search field, whose keys pass through the event filter.
    btnVues_->setFocusPolicy(Qt::NoFocus);
    connect(btnVues_, &QToolButton::clicked, this, [this] { guard("views", [this] { OuvreVues(); }); });
    auto* scrollRow = new QHBoxLayout;
    scrollRow->addWidget(hscroll_, 1);
    scrollRow->addWidget(btnVues_);
    listColumn->addLayout(scrollRow);
    auto* lower = new QHBoxLayout;
    txtRecherche_ = new QLineEdit(this);
    txtRecherche_->setObjectName(QStringLiteral("txtRecherche"));
    lblMarques_ = new QLabel(this);
    lblMarques_->setObjectName(QStringLiteral("lblMarques"));
    lblAffTotal_ = new QLabel(this);
    lblAffTotal_->setObjectName(QStringLiteral("lblAffTotal"));
    auto* btnRech = new QToolButton(this);
    btnRech->setObjectName(QStringLiteral("BtnRech1"));
    btnRech->setText(QStringLiteral("..."));
    btnRech->setFocusPolicy(Qt::NoFocus);
    connect(btnRech, &QToolButton::clicked, this, [this] {
        guard("search", [this] {
            // A local copy, because OuvreRecherche receives its address and the text must live for
            // the whole call.
            const QString text = txtRecherche_->text();
            OuvreRecherche(QChar(), &text);
        });
    });
    btnRefresh_ = new QToolButton(this);
    btnRefresh_->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh_->setProperty("Tag", QStringLiteral("Rafraîchir la liste"));
    forms::showTooltipOnHover(btnRefresh_);
    btnRefresh_->setText(QStringLiteral("*"));
    btnRefresh_->setFocusPolicy(Qt::NoFocus);
    btnRefresh_->hide();
    connect(btnRefresh_, &QToolButton::clicked, this, [this] { guard("refresh", [this] { RegénèreRcs(); }); });
    btnStat_ = new QToolButton(this);
    btnStat_->setObjectName(QStringLiteral("BtnStat"));
    btnStat_->setText(QStringLiteral("Σ"));
    btnStat_->setCheckable(true);
    btnStat_->setFocusPolicy(Qt::NoFocus);
    btnStat_->setVisible(gestionTotaux_);
    connect(btnStat_, &QToolButton::clicked, this, [this](bool on) { guard("totals", [this, on] { showTotals(on); }); });
    lower->addWidget(buildIcons());
    lower->addWidget(btnStat_);
    // Only created and connected here; it is not started yet.
    tim_ = new QTimer(this);
    connect(tim_, &QTimer::timeout, this, [this] { guard("count", [this] { TimerTick(); }); });
    btnRech0_ = new QToolButton(this);
    btnRech0_->setObjectName(QStringLiteral("BtnRech0"));
    btnRech0_->setFocusPolicy(Qt::NoFocus);
    connect(btnRech0_, &QToolButton::clicked, this, [this] { guard("search column", [this] { chooseSearchColumn(); }); });
    lower->addWidget(btnRefresh_);
    lower->addWidget(btnRech0_);
    lower->addWidget(txtRecherche_, 1);
    lower->addWidget(btnRech);
    lower->addWidget(lblMarques_);
    lower->addWidget(lblAffTotal_);
    listColumn->addLayout(lower);
    middle->addLayout(listColumn, 1);
    panBoutons_ = new QWidget(this);
    panBoutons_->setObjectName(QStringLiteral("panBoutons"));
    // A horizontal bar goes under the whole list, a vertical one to its right.
    if (horizontal_) {
        outer->addLayout(middle, 1);
        outer->addWidget(panBoutons_);
    } else {
        middle->addWidget(panBoutons_);
        outer->addLayout(middle, 1);
    }
    // Needs panBoutons_ and btnVues_ to exist, as it fills the first and sets the visibility of
    // both.
    buildBar();
    connectHeader();
    applyStoredFont();
    txtRecherche_->installEventFilter(this);
    connect(page_, &ListPage::lineClicked, this, [this](int line, Qt::KeyboardModifiers m) {
        guard("click", [&] {
            // The line must become current first, because toggleMark is given no line. Shift, Ctrl
            // and Alt all have the same effect: they mark or unmark the clicked line.
            engine_->clickLine(line);
            if (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
                engine_->toggleMark();
            afterMove();
        });
    });
    connect(page_, &ListPage::lineDoubleClicked, this, [this](int) {
        guard("double click", [this] {
            // A double click acts as the button bound to Enter; a negative result means that the
            // bar has none, and nothing happens.
            const int b = buttonForKey(ctl::VkReturn);
            if (b >= 0)
                pressButton(b);
        });
    });
    connect(page_, &ListPage::wheelTurned, this, [this](int lines) {
        guard("wheel", [this, lines] {
            engine_->moveTo(lines);
            afterMove();
        });
    });
    // Sideways scrolling only shifts the drawing; the engine and the current line are not touched.
    connect(hscroll_, &QScrollBar::valueChanged, this, [this](int v) {
        page_->scrollX = v;
        page_->update();
    });
    connect(page_, &ListPage::resized, this, [this] {
        guard("resize", [this] {
            // Until the first activation the page size is left to firstActivation, and after
            // unload there is no engine to tell.
            if (engine_ && activated_)
                engine_->setPageLines(page_->linesFitting());
            AfficheHScroll();
        });
    });
    // sliderMoved comes from the user's dragging, not from setValue, so updating the bar in code
    // does not move the list again.
    connect(scroll_, &QScrollBar::sliderMoved, this, [this](int v) {
        guard("scroll", [this, v] {
            // The slider gives a position, marked by PositScrollBar, whereas the wheel handler
            // passes a number of lines.
            engine_->moveTo(v, PositScrollBar);
            afterMove();
        });
    });
    resize(600, 400);
}

void frmZUVListe::buildBar()
{
    // Turns the button description into widgets under panBoutons_, and records each entry's key by
    // its index. The entry's index links key, widget and the number reported to the owner, so it
    // must stay within the arrays' bounds.
    bar_ = splitButtons(boutons_);
    closingOnly_ = isCloseOnlyBar(bar_);
    QList<QWidget*> bouts;
    QBoxLayout* layout = horizontal_ ? static_cast<QBoxLayout*>(new QHBoxLayout(panBoutons_))
                                     : static_cast<QBoxLayout*>(new QVBoxLayout(panBoutons_));
    for (const BarEntry& e : bar_) {
        if (e.kind == BarEntry::Gap) {
            layout->addSpacing(8);
            continue;
        }
        // Recorded for buttons and check boxes alike, even if the bar ends up hidden; closeEvent
        // later looks for the Escape key here.
        keyCodes_[e.index] = e.keyCode;
        if (e.kind == BarEntry::Button) {
            // StdBout takes caption and key label in one text, split by a semicolon: "&Quitter"
            // and "Esc" give "&Quitter;Esc".
            auto* b = new ctl::StdBout(e.caption + QLatin1Char(';') + e.keyLabel, panBoutons_);
            b->setObjectName(QStringLiteral("Bouton"));
            b->setProperty("Index", e.index);
            b->setProperty("Modifie", e.modifies);
            b->setImageType(e.image);
            b->setFocusPolicy(Qt::NoFocus);
            bouts << b;
            connect(b, &QPushButton::clicked, this, [this, i = e.index] { guard("button", [this, i] { pressButton(i); }); });
            buttons_[e.index] = b;
            layout->addWidget(b);
        } else {
            auto* c = new ctl::StdCoche(QString(e.caption).remove(QLatin1Char('&')), panBoutons_);
            c->setObjectName(QStringLiteral("Coche"));
            c->setProperty("Index", e.index);
            // For a check box the key label holds the starting value: "1" gives 1, and a text that
            // is not a number gives 0.
            c->setValeur(int(e.keyLabel.toDouble()));
            c->setFocusPolicy(Qt::NoFocus);
            connect(c, &QCheckBox::clicked, this, [this, i = e.index] {
                guard("check box", [this, i] {
                    // A check box reports its index straight to the owner, without going through
                    // pressButton.
                    if (owner_)
                        owner_->FromZUVListe(this, typeVue_, i);
                });
            });
            buttons_[e.index] = c;
            layout->addWidget(c);
        }
    }
    layout->addStretch();
    // The bar's width, unless a caption and its key need more: a column of
    // buttons keeps one width, a row lets each take what it needs.
    int widest = largBouton_;
    // With a bar width of 75 and buttons needing 60, 90 and 70, a column makes all three 90 wide,
    // while a row makes them 75, 90 and 75.
    for (QWidget* b : std::as_const(bouts))
        widest = qMax(widest, b->sizeHint().width());
    for (QWidget* b : std::as_const(bouts))
        b->setFixedWidth(horizontal_ ? qMax(largBouton_, b->sizeHint().width()) : widest);
    // A bar that only closes keeps its keys but shows nothing.
    panBoutons_->setVisible(!closingOnly_ && !bar_.isEmpty());
    btnVues_->setVisible(!simple_ && !closingOnly_);
}

void frmZUVListe::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!loaded_) {
        // Set before loading, so hiding and showing the window again does not load it twice.
        loaded_ = true;
        guard("load", [this] {
            load();
            // load() may have closed the window, and closing releases the engine that
            // firstActivation uses.
            if (!unloaded_)
                firstActivation();
        });
    }
}

void frmZUVListe::load()
{
    dao::Database* db = db_.get();
    // The view tables must exist before the standard view can be ensured in them, so the order of
    // these tests matters. If one fails the window closes.
    if (!db || !CreeTablesVues(db) || !ensureStandardView(db, typeVue_, table_, sqlDefaut_)) {
        // Tells closeEvent that this is not the user's doing, so the owner is not asked.
        closingByProgram_ = true;
        close();
        return;
    }
    // savePlace passes the same switch, so a place is looked up under the conditions it was saved
    // with.
    const bool debug = errors::hasDebugSwitch(errors::commandLine());
    // The place kept comes back on screen whatever screen it was left on;
    // a first opening is centred.
    if (const auto place = readListPlace(db, typeVue_, nomParent_, IdentifiantPoste(), debug))
        PlaceFeuille(this,
                     QRect(win::twipsToPixels(place->left), win::twipsToPixels(place->top),
                           qMax(kMinimumPixels, win::twipsToPixels(place->width)),
                           qMax(kMinimumPixels, win::twipsToPixels(place->height))),
                     true);
    else
        CentreFeuille(this, true);
    // Lists without a place of their own all centre on the same spot.
    forms::stepOffOthers(this, forms::arrangeableWindows(), forms::arrangementArea(this));
    // Sent once the window is placed but before any view is shown; NoticeFirstActivation follows
    // when the rows are ready.
    notifyOwner(NoticeLoaded);
}

void frmZUVListe::firstActivation()
{
    // Comes before SetVue, so the view is loaded with the real number of visible lines.
    engine_->setPageLines(page_->linesFitting());
    bool shown = false;
    // A forced view is tried first. If it cannot be shown, or none is forced, -1 asks for no
    // particular view; if that fails too, the window closes.
    if (forcedView_.isValid())
        shown = SetVue(forcedView_.toInt());
    if (!shown)
        shown = SetVue(-1);
    if (!shown) {
        closingByProgram_ = true;
        close();
        return;
    }
    // Set only after a view is shown. Until then resizing does not reach the engine, closing does
    // not ask the owner, and unload saves no view.
    activated_ = true;
    notifyOwner(NoticeFirstActivation);
}

void frmZUVListe::closeEvent(QCloseEvent* e)
{
    if (!closingByProgram_ && owner_ && activated_) {
        // The owner is told of the closing as if the button bound to Escape had been pressed. The
        // first such entry counts; without one, index 0 is passed.
        int index = 0;
        for (int i = 0; i <= kMaxBarIndex; ++i)
            if (keyCodes_[i] == ctl::VkEscape) {
                index = i;
                break;
            }
        // Cleared just before the call, so only a refusal made during this call keeps the window
        // open.
        noUnload_ = false;
        guard("close", [this, index] { owner_->FromZUVListe(this, typeVue_, index); });
        if (noUnload_) {
            e->ignore();
            return;
        }
    }
    closingByProgram_ = false;
    unload();
    e->accept();
}

void frmZUVListe::savePlace()
{
    // A minimised window has no useful position, and one never shown was never placed; in both
    // cases the place kept earlier stands.
    if (!db_ || isMinimized() || !loaded_)
        return;
    const bool debug = errors::hasDebugSwitch(errors::commandLine());
    // The frame's corner and the inner size: what PlaceFeuille puts back.
    const QPoint at = pos();
    // Kept in twips, which load() converts back: at 15 twips a pixel, as kMinimumPixels counts
    // them, a width of 600 pixels is stored as 9000.
    writeListPlace(db_.get(), typeVue_, nomParent_, IdentifiantPoste(), debug,
                    {win::pixelsToTwips(at.x()), win::pixelsToTwips(at.y()), win::pixelsToTwips(width()),
                     win::pixelsToTwips(height())});
}

void frmZUVListe::unload()
{
    if (unloaded_)
        return;
    // Raised first, so a further call, such as the destructor's after closeEvent, or one arriving
    // while forms are closing, does nothing.
    unloaded_ = true;
    // The place and the view are saved while the database and the engine are still there.
    savePlace();
    if (engine_ && activated_)
        guard("save view", [this] { EnregPropListe(); });
    // The forms opened from the list close while its rows are still there.
    LibereFeuille(this);
    // The engine was given the database, so it goes first. FermeBase is called only for a database
    // opened by Init; otherwise the window merely drops its share.
    engine_.reset();
    if (ownDatabase_)
        FermeBase(db_);
    db_.reset();
}

void frmZUVListe::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // False before the first view is shown and after unload, when there is no engine left to
    // resize.
    if (engine_ && activated_) {
        guard("resize", [this] { engine_->setPageLines(page_->linesFitting()); });
        page_->update();
    }
}

} // namespace lists
