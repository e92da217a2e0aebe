#include "lists/window/frmZUVListe.h"

#include "core/messages/AfficheEtat.h"
#include "core/errors/ErrorHooks.h"
#include "core/messages/AfficheMessage.h"
#include "core/forms/Feuilles.h"
#include "core/forms/Tooltips.h"
#include "core/forms/WindowArrangement.h"
#include "core/positions/PositionFiche.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "lists/engine/ListEngine.h"
#include "lists/sql/FieldInfo.h"
#include "lists/sql/FieldPriority.h"
#include "lists/window/FieldPick.h"
#include "lists/sql/QueryClauses.h"
#include "lists/sql/QueryText.h"
#include "lists/sql/QuickSearch.h"
#include "lists/window/frmChercher.h"
#include "lists/window/frmListeFiltre.h"
#include "platform/icons/IconTheme.h"
#include "lists/window/frmListeVues.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListOwner.h"
#include "lists/window/ListPage.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/win/Twips.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace lists {

namespace {

// 2400 twips, the least a list window is laid out in.
constexpr int kMinimumPixels = 160;

// Set while a list rebuilds itself for rows another workstation wrote: the
// form that follows the list keeps what its user is typing.
bool rebuildingForOthers = false;

int keyCodeOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default:
        if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12)
            return 112 + (e->key() - Qt::Key_F1);
        return 0;
    }
}

} // namespace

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
    unload();
}

