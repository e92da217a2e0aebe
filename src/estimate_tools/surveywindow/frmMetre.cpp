/*
 * Edits a survey in three text zones and shows what the engine computes from them, either for a
 * caller that waits in Saisie() or as a stored template opened from a list. Zone signals lead to
 * TestChangeLigne(), which compares the zone with its remembered state, computes when needed, then
 * refreshes the figures and the result columns. Text put in by code follows a fixed order:
 * compute(), showZones(), then syncZones() to remember it without computing twice. While loading_
 * is set, text changes do not count as the user's. A survey window is hidden between uses and
 * keeps its state; a template window is unloaded.
 */
#include "estimate_tools/surveywindow/frmMetre.h"

#include "estimate_tools/survey/SurveyEngine.h"
#include "estimate_tools/survey/SurveyText.h"
#include "estimate_tools/surveyentry/DeclaredVariables.h"
#include "estimate_tools/surveyentry/DisplayMode.h"
#include "estimate_tools/surveyentry/EntryAids.h"
#include "estimate_tools/surveyentry/ResultCells.h"
#include "estimate_tools/surveywindow/ResultColumn.h"
#include "estimate_tools/surveywindow/SurveyZone.h"
#include "estimate_tools/surveywindow/frmVariablesMetre.h"

#include "company/services/CompanyServices.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/records/ChampsFiche.h"
#include "core/records/Fiche.h"
#include "core/records/FicheListe.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/ProposedCode.h"
#include "core/tables/RecordAsAsked.h"
#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/ConfirmeSuppression.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "platform/win/Twips.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

const QString kQuantity = QStringLiteral("[Quantité]");
const QString kTemplateList = QStringLiteral("METTYP");
const QString kPickList = QStringLiteral("METDF");
constexpr int kRightEntry = 15;
constexpr int kRightDelete = 16;
// Compared with what ctl::virtualKey() returns, so these are virtual-key codes and not Qt::Key
// values.
constexpr int kF11 = 122;
constexpr int kF12 = 123;

QColor inkColour(bool negative)
{
    return negative ? QColor(Qt::red) : QColor(Qt::black);
}

} // namespace

// For template steps, where a failure reported by handleErrors must not leave a half-prepared
// window behind: the window is unloaded. Plain handleErrors, as in Saisie() or TestChangeLigne(),
// leaves it open.
template <class Body>
void frmMetre::templateGuard(Body&& body)
{
    if (!handleErrors([this] { return windowTitle() + QStringLiteral(" (DZ)"); }, std::forward<Body>(body)))
        unload();
}

// An engine passed in is borrowed and must outlive the window. Without one, as for the window made
// in OuvreListe(), the window makes its own and initialises it before anything computes on it.
frmMetre::frmMetre(survey::SurveyEngine* engine, QWidget* parent) : QWidget(parent, Qt::Window), engine_(engine)
{
    setObjectName(QStringLiteral("frmMetre"));
    if (!engine_) {
        ownEngine_ = std::make_unique<survey::SurveyEngine>();
        ownEngine_->InitFormules(true, true);
        engine_ = ownEngine_.get();
    }
    build();
    setWindowTitle(QStringLiteral("Métré"));
    // Larger fonts need more room than the twips sizes give.
    setMinimumSize(QSize(win::twipsToPixels(6120), win::twipsToPixels(4500)).expandedTo(minimumSizeHint()));
    resize(QSize(win::twipsToPixels(6795), win::twipsToPixels(5745)).expandedTo(sizeHint()));
}

frmMetre::~frmMetre()
{
    unloading_ = true;
    // Cleared so that unload() does not call deleteLater() on an object already being destroyed.
    ownedByList_ = false;
    if (loaded_)
        unload();
}

void frmMetre::build()
{
    auto* layout = new QVBoxLayout(this);
    templateRow_ = buildTemplateRow();
    layout->addWidget(templateRow_);
    layout->addWidget(buildZones(), 1);
    layout->addLayout(buildButtons());
    templateRow_->hide();
}