void frmZUVListe::Init(const DefListe& def, const QString& NomParent, const QVariant& NumVueForcee)
{
    typeVue_ = def.typeListe.left(10);
    table_ = def.table.left(30);
    sqlDefaut_ = def.sqlDefaut;
    boutons_ = def.boutons;
    owner_ = def.feuille;
    nomFeuille_ = def.nomFeuille;
    multiSelect_ = def.multiSelect;
    horizontal_ = def.boutonsHoriz;
    toutSelectionner_ = def.toutSelectionner;
    largBouton_ = def.largBouton < 10 ? 75 : def.largBouton;
    nomParent_ = NomParent.left(30);
    forceSqlVueStd_ = def.forceSqlVueStd;
    forceCodeFormLiee_ = def.forceCodeFormLiee;
    gestionTotaux_ = def.gestionTotaux;
    simple_ = def.simple;
    forcedView_ = NumVueForcee.isNull() || NumVueForcee.toInt() == -1 ? QVariant() : NumVueForcee;
    if (def.database) {
        db_ = def.database;
    } else if (!def.databaseName.isEmpty()) {
        db_ = OuvreBase({def.databaseName});
        ownDatabase_ = true;
    } else {
        db_ = companyDatabase();
    }
    titre_ = def.titre;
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
    engine_->notify = [this](int code) { notifyOwner(code); };
    engine_->textWidth = [this](const QString& t) { return fontMetrics().horizontalAdvance(t); };
    engine_->sortMarkRoom = ListPage::kSortMarkRoom;
    setWindowTitle(titre_);
    setProperty("HelpContext", def.helpContext);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* middle = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    auto* listRow = new QHBoxLayout;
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
    if (horizontal_) {
        outer->addLayout(middle, 1);
        outer->addWidget(panBoutons_);
    } else {
        middle->addWidget(panBoutons_);
        outer->addLayout(middle, 1);
    }
    buildBar();
    connectHeader();
    applyStoredFont();
    txtRecherche_->installEventFilter(this);
    connect(page_, &ListPage::lineClicked, this, [this](int line, Qt::KeyboardModifiers m) {
        guard("click", [&] {
            engine_->clickLine(line);
            if (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
                engine_->toggleMark();
            afterMove();
        });
    });
    connect(page_, &ListPage::lineDoubleClicked, this, [this](int) {
        guard("double click", [this] {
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
    connect(hscroll_, &QScrollBar::valueChanged, this, [this](int v) {
        page_->scrollX = v;
        page_->update();
    });
    connect(page_, &ListPage::resized, this, [this] {
        guard("resize", [this] {
            if (engine_ && activated_)
                engine_->setPageLines(page_->linesFitting());
            AfficheHScroll();
        });
    });
    connect(scroll_, &QScrollBar::sliderMoved, this, [this](int v) {
        guard("scroll", [this, v] {
            engine_->moveTo(v, PositScrollBar);
            afterMove();
        });
    });
    resize(600, 400);
}

void frmZUVListe::buildBar()
{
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
        keyCodes_[e.index] = e.keyCode;
        if (e.kind == BarEntry::Button) {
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
            c->setValeur(int(e.keyLabel.toDouble()));
            c->setFocusPolicy(Qt::NoFocus);
            connect(c, &QCheckBox::clicked, this, [this, i = e.index] {
                guard("check box", [this, i] {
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
    for (QWidget* b : std::as_const(bouts))
        widest = qMax(widest, b->sizeHint().width());
    for (QWidget* b : std::as_const(bouts))
        b->setFixedWidth(horizontal_ ? qMax(largBouton_, b->sizeHint().width()) : widest);
    // A bar that only closes keeps its keys but shows nothing.
    panBoutons_->setVisible(!closingOnly_ && !bar_.isEmpty());
    btnVues_->setVisible(!simple_ && !closingOnly_);
}

void frmZUVListe::AddWherePrincipal(const QString& Clause)
{
    mainClause_ = Clause;
    engine_->setMainClause(Clause);
}

void frmZUVListe::AddWhere(const QString& Clause, bool FlagDistinctRow)
{
    engine_->setClause(Clause, FlagDistinctRow);
    if (isVisible() && activated_) {
        const QString effective = engine_->effectiveClause();
        engine_->regenerate(&effective);
        afterMove();
    }
}

void frmZUVListe::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!loaded_) {
        loaded_ = true;
        guard("load", [this] {
            load();
            if (!unloaded_)
                firstActivation();
        });
    }
}

void frmZUVListe::load()
{
    dao::Database* db = db_.get();
    if (!db || !CreeTablesVues(db) || !ensureStandardView(db, typeVue_, table_, sqlDefaut_)) {
        closingByProgram_ = true;
        close();
        return;
    }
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
    notifyOwner(NoticeLoaded);
}

void frmZUVListe::firstActivation()
{
    engine_->setPageLines(page_->linesFitting());
    bool shown = false;
    if (forcedView_.isValid())
        shown = SetVue(forcedView_.toInt());
    if (!shown)
        shown = SetVue(-1);
    if (!shown) {
        closingByProgram_ = true;
        close();
        return;
    }
    activated_ = true;
    notifyOwner(NoticeFirstActivation);
}

bool frmZUVListe::SetVue(qint32 ID)
{
    if (activated_)
        EnregPropListe();
    if (!engine_->applyView(ID, forceSqlVueStd_))
        return false;
    hscroll_->setValue(0);
    TitreListe(engine_->view().nom);
    showTotals(false);
    setSearchColumn(qMax(0, engine_->sortedColumn()));
    engine_->setPageLines(page_->linesFitting());
    engine_->refreshPage();
    page_->columnsMovable = !layoutsLocked() && !engine_->starQuery();
    enableButtons();
    afterMove();
    return true;
}

bool frmZUVListe::SetSql(const QString& Txt)
{
    if (!engine_->setSql(Txt))
        return false;
    engine_->refreshPage();
    enableButtons();
    afterMove();
    return true;
}

void frmZUVListe::enableButtons()
{
    for (const BarEntry& e : bar_) {
        QWidget* w = buttons_[e.index];
        if (!w)
            continue;
        const bool print = e.caption.toUpper().remove(QLatin1Char('&')).startsWith(QLatin1String("IMPR"));
        if (e.kind == BarEntry::Button && (e.keyCode == ctl::VkEscape || print))
            continue;
        w->setEnabled(engine_->keyComplete());
    }
}

void frmZUVListe::TitreListe(const QString& Txt)
{
    viewTitle_ = Txt;
    QString caption = titre_;
    if (Txt != QLatin1String(" ") && Txt != titre_ && !Txt.isEmpty())
        caption += QStringLiteral(" : ") + Txt;
    if (filterActive_)
        caption += QStringLiteral(" [Filtre en cours...]");
    setWindowTitle(caption);
}

void frmZUVListe::setSearchColumn(int colonne)
{
    const auto& columns = engine_->columns();
    if (colonne < 0 || colonne >= columns.size())
        return;
    if (colonne != page_->searchColumn)
        txtRecherche_->clear();
    page_->searchColumn = colonne;
    btnRech0_->setText(columns[colonne].title + QLatin1Char(' '));
    page_->update();
}

void frmZUVListe::chooseSearchColumn()
{
    const auto& columns = engine_->columns();
    FieldPickRequest request;
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns[i];
        if (c.sourceTable.isEmpty() || !LitProprieteChamp(db_.get(), c.sourceTable, c.sourceField, kSearchPriority))
            continue;
        request.labels << c.title;
        request.references << QString::number(i);
    }
    const int chosen = pickField(request, btnRech0_);
    if (chosen >= 0 && chosen < request.references.size())
        setSearchColumn(request.references[chosen].toInt());
    txtRecherche_->setFocus();
}

QString frmZUVListe::GetChampFromOrderBy() const
{
    QString item = splitList(engine_->parts().orderBy).value(0).trimmed();
    if (item.toUpper().endsWith(QLatin1String(" DESC")))
        item.chop(5);
    item = item.trimmed();
    if (!item.isEmpty() && !item.contains(QLatin1Char('.')))
        item = EncadreNomChamp(table_, withoutBrackets(item));
    return item;
}

void frmZUVListe::OuvreRecherche(QChar KeyAscii, const QString* txtRech)
{
    frmChercher* dialog = frmChercher::instance();
    dialog->setDb(db_);
    dialog->setNomTable(table_);
    dialog->setSQL(engine_->queryText());
    QString champ;
    QString valeur;
    if (txtRech) {
        const auto& columns = engine_->columns();
        if (page_->searchColumn >= 0 && page_->searchColumn < columns.size()) {
            const ListColumn& c = columns[page_->searchColumn];
            if (!c.sourceTable.isEmpty())
                champ = EncadreNomChamp(c.sourceTable, c.sourceField);
        }
        valeur = *txtRech;
    } else {
        champ = GetChampFromOrderBy();
        if (!KeyAscii.isNull())
            valeur = KeyAscii;
    }
    dialog->proposeField(champ, champ.isEmpty() ? QString() : labelOrName(db_.get(), table_, champ));
    dialog->setModeDirect(!champ.isEmpty());
    dialog->proposeValue(valeur);
    dialog->setListe(this);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->valeur()->setFocus();
}

ListEngine::Found frmZUVListe::Chercher(const QString& condition, ListEngine::FindFrom from, const QString& valeur)
{
    const ListEngine::Found found = engine_->find(condition, from, valeur);
    afterMove();
    return found;
}

void frmZUVListe::TraiteFiltre(const QList<FilterCriterion>& lignes)
{
    bool active = false;
    for (const FilterCriterion& l : lignes)
        active = active || !l.champ.trimmed().isEmpty();
    QString from = engine_->parts().from;
    const QString listFrom = from;
    SqlFilter filtre = active ? ConstruitFiltreSql(db_.get(), lignes, from, table_) : SqlFilter();
    if (!filtre.valid)
        return;
    // A criterion on a related table needs its join, which the list's own
    // query lacks: the rows are then chosen by their key in a sub-query.
    if (from != listFrom && engine_->keyFields().size() == 1) {
        const QString key = EncadreNomChamp(table_, engine_->keyFields().first());
        filtre.condition = QLatin1Char(' ') + key + QStringLiteral(" IN (SELECT ") + key + QStringLiteral(" FROM ") + from
            + QStringLiteral(" WHERE") + filtre.condition + QLatin1Char(')');
    }
    filterActive_ = active;
    filterRows_ = active ? lignes : QList<FilterCriterion>();
    TitreListe(viewTitle_);
    updateIcons();
    if (filtre.condition.trimmed() == engine_->filter())
        return;
    engine_->setFilter(filtre.condition);
    const QString clause = engine_->effectiveClause();
    engine_->regenerate(&clause);
    afterMove();
    notifyOwner(NoticeCurrentChanged);
}

QWidget* frmZUVListe::buildIcons()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanIcones"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QStringList pictures[2] = {{QStringLiteral("view-filter")}, {QStringLiteral("edit-clear")}};
    const QString letters[2] = {QStringLiteral("F"), QStringLiteral("X")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QStringLiteral("BtnIco%1").arg(i));
        b->setFocusPolicy(Qt::NoFocus);
        const QPixmap picture = icons::picture(pictures[i], 16);
        if (picture.isNull())
            b->setText(letters[i]);
        else
            b->setIcon(picture);
        forms::showTooltipOnHover(b);
        row->addWidget(b);
        icons_[i] = b;
    }
    connect(icons_[0], &QToolButton::clicked, this, [this] { guard("filter", [this] { OuvreFiltre(); }); });
    connect(icons_[1], &QToolButton::clicked, this, [this] { guard("filter", [this] { TraiteFiltre({}); }); });
    updateIcons();
    return panel;
}

void frmZUVListe::updateIcons()
{
    icons_[0]->setProperty("Tag", filterActive_ ? QStringLiteral("Modifier le filtre actuel de la liste")
                                                : QStringLiteral("Appliquer un filtre à la liste"));
    icons_[0]->setDown(filterActive_);
    icons_[1]->setProperty("Tag", QStringLiteral("Supprimer le filtre courant de la liste"));
    icons_[1]->setVisible(filterActive_);
}

void frmZUVListe::OuvreFiltre()
{
    frmListeFiltre dialog(this);
    dialog.setDb(db_);
    dialog.setNomTable(table_);
    dialog.SetValeurs(filterRows_);
    dialog.exec();
    QList<FilterCriterion> lignes = filterRows_;
    dialog.GetValeurs(lignes);
    TraiteFiltre(lignes);
}

void frmZUVListe::notifyOwner(int code)
{
    if (!owner_ || (code == -1 && (suspended_ || rebuildingForOthers)))
        return;
    if (code == -1) {
        QWidget* form = owner_->ownerForm();
        if (form && !form->isVisible() && !forceCodeFormLiee_)
            return;
    }
    owner_->FromZUVListe(this, typeVue_, code);
}

bool frmZUVListe::buttonUsable(int index) const
{
    QWidget* w = index >= 0 && index <= kMaxBarIndex ? buttons_[index] : nullptr;
    if (!w || !w->isEnabled())
        return false;
    return closingOnly_ || w->isVisibleTo(panBoutons_);
}

int frmZUVListe::buttonForKey(int keyCode) const
{
    auto find = [this](int code) {
        for (int i = 0; i <= kMaxBarIndex; ++i)
            if (keyCodes_[i] == code && qobject_cast<ctl::StdBout*>(buttons_[i]))
                return i;
        return -1;
    };
    int b = find(keyCode);
    // Enter and F2 stand for each other when only one has a button.
    if (b < 0 && keyCode == ctl::VkReturn)
        b = find(ctl::VkF2);
    else if (b < 0 && keyCode == ctl::VkF2)
        b = find(ctl::VkReturn);
    return b;
}

bool frmZUVListe::isClosingButton(int index) const
{
    if (index < 0 || index > kMaxBarIndex)
        return false;
    return keyCodes_[index] == ctl::VkEscape || keyCodes_[index] == ctl::VkF2 || index == 0;
}

// A list without owner still closes on its closing buttons: a list opened
// only to be read must not need the title bar to go away.
void frmZUVListe::pressButton(int index)
{
    if (!buttonUsable(index))
        return;
    QWidget* w = buttons_[index];
    if (w->property("Modifie").toBool())
        flagModif_ = true;
    page_->setFocus();
    noUnload_ = false;
    if (owner_) {
        QPointer<frmZUVListe> self(this);
        owner_->FromZUVListe(this, typeVue_, index);
        if (!self)
            return;
    }
    if (!noUnload_ && isClosingButton(index)) {
        closingByProgram_ = true;
        close();
    }
}

void frmZUVListe::closeEvent(QCloseEvent* e)
{
    if (!closingByProgram_ && owner_ && activated_) {
        int index = 0;
        for (int i = 0; i <= kMaxBarIndex; ++i)
            if (keyCodes_[i] == ctl::VkEscape) {
                index = i;
                break;
            }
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
    if (!db_ || isMinimized() || !loaded_)
        return;
    const bool debug = errors::hasDebugSwitch(errors::commandLine());
    // The frame's corner and the inner size: what PlaceFeuille puts back.
    const QPoint at = pos();
    writeListPlace(db_.get(), typeVue_, nomParent_, IdentifiantPoste(), debug,
                    {win::pixelsToTwips(at.x()), win::pixelsToTwips(at.y()), win::pixelsToTwips(width()),
                     win::pixelsToTwips(height())});
}

void frmZUVListe::unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    savePlace();
    if (engine_ && activated_)
        guard("save view", [this] { EnregPropListe(); });
    // The forms opened from the list close while its rows are still there.
    LibereFeuille(this);
    engine_.reset();
    if (ownDatabase_)
        FermeBase(db_);
    db_.reset();
}

void frmZUVListe::OuvreVues()
{
    if (simple_)
        return;
    setFocus();
    openViewsDialog(this);
}

void frmZUVListe::keyReleaseEvent(QKeyEvent* e)
{
    const bool alone = ctrlAlone_ && e->key() == Qt::Key_Control && !e->isAutoRepeat();
    ctrlAlone_ = false;
    if (alone) {
        guard("views", [this] { OuvreVues(); });
        return;
    }
    QWidget::keyReleaseEvent(e);
}

void frmZUVListe::keyPressEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat())
        ctrlAlone_ = e->key() == Qt::Key_Control;
    guard("key", [&] {
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        switch (e->key()) {
        case Qt::Key_Down:
            if (shift && multiSelect_) {
                engine_->toggleMark();
                engine_->moveTo(1);
                engine_->toggleMark();
            } else if (ctrl) {
                MoveNext();
            } else {
                engine_->moveTo(1);
            }
            afterMove();
            return;
        case Qt::Key_Up:
            if (ctrl)
                MovePrevious();
            else
                engine_->moveTo(-1);
            afterMove();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
            hscroll_->triggerAction(e->key() == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                             : QAbstractSlider::SliderSingleStepAdd);
            return;
        case Qt::Key_PageDown:
            engine_->moveTo(engine_->pageLines());
            afterMove();
            return;
        case Qt::Key_PageUp:
            engine_->moveTo(-engine_->pageLines());
            afterMove();
            return;
        case Qt::Key_Home:
            if (shift) {
                txtRecherche_->setFocus();
                txtRecherche_->selectAll();
            } else {
                engine_->moveTo(0, PositFirst);
                afterMove();
            }
            return;
        case Qt::Key_End:
            engine_->moveTo(0, PositLast);
            afterMove();
            return;
        case Qt::Key_Space:
            Sélectionne();
            return;
        case Qt::Key_F12:
            SetVue(IdVue());
            return;
        case Qt::Key_R:
            if (ctrl) {
                chooseSearchColumn();
                return;
            }
            break;
        default:
            break;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && shift) {
            quickSearch(true);
            return;
        }
        const int code = keyCodeOf(e);
        if (code != 0 && !ctrl) {
            const int b = buttonForKey(code);
            if (b >= 0)
                pressButton(b);
            return;
        }
        const QString text = e->text();
        if (!ctrl && (e->key() == Qt::Key_Backspace || (!text.isEmpty() && text[0].isPrint()))) {
            txtRecherche_->setFocus();
            if (e->key() == Qt::Key_Backspace)
                txtRecherche_->backspace();
            else
                txtRecherche_->insert(text);
            return;
        }
        QWidget::keyPressEvent(e);
    });
}

bool frmZUVListe::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtRecherche_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            guard("quick search", [&] { quickSearch(k->modifiers() & Qt::ShiftModifier); });
            return true;
        }
        if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) {
            page_->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            page_->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_R && (k->modifiers() & Qt::ControlModifier)) {
            guard("search column", [this] { chooseSearchColumn(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmZUVListe::quickSearch(bool next)
{
    const auto& columns = engine_->columns();
    const int col = page_->searchColumn;
    if (col < 0 || col >= columns.size())
        return;
    const ListColumn& c = columns[col];
    const QString text = txtRecherche_->text();
    SearchColumn sc{c.sourceTable, c.sourceField, c.name, c.type, c.size};
    const auto found = engine_->search(next ? QString() : quickSearchCondition(sc, text), next, false, text);
    if (found == ListEngine::Found::Yes)
        page_->setFocus();
    else
        txtRecherche_->setFocus();
    afterMove();
}

void frmZUVListe::ChercherPremier(const QString& NomChamps, const QString& ValeurRecherche, bool FlagSurChampsOrderBy)
{
    const auto& columns = engine_->columns();
    int col = -1;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(NomChamps, Qt::CaseInsensitive) == 0)
            col = i;
    if (FlagSurChampsOrderBy && page_->searchColumn >= 0 && page_->searchColumn < columns.size())
        col = page_->searchColumn;
    if (col < 0)
        return;
    setSearchColumn(col);
    txtRecherche_->setText(ValeurRecherche);
    const ListColumn& c = columns[col];
    engine_->search(quickSearchCondition({c.sourceTable, c.sourceField, c.name, c.type, c.size}, ValeurRecherche), false, true,
                    ValeurRecherche);
    afterMove();
}

void frmZUVListe::afterMove()
{
    if (!engine_ || suspended_)
        return;
    if (engine_->generation() != countedGeneration_)
        restartCount();
    const long long count = engine_->countFinished() ? engine_->recordCount() : 0;
    scroll_->setMaximum(int(qMin<long long>(qMax<long long>(count - 1, 0), 32767)));
    const long long pos = engine_->absolutePosition();
    if (pos >= 0 && pos <= 32767)
        scroll_->setValue(int(pos));
    AfficheHScroll();
    updateCounters();
}

void frmZUVListe::AfficheHScroll()
{
    const int beyond = page_->contentWidth() - page_->width();
    hscroll_->setRange(0, qMax(0, beyond));
    hscroll_->setPageStep(qMax(1, page_->width() - page_->fixedRight()));
    hscroll_->setSingleStep(qMax(1, page_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 4));
    hscroll_->setVisible(beyond > 0);
    page_->scrollX = hscroll_->value();
    page_->update();
}

// A new recordset: its count starts again, grey until it is complete.
void frmZUVListe::restartCount()
{
    countedGeneration_ = engine_->generation();
    flagModif_ = false;
    if (page_->showTotals && !engine_->computeTotals())
        showTotals(false);
    btnRefresh_->hide();
    lblAffTotal_->clear();
    lblAffTotal_->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128)"));
    tim_->start(100);
}

void frmZUVListe::showTotals(bool on)
{
    if (on && !engine_->computeTotals()) {
        on = false;
        AfficheMessage(QStringLiteral("i#Aucune colonne n'est marquée à totaliser."), QStringLiteral("Calcul des totaux"));
    }
    btnStat_->setChecked(on);
    if (page_->showTotals == on)
        return;
    page_->showTotals = on;
    engine_->setPageLines(page_->linesFitting());
    page_->update();
}

void frmZUVListe::TimerTick()
{
    if (!engine_ || suspended_)
        return;
    if (db_)
        db_->Idle();
    if (!engine_->countFinished()) {
        const bool done = engine_->countStep();
        lblAffTotal_->setText(QString::number(engine_->countedSoFar()));
        if (done)
            LectureTerminee();
        return;
    }
    if (btnRefresh_->isVisible()) {
        refreshBlink_ = !refreshBlink_;
        btnRefresh_->setDown(refreshBlink_);
        return;
    }
    TestRecordCount();
}

void frmZUVListe::LectureTerminee()
{
    tim_->setInterval(500);
    lblAffTotal_->setStyleSheet(QString());
    lblAffTotal_->setText(QString::number(engine_->recordCount()));
    baseCount_ = engine_->baseTableCount();
    afterMove();
}

bool frmZUVListe::TestRecordCount()
{
    if (!engine_ || !engine_->countFinished())
        return false;
    const long long count = engine_->baseTableCount();
    if (count == baseCount_ || count < 0)
        return false;
    if (engine_->marksCount() == 0 && !engine_->selectAll() && engine_->lastOpenSeconds() < 0.5 && !editionEnCours_) {
        const QScopedValueRollback<bool> quiet(rebuildingForOthers, true);
        RegénèreRcs();
        return true;
    }
    btnRefresh_->show();
    return false;
}

void frmZUVListe::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && multiSelect_)
        AfficheEtat(QStringLiteral("Espace : marquer une ligne"));
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && activated_ && !btnRefresh_->isVisible())
        guard("activation", [this] { TestRecordCount(); });
}

void frmZUVListe::updateCounters()
{
    const int marks = engine_->marksCount();
    if (engine_->selectAll())
        lblMarques_->setText(engine_->countFinished() ? QString::number(engine_->markedCount()) : QStringLiteral("???"));
    else
        lblMarques_->setText(marks > 0 ? QString::number(marks) : QString());
    if (engine_->countFinished()) {
        lblAffTotal_->setStyleSheet(QString());
        lblAffTotal_->setText(QString::number(engine_->recordCount()));
    }
}

void frmZUVListe::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (engine_ && activated_) {
        guard("resize", [this] { engine_->setPageLines(page_->linesFitting()); });
        page_->update();
    }
}

void frmZUVListe::MajListe()
{
    page_->update();
}

QString frmZUVListe::GetRequete() const { return engine_->queryText(); }
QString frmZUVListe::OrderBy() const { return engine_->parts().orderBy; }
QVariant frmZUVListe::GetID(bool FlAff) const { return engine_->getId(FlAff); }
bool frmZUVListe::EnregValide() const { return engine_ && engine_->hasCurrent(); }
long long frmZUVListe::NbrSelect() { return engine_->markedCount(); }

long long frmZUVListe::NbrTotal()
{
    const long long n = engine_->recordCount();
    updateCounters();
    return n;
}