QWidget* frmMetre::buildTemplateRow()
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    const char* const captions[] = {"Code:", "&Libellé:"};
    const char* const formats[] = {"A8 Car=M Sel=-1", "A30 Car=m"};
    for (int i = 0; i < 2; ++i) {
        Texte[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), row);
        Texte[size_t(i)]->setObjectName(QStringLiteral("Texte%1").arg(i));
        Sais[size_t(i)] = new ctl::StdSais(row);
        Sais[size_t(i)]->setObjectName(QStringLiteral("Sais%1").arg(i));
        Sais[size_t(i)]->setEntryFormat(QString::fromLatin1(formats[i]));
        Texte[size_t(i)]->setBuddy(Sais[size_t(i)]);
        line->addWidget(Texte[size_t(i)]);
        line->addWidget(Sais[size_t(i)], i == 1 ? 1 : 0);
        // QLineEdit emits textEdited for the user's typing and not for text set by code, so
        // filling these fields needs no loading_ guard. Code that changes them on the user's
        // behalf has to call markModified() itself, as proposeFirstFreeCode() does.
        connect(Sais[size_t(i)], &QLineEdit::textEdited, this, [this] { markModified(); });
    }
    Sais[0]->setMaximumWidth(Sais[0]->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 10);
    connect(Sais[0], &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QStringLiteral("F11 : Premier code libre")); });
    connect(Sais[0], &ctl::StdSais::lostFocus, this, [this] {
        AfficheEtat(QString());
        Sais[0]->SetText(runtime::RTrim(Sais[0]->Text()));
    });
    Note = new ctl::StdBout(QStringLiteral("Note;F12"), row);
    Note->setObjectName(QStringLiteral("Note"));
    connect(Note, &QPushButton::clicked, this, [this] { openNote(); });
    line->addWidget(Note);
    return row;
}

QWidget* frmMetre::buildZones()
{
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    const char* const titles[] = {"Résultats", "Totalisations", "Déductions"};
    // One index serves two meanings here: saisMult[i] are the three text zones, while Titre,
    // picRes and lblRes with the same index are the three result columns, all of them beside zone
    // 0. Zones 1 and 2 are placed below, and zoneCaption[i] belongs to zone i + 1.
    for (int i = 0; i < 3; ++i) {
        saisMult[size_t(i)] = new SurveyZone(area);
        saisMult[size_t(i)]->setObjectName(QStringLiteral("saisMult%1").arg(i));
        Titre[size_t(i)] = new QLabel(QString::fromUtf8(titles[i]), area);
        Titre[size_t(i)]->setObjectName(QStringLiteral("Titre%1").arg(i));
        Titre[size_t(i)]->setAlignment(Qt::AlignCenter);
        picRes[size_t(i)] = new ResultColumn(area);
        picRes[size_t(i)]->setObjectName(QStringLiteral("picRes%1").arg(i));
        picRes[size_t(i)]->setMinimumWidth(Titre[size_t(i)]->sizeHint().width() + 8);
        lblRes[size_t(i)] = new QLabel(area);
        lblRes[size_t(i)]->setObjectName(QStringLiteral("lblRes%1").arg(i));
        lblRes[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(Titre[size_t(i)], 0, i + 1);
        grid->addWidget(picRes[size_t(i)], 1, i + 1);
        grid->addWidget(lblRes[size_t(i)], 2, i + 1);
    }
    lblResultat = new QLabel(QStringLiteral("Résultat"), area);
    lblResultat->setObjectName(QStringLiteral("lbl3"));
    lblResultat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const char* const captions[] = {"Prix de vente unitaire", "Désignation"};
    for (int i = 0; i < 2; ++i) {
        zoneCaption[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), area);
        zoneCaption[size_t(i)]->setObjectName(QStringLiteral("Caption%1").arg(i + 1));
    }
    LblResPU = new QLabel(area);
    LblResPU->setObjectName(QStringLiteral("LblResPU"));
    LblResPU->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(saisMult[0], 1, 0);
    grid->addWidget(lblResultat, 2, 0);
    grid->addWidget(zoneCaption[0], 3, 0, 1, 3);
    grid->addWidget(LblResPU, 3, 3);
    grid->addWidget(saisMult[1], 4, 0, 1, 4);
    grid->addWidget(zoneCaption[1], 5, 0, 1, 4);
    grid->addWidget(saisMult[2], 6, 0, 1, 4);
    grid->setColumnStretch(0, 1);
    for (int row : {1, 4, 6})
        grid->setRowStretch(row, 1);

    for (int i = 0; i < 3; ++i) {
        SurveyZone* z = saisMult[size_t(i)];
        connect(z, &SurveyZone::caretMayHaveMoved, this, [this, i] { TestChangeLigne(i); });
        connect(z, &SurveyZone::entered, this, [this, i] { zoneEntered(i); });
        connect(z, &SurveyZone::leftChanged, this, [this, i] { TestChangeLigne(i, true); });
        connect(z, &SurveyZone::left, this, [this, i] { zoneLeft(i); });
        // Unlike textEdited, textChanged also fires when code sets the text, which is why
        // markModified() looks at loading_.
        connect(z, &QPlainTextEdit::textChanged, this, [this] { markModified(); });
    }
    // Scrolling with the wheel or the bar moves no caret, so without this connection the columns
    // would stay on the old lines while the zone's text moves beside them.
    connect(saisMult[0]->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { TestChangeLigne(0); });
    return area;
}

QLayout* frmMetre::buildButtons()
{
    auto* bar = new QHBoxLayout;
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2", "&Métrés-type;F4", "", "Varia&bles;F7"};
    // The list gives the order on screen, the number gives the meaning in Bouton_Click(). The
    // stretch after 4 leaves 2 and 4 on the left and pushes 1 and 0 to the right. Index 3 gets no
    // button.
    for (int i : {2, 4, 1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
        if (i == 4)
            bar->addStretch();
    }
    return bar;
}

void frmMetre::OuvreListe(QWidget* parent, const QString& mode)
{
    openFor(parent, kTemplateList, new frmMetre, mode, QStringLiteral("frmMetre"));
}

// Shows the survey and waits until the window is closed, then tells whether it was validated. The
// answer is false as well when preparing fails or the window does not open, because shown then
// keeps its initial value and the wait is skipped.
bool frmMetre::Saisie(QWidget* FParent, const QString& Formule, bool MetreType, bool PVVisible, bool DesigVisible,
                      bool MetreGeneral, bool MetreDisabled)
{
    bool shown = false;
    handleErrors([this] { return windowTitle() + QStringLiteral(" (S)"); }, [&] {
        prepare(Formule, MetreType, PVVisible, DesigVisible, MetreGeneral, MetreDisabled);
        shown = OuvreFeuille(FParent, this, nullptr);
    });
    if (!shown)
        return false;
    DonneFocus(saisMult[0]);
    AttendFermetureFeuille(this);
    return validated_;
}

// Runs at the first prepare() and again at the first one after an unload(), which clears loaded_.
// The quantity variable therefore starts from 0 for each loaded period and not for each survey.
void frmMetre::load()
{
    loaded_ = true;
    engine_->language().Metre_SetVariable(kQuantity, survey::SurveyValue::number(0));
}

void frmMetre::prepare(const QString& formule, bool metreType, bool pvVisible, bool desigVisible, bool general,
                       bool disabled)
{
    if (!loaded_)
        load();
    // Set until the zones are filled, so that their textChanged signals do not mark the survey as
    // modified.
    loading_ = true;
    validated_ = false;
    lastZone_ = 0;
    lastCaret_ = 0;
    general_ = general;
    locked_ = disabled;
    for (SurveyZone* z : saisMult)
        z->setReadOnly(disabled);
    Bouton[1]->setEnabled(!disabled);
    Bouton[2]->setEnabled(!disabled);

    QString title = general ? QStringLiteral("Métré général") : QStringLiteral("Métré");
    if (disabled)
        title += QStringLiteral(" (verrouillé)");
    setTitle(title);
    for (QLabel* l : lblRes)
        l->setVisible(!general);
    lblResultat->setVisible(!general);

    // The first call settles the mode and later ones ignore metreType, until unload() clears
    // firstCallDone_. Hiding the window between two surveys does not reset it.
    if (!firstCallDone_) {
        firstCallDone_ = true;
        templateMode_ = metreType;
    }
    templateRow_->setVisible(templateMode_);
    Bouton[2]->setVisible(!templateMode_);
    // Whether the zone may be used, which is separate from whether it is shown: the display mode
    // decides the latter. With pvVisible true but a general survey, the result is false, and a
    // display mode that shows the unit price gives a greyed zone.
    unitPriceEnabled_ = pvVisible && !general && !templateMode_;
    designationEnabled_ = desigVisible && !general && !templateMode_;

    // All the optional parts are hidden first. A survey gets back those its display mode shows; a
    // template skips applyDisplayMode() and keeps zone 0 alone.
    for (int i : {1, 2})
        saisMult[size_t(i)]->hide();
    for (QLabel* c : zoneCaption)
        c->hide();
    LblResPU->hide();
    survey::SurveyVariables& vars = engine_->language().variables();
    if (templateMode_) {
        vars.setOwnPartStart(0);
    } else {
        applyDisplayMode(surveyentry::readDisplayMode());
        // The survey's own part begins just after the last local variable: with a last index of 4
        // it starts at 5. The index has to be read before compute(), so that it reflects the
        // variables present before this formula is run.
        vars.setOwnPartStart(vars.lastLocalIndex() + 1);
        compute(formule);
        showZones(engine_->Formules());
        syncZones();
    }
    loading_ = false;
    // The window keeps its size; the place is the one saved for its caller.
    LitPositionFiche(this, QStringLiteral("Metre ") + nomParent_);
}

// Besides showing the parts, this stores the mode through writeDisplayMode(), so a mode applied
// here is kept for later. The columns are redrawn at the end because showing or hiding a zone
// changes the room left to them.
void frmMetre::applyDisplayMode(int mode)
{
    displayMode_ = mode;
    const bool designation = surveyentry::showsDesignation(mode);
    const bool unitPrice = surveyentry::showsUnitPrice(mode);
    saisMult[2]->setVisible(designation);
    zoneCaption[1]->setVisible(designation);
    saisMult[1]->setVisible(unitPrice);
    zoneCaption[0]->setVisible(unitPrice);
    LblResPU->setVisible(unitPrice);
    // A shown zone that may not be used is greyed.
    saisMult[1]->setEnabled(unitPriceEnabled_);
    saisMult[2]->setEnabled(designationEnabled_);
    surveyentry::writeDisplayMode(mode);
    drawColumns();
}

void frmMetre::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void frmMetre::compute(const QString& formule)
{
    engine_->Calcule(formule, {.reinitQte = true});
}

// Joins what the zones hold at this moment, including a line still being typed. TestChangeLigne()
// joins the remembered texts instead, which can lag behind.
QString frmMetre::surveyText() const
{
    return survey::storedForm({saisMult[0]->zoneText(), saisMult[1]->zoneText(), saisMult[2]->zoneText()});
}

void frmMetre::showZones(const QString& formule)
{
    // The former value is put back instead of false: prepare() and startTemplate() call this in
    // the middle of their own loading, and clearing the flag here would let their remaining steps
    // count as user changes. takeTemplate() calls it with the flag down.
    const bool wasLoading = loading_;
    loading_ = true;
    const survey::Zones zones = survey::readZones(formule);
    for (int i = 0; i < 3; ++i)
        saisMult[size_t(i)]->setZoneText(zones[size_t(i)]);
    loading_ = wasLoading;
}

// The zones as shown become the remembered ones, drawn without a new
// computation.
void frmMetre::syncZones()
{
    // The first true stores caret, line count and text even where they look unchanged; the second
    // skips the computation, since the callers have just run compute() on this same survey.
    for (int i = 0; i < 3; ++i)
        TestChangeLigne(i, true, true);
}

void frmMetre::TestChangeLigne(int Index, bool FlagForce, bool FlagNoCalc)
{
    if (Index < 0 || Index > 2)
        return;
    handleErrors([this] { return windowTitle() + QStringLiteral(" (TCL)"); }, [&] {
        SurveyZone* zone = saisMult[size_t(Index)];
        ZoneState& state = zones_[size_t(Index)];
        const int caret = zone->caretLine();
        const int last = zone->lastLineIndex();
        bool redraw = false;
        if (caret != state.caretLine || last != state.lastLine || FlagForce) {
            state.caretLine = caret;
            state.lastLine = last;
            const QString text = zone->zoneText();
            if (text != state.computed || FlagForce) {
                // Stored before computing, because the joined survey is built from the remembered
                // texts of all three zones and must contain this one's new text.
                state.computed = text;
                if (!FlagNoCalc)
                    compute(survey::storedForm({zones_[0].computed, zones_[1].computed, zones_[2].computed}));
                // The columns stand beside zone 0, so the other zones change the figures but need
                // no redraw.
                redraw = Index == 0;
            }
        }
        showFigures();
        // Checked outside the caret test: scrolling changes the first visible line while caret and
        // text stay the same.
        const int first = zone->firstVisibleLine();
        if (first != state.firstVisible) {
            state.firstVisible = first;
            redraw = redraw || Index == 0;
        }
        if (redraw)
            drawColumns();
    });
}

void frmMetre::showFigures()
{
    const surveyentry::ResultFigures f = surveyentry::resultFigures(*engine_);
    lblRes[0]->setText(f.quantity);
    // The palette is set at each refresh, with black as well as red, so the colour returns to
    // black once the quantity is no longer negative.
    QPalette p = lblRes[0]->palette();
    p.setColor(QPalette::WindowText, inkColour(f.quantityNegative));
    lblRes[0]->setPalette(p);
    lblRes[1]->setText(f.totals);
    lblRes[2]->setText(f.deductions);
    LblResPU->setText(f.unitPrice);
}

// Rebuilds the cells of all three columns from the engine's lines, starting at zone 0's first
// visible line. It reads what was last computed and computes nothing itself, so it can be called
// after a scroll or a resize.
void frmMetre::drawColumns()
{
    SurveyZone* zone = saisMult[0];
    const int height = zone->lineHeight();
    const int first = zone->firstVisibleLine();
    // One more than the whole lines that fit, for a line cut at the bottom: a height of 100 with
    // lines of 16 gives 6 + 1 = 7. qMax keeps a zero line height from dividing.
    const int visible = picRes[0]->height() / qMax(1, height) + 1;
    const int count = engine_->lineCount(0);
    const survey::LineTable& lines = engine_->lines(0);
    // Zone and column have different parents' offsets and frames, so both tops are taken in the
    // window's coordinates and subtracted. Text starting at 64 beside a column starting at 60
    // gives a top of 4 inside the column.
    const int zoneTop = zone->mapTo(this, QPoint(0, zone->firstLineTop())).y();
    for (int c = 0; c < 3; ++c) {
        QList<surveyentry::ResultCell> cells;
        // Lines past the computed count or the table's capacity get an empty cell, which keeps one
        // cell per text line and the later ones aligned.
        for (int line = first; line < first + visible; ++line)
            cells << (line < count && line < lines.capacity() ? surveyentry::resultCells(lines.at(line))[size_t(c)]
                                                               : surveyentry::ResultCell{});
        const int top = zoneTop - picRes[size_t(c)]->mapTo(this, QPoint(0, 0)).y();
        picRes[size_t(c)]->setCells(cells, top, height);
    }
}

QString frmMetre::Formules() const
{
    return engine_->Formules();
}

QString frmMetre::Resultats() const
{
    return engine_->Resultats();
}

double frmMetre::Qtt() const
{
    return engine_->Qtt();
}

// The index is the button's number from buildButtons(). Validating and picking a template test the
// lock, and for the latter the mode, as prepare() did for the buttons, so a call that does not
// come from a click obeys the same rule. Other numbers do nothing.
void frmMetre::Bouton_Click(int Index)
{
    handleErrors([this] { return windowTitle() + QStringLiteral(" (BC)"); }, [&] {
        switch (Index) {
        case 0:
            leave(false);
            break;
        case 1:
            if (!locked_)
                valide();
            break;
        case 2:
            if (!locked_ && !templateMode_)
                openTemplateList();
            break;
        case 4:
            openVariables();
            break;
        default:
            break;
        }
    });
}

// Computes from the live zones first, since the line under the caret may not have been computed
// yet, and so the engine holds the current text when saveTemplate() reads its formulas and
// results. A quantity below zero is refused and the window stays open; exactly zero passes.
bool frmMetre::valide()
{
    engine_->Calcule(surveyText());
    if (engine_->quantityParts().quantity() < 0) {
        AfficheMessage(QStringLiteral("!#Vous ne pouvez pas valider un métré@calculant une quantité négative !"),
                       QStringLiteral("Métré"));
        return false;
    }
    if (templateMode_) {
        // Declared outside the guarded body so that a body stopped by an error still returns
        // false.
        bool saved = false;
        templateGuard([&] { saved = saveTemplate(); });
        return saved;
    }
    leave(true);
    return true;
}

void frmMetre::leave(bool validated)
{
    // Set before the window is released, because Saisie() returns this value as soon as its wait
    // ends.
    validated_ = validated;
    // A template window gives up its whole state. A survey window is just hidden and released, and
    // stays loaded for the next Saisie().
    if (templateMode_) {
        unload();
        return;
    }
    AfficheEtat(QString());
    hide();
    LibereFeuille(this);
}

// Ends a loaded period and returns the window to the state prepare() expects for a first call. A
// second call returns at once, since loaded_ is cleared before anything else runs.
void frmMetre::unload()
{
    if (!loaded_)
        return;
    loaded_ = false;
    // While this is set, closeEvent() accepts the close without calling leave(), which would come
    // back here in template mode.
    unloading_ = true;
    AfficheEtat(QString());
    templates_.reset();
    TravailExclusifEnCours(kRightEntry);
    // Must come before RazVarLoc(), which empties nomParent_: the position would otherwise be
    // saved under "Metre " without the caller's name, and prepare() would not find it.
    EcritPositionFiche(this, QStringLiteral("Metre ") + nomParent_);
    RazVarLoc();
    firstCallDone_ = false;
    templateMode_ = newTemplate_ = copy_ = modified_ = false;
    hide();
    LibereFeuille(this);
    BasculeFiche(this, liste_, true);
    unloading_ = false;
    // Deletion is deferred because unload() is reached from the window's own methods and event
    // handlers, which still have to return through this object.
    if (ownedByList_ && !liste_)
        deleteLater();
}

void frmMetre::RazVarLoc()
{
    zones_ = {};
    templateList_ = nullptr;
    nomParent_.clear();
    modifiedCode_.clear();
    note_.clear();
}

void frmMetre::zoneEntered(int index)
{
    lastZone_ = index;
    AfficheEtat(QStringLiteral("F3 : Recherche des valeurs indéterminées ('?')"));
}

// The caret position is kept because the variables window sends its choice back later, through
// FromVariables(), when this zone no longer has the focus.
void frmMetre::zoneLeft(int index)
{
    lastZone_ = index;
    lastCaret_ = saisMult[size_t(index)]->textCursor().position();
    AfficheEtat(QString());
}

void frmMetre::markModified()
{
    if (!loading_)
        modified_ = true;
}

void frmMetre::openVariables()
{
    // Records the zone and caret now, in case the window is opened from the keyboard while a zone
    // still has the focus.
    for (int i = 0; i < 3; ++i)
        if (saisMult[size_t(i)]->hasFocus())
            zoneLeft(i);
    auto* window = new frmVariablesMetre;
    window->setSurveyWindow(this);
    for (const surveyentry::VariableGroup& g : surveyentry::declaredVariables(engine_->language().variables())) {
        window->AddLigne(g.heading);
        window->AddLigne(g.rule);
        window->DebutListe();
        for (const QString& entry : g.entries)
            window->AddLigneTriee(entry);
        window->FinListe();
    }
    // Until it has opened, the new window belongs to this method, which has to delete it on
    // failure.
    if (!OuvreFeuille(this, window))
        delete window;
}

// Brings the user back to the last zone at the remembered caret. The name is inserted for action
// 0, if the zone can be edited; another action or an empty name just restores the place.
void frmMetre::FromVariables(int Action, const QString& NomVariable)
{
    SurveyZone* zone = saisMult[size_t(lastZone_)];
    activateWindow();
    zone->setFocus();
    QTextCursor cursor = zone->textCursor();
    // The text may have become shorter since the caret was saved, for instance 40 kept for a text
    // of 25 characters; the bound then gives 25.
    cursor.setPosition(qBound(0, lastCaret_, int(zone->toPlainText().size())));
    if (Action == 0 && !NomVariable.isEmpty() && !zone->isReadOnly() && zone->isEnabled())
        cursor.insertText(surveyentry::variableInsertion(zone->toPlainText(), cursor.position(), NomVariable));
    // textCursor() returned a copy. Inserting through it changes the document, but the visible
    // caret moves when the copy is set back.
    zone->setTextCursor(cursor);
    lastCaret_ = cursor.position();
    TestChangeLigne(lastZone_);
}

void frmMetre::openTemplateList()
{
    lists::OuvreListe(this, kPickList, this, QStringLiteral("Recherche"));
}

// Makes the template store at first use and keeps it until unload(), so the pointer must not be
// held beyond that. Without a company database it throws, so callers need to run under
// handleErrors() or templateGuard().
surveyentry::SurveyTemplates* frmMetre::templates()
{
    if (!templates_) {
        const auto db = companyDatabase();
        if (!db)
            throw runtime::RuntimeError(3420, QStringLiteral("MetreType"));
        templates_ = std::make_unique<surveyentry::SurveyTemplates>(*db);
    }
    return templates_.get();
}

void frmMetre::takeTemplate(lists::frmZUVListe* liste)
{
    const QString code = liste ? liste->GetID().toString() : QString();
    surveyentry::SurveyTemplate t;
    // An empty code or a template that cannot be loaded leaves the current survey as it was. The
    // code is tested first, so a missing choice does not open the store.
    if (code.isEmpty() || !templates()->load(code, t))
        return;
    compute(t.formule);
    showZones(engine_->Formules());
    // Has to be called explicitly: showZones() filled the zones under loading_, so their signals
    // did not mark the change.
    markModified();
    syncZones();
}

void frmMetre::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    // Two lists answer here. The pick list opened from a survey is recognised by its type, and its
    // button 0 takes the chosen template into the zones. The other is the template list this
    // window follows, whose buttons create, modify, copy or delete.
    if (TypeListe.compare(kPickList, Qt::CaseInsensitive) == 0) {
        if (indexBouton == 0)
            handleErrors([this] { return windowTitle() + QStringLiteral(" (FZL)"); }, [&] { takeTemplate(FListe); });
        return;
    }
    if (!followsOwnList(this, FListe, TypeListe, kTemplateList))
        return;
    switch (indexBouton) {
    case 1:
        templateAction(FListe, TemplateAction::Create);
        break;
    case 2:
        templateAction(FListe, TemplateAction::Modify);
        break;
    case 5:
        templateAction(FListe, TemplateAction::Copy);
        break;
    case 3:
        deleteTemplates(FListe);
        break;
    default:
        break;
    }
}