QVariant frmZUVListe::MoveFirst() { const QVariant v = engine_->moveFirst(); afterMove(); return v; }
QVariant frmZUVListe::MoveNext() { const QVariant v = engine_->moveNext(); afterMove(); return v; }
QVariant frmZUVListe::MovePrevious() { const QVariant v = engine_->movePrevious(); afterMove(); return v; }
QVariant frmZUVListe::MoveLast() { const QVariant v = engine_->moveLast(); afterMove(); return v; }
bool frmZUVListe::EOF_() const { return engine_->eof(); }
bool frmZUVListe::BOF_() const { return engine_->bof(); }
int frmZUVListe::Delete() { const int e = engine_->deleteCurrent(); afterMove(); return e; }
int frmZUVListe::DeleteSelect() { const int e = engine_->deleteSelect(); afterMove(); return e; }
qint32 frmZUVListe::IdVue() const { return engine_->view().id; }

int frmZUVListe::Positionne(long long Saut, int TypePosit, const QByteArray& BookM)
{
    const int r = engine_->moveTo(Saut, TypePosit, BookM);
    afterMove();
    return r;
}

void frmZUVListe::Sélectionne(bool FlAff, bool flDésélection)
{
    engine_->toggleMark(flDésélection);
    updateCounters();
    if (FlAff)
        page_->update();
}