void frmMetre::templateAction(lists::frmZUVListe* liste, TemplateAction action)
{
    const QString code = currentCode(liste);
    if (action != TemplateAction::Create && code.isEmpty())
        return;
    if (!VerifieDroitAcces(kRightEntry)) {
        unload();
        return;
    }
    templateGuard([&] {
        // The name comes before prepare(), which reads the window position saved under it.
        // prepare() in turn comes before startTemplate(), which needs the engine loaded and the
        // template row shown.
        setNomParent(kTemplateList);
        prepare(QString(), true, false, false, false, false);
        templateList_ = liste;
        if (!startTemplate(action, code)) {
            unload();
            return;
        }
        BasculeFiche(this, liste, false);
        // When modifying, the code field is disabled, so the focus goes to the first zone; a new
        // or copied template starts on its code.
        if (OuvreFeuille(liste, this))
            DonneFocus(action == TemplateAction::Modify ? static_cast<QWidget*>(saisMult[0]) : Sais[0]);
    });
}

bool frmMetre::startTemplate(TemplateAction action, const QString& code)
{
    loading_ = true;
    newTemplate_ = action == TemplateAction::Create;
    copy_ = action == TemplateAction::Copy;
    // Filled for a modification and empty otherwise. saveTemplate() relies on this to tell a
    // template saved over itself from one that would replace another.
    modifiedCode_ = action == TemplateAction::Modify ? code : QString();
    surveyentry::SurveyTemplate t;
    if (action != TemplateAction::Create && !templates()->load(code, t)) {
        // The early return has to lower loading_ itself, or later typing would not count as a
        // change.
        loading_ = false;
        // Gone since the list showed it: told once, nothing opens.
        AfficheMessage(QStringLiteral("!#Le métré-type ") + runtime::RTrim(code) + QStringLiteral(" n'existe plus."),
                       QStringLiteral("Métré-type"));
        return false;
    }
    if (action == TemplateAction::Create)
        VideTousChampsSaisie(this);
    if (action == TemplateAction::Modify) {
        setTitle(QStringLiteral("Métré-type [") + runtime::RTrim(code) + QLatin1Char(']'));
        Sais[0]->SetText(runtime::RTrim(code));
    } else {
        setTitle(action == TemplateAction::Create ? QStringLiteral("Métré-type [Créer]")
                                                  : QStringLiteral("Métré-type [Copier]"));
        // Kept beside the field so that saveTemplate() can tell a proposal left as it is from a
        // code the user chose.
        proposedCode_ = templates()->nextFreeCode();
        Sais[0]->SetText(proposedCode_);
    }
    if (action == TemplateAction::Modify)
        proposedCode_.clear();
    Sais[0]->setEnabled(action != TemplateAction::Modify);
    // For a creation nothing was loaded, so t is still blank and clears the label, the note and
    // the zones.
    Sais[1]->SetText(t.libelle);
    note_ = t.note;
    OuvreMemo(2, this, Note, note_);
    compute(t.formule);
    showZones(engine_->Formules());
    syncZones();
    loading_ = false;
    // A new template or a copy counts as modified from the start, so validating it untouched still
    // saves it. An existing one validated without a change skips the save.
    modified_ = action != TemplateAction::Modify;
    return true;
}

// Saves the survey that valide() has just computed. An untouched proposal goes through
// saveUnderProposal(); another code is looked up first, and replacing a different template needs
// the user's agreement. On a false return the window stays open with modified_ unchanged, so
// validating again retries the save.
bool frmMetre::saveTemplate()
{
    const QString code = runtime::RTrim(Sais[0]->Text());
    if (code.trimmed().isEmpty()) {
        AfficheErreurSaisie(Sais[0], QStringLiteral("!#Le code du métré-type doit être renseigné !"));
        return false;
    }
    if (!modified_) {
        afterSave();
        return true;
    }
    surveyentry::SurveyTemplates* store = templates();
    if (modifiedCode_.isEmpty() && !proposedCode_.isEmpty() && code == runtime::RTrim(proposedCode_))
        return saveUnderProposal(store, code);
    const QVector<QVariant> stored = store->row(code);
    const bool existing = !stored.isEmpty();
    // Trailing blanks are dropped on both sides, so a template loaded as "MUR  " and saved as
    // "MUR" is recognised as itself and no question is asked.
    const bool itself = !modifiedCode_.isEmpty() && runtime::RTrim(modifiedCode_) == code;
    // The row is read again after the answer and handed over with the first reading, because it
    // may have changed while the question was on screen. The order of the conditions matters: the
    // second reading must follow the reply.
    if (existing && !itself
        && (AfficheMessage(QStringLiteral("?#Ce code correspond à un métré.@Voulez-vous remplacer ce métré ?"),
                           QStringLiteral("Métré existant"), QStringLiteral("&Oui;+-&Non"))
                != 1
            || !RemplacementToujoursValable(stored, store->row(code))))
        return false;
    if (store->save({code, Sais[1]->Text(), engine_->Formules(), engine_->Resultats(), note_}) != 0)
        return false;
    // Recorded for a code that had no row before; overwriting an existing template leaves the last
    // code alone.
    if (!existing)
        EcritDernierCode(QStringLiteral("MetreType"), code);
    modified_ = false;
    if (lists::frmZUVListe* liste = templateList_) {
        liste->RegénèreRcs();
        if (!existing)
            liste->ChercherPremier(QStringLiteral("Code"), code);
    }
    afterSave();
    return true;
}