int frmZUVListe::DeselectionGlobale(bool FlagMAJAffichage)
{
    const int last = engine_->clearAllMarks();
    toutSelectionner_ = false;
    if (FlagMAJAffichage) {
        updateCounters();
        page_->update();
    }
    return last;
}

void frmZUVListe::RegénèreRcs(const QVariant& NewAddWhere)
{
    if (NewAddWhere.isValid()) {
        const QString clause = NewAddWhere.toString();
        engine_->regenerate(&clause);
    } else {
        engine_->regenerate();
    }
    afterMove();
}

QVariant frmZUVListe::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    if (Msg == 1) {
        printing::AffecteVariableEdition(QStringLiteral("Classement"), OrderBy());
        printing::AffecteVariableEdition(QStringLiteral("Filtre"), engine_->parts().where);
    }
    if (!owner_ || ARG.size() > 7)
        return 0;
    return owner_->FROMZUVIMPR(Msg, ARG);
}

} // namespace lists

namespace lists {

// Suspensions nest (a form's print around the list's own): the display
// resumes at the outermost resume.
void frmZUVListe::SynchroAff(int X)
{
    if (X == 0) {
        if (syncDepth_++ == 0)
            syncBookmark_ = engine_->hasCurrent() ? engine_->page()[engine_->currentLine()].bookmark : QByteArray();
        suspended_ = true;
        return;
    }
    if (syncDepth_ > 0 && --syncDepth_ > 0)
        return;
    suspended_ = false;
    if (!syncBookmark_.isEmpty())
        engine_->moveTo(0, PositBookmark, syncBookmark_);
    syncBookmark_.clear();
    afterMove();
}

frmZUVListe::ViewInfo frmZUVListe::GetInfosVueCourante() const
{
    ViewInfo infos;
    infos.idVue = engine_->view().id;
    infos.table = table_;
    infos.nomVue = engine_->view().nom;
    infos.columns = engine_->columns();
    return infos;
}

bool frmZUVListe::moveToFirst()
{
    MoveFirst();
    return !engine_->eof();
}

bool frmZUVListe::moveToNext()
{
    MoveNext();
    return !engine_->eof();
}

QVariant frmZUVListe::valeur(const QString& champ)
{
    return engine_->valueOf(champ);
}

} // namespace lists