// A new template left under its proposed code is never offered to replace
// one another workstation saved there meanwhile: it takes the next free code.
bool frmMetre::saveUnderProposal(surveyentry::SurveyTemplates* store, const QString& propose)
{
    const QString code =
        store->saveUnderProposed({propose, Sais[1]->Text(), engine_->Formules(), engine_->Resultats(), note_});
    // An empty code means nothing was saved. Otherwise it may differ from the proposal: if "M12"
    // was taken meanwhile, the store can return "M13", and the code returned is the one to record,
    // announce and look for in the list.
    if (code.isEmpty())
        return false;
    EcritDernierCode(QStringLiteral("MetreType"), code);
    SignaleCodeAttribue(propose, code, QStringLiteral("Métré-type"));
    modified_ = false;
    if (lists::frmZUVListe* liste = templateList_) {
        liste->RegénèreRcs();
        liste->ChercherPremier(QStringLiteral("Code"), code);
    }
    afterSave();
    return true;
}

void frmMetre::afterSave()
{
    // A creation stays open and starts the next blank template with a fresh proposal, so several
    // can be entered in a row. A modification or a copy closes the window.
    if (!newTemplate_) {
        unload();
        return;
    }
    startTemplate(TemplateAction::Create, QString());
    DonneFocus(Sais[0]);
}

void frmMetre::deleteTemplates(lists::frmZUVListe* liste)
{
    if (!VerifieDroitAcces(kRightDelete))
        return;
    handleErrors([this] { return windowTitle() + QStringLiteral(" (DZ)"); }, [&] {
        lists::ConfirmeSuppression(liste, QStringLiteral("suppression"), QStringLiteral("métré"), false, QString(),
                                   false, true);
    });
    // Outside the guarded body, so it also runs after an error that handleErrors() has dealt with.
    TravailExclusifEnCours(kRightDelete);
}

void frmMetre::openNote()
{
    // F12 reaches this method without the button, so the button's state is tested here; it is not
    // visible while the template row is hidden.
    if (!templateMode_ || !Note->isVisible() || !Note->isEnabled())
        return;
    const QString titre = QStringLiteral("Note [Métré ") + runtime::RTrim(Sais[0]->Text()) + QLatin1Char(']');
    if (OuvreMemo(1, this, Note, note_, titre))
        markModified();
}

void frmMetre::proposeFirstFreeCode()
{
    const QString code = templates()->nextFreeCode();
    if (!code.isEmpty()) {
        // Remembering the code as the proposal makes a later save of it take the
        // saveUnderProposal() path. When no free code is returned, the field and the former
        // proposal stay as they were.
        proposedCode_ = code;
        Sais[0]->SetText(code);
        markModified();
    }
}

void frmMetre::keyPressEvent(QKeyEvent* e)
{
    int key = ctl::virtualKey(e);
    const int shift = ctl::shiftState(e->modifiers());
    // Accepted before handling, so the key does not go on to a parent, whatever is done with it
    // below.
    e->accept();
    handleErrors([this] { return windowTitle() + QStringLiteral(" (FKD)"); }, [&] {
        // F11 applies while the code field has the focus and can be edited, so the code of a
        // template being modified cannot be replaced this way.
        if (key == kF11 && shift == 0 && Sais[0]->hasFocus() && Sais[0]->isEnabled() && templateMode_) {
            proposeFirstFreeCode();
            return;
        }
        if (key == kF12 && shift == 0) {
            openNote();
            return;
        }
        GereToucheFeuille(this, key, shift);
    });
}

void frmMetre::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The columns show as many lines as they now have room for.
    drawColumns();
}

void frmMetre::closeEvent(QCloseEvent* e)
{
    e->accept();
    if (unloading_)
        return;
    // Closing by the title bar counts as leaving without validating, so a waiting Saisie() returns
    // false.
    handleErrors([this] { return windowTitle() + QStringLiteral(" (QU)"); }, [this] { leave(false); });
}
