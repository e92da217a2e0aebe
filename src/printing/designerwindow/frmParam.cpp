/*
 * Runs the designer window: it edits one print layout held in state_, and its menus and canvas
 * signals are the ways in. A canvas gesture or command changes state_, taking a snapshot first
 * where it does so here, and then calls refresh(), which pushes the state out to the title, canvas
 * and menus. Opening goes through the chooser's tag, then loads the type and the layout, then
 * analyses the script to fill the data panel. Opening and closing both pass through saveFirst(),
 * which can stop them. Import and export move layouts between the local database and a library
 * file.
 */
#include "printing/designerwindow/frmParam.h"

#include "platform/files/Paths.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/positions/PositionFiche.h"
#include "dialogs/input/frmInput.h"
#include "company/settings/GeneralOptions.h"
#include "printing/designer/CanvasGeometry.h"
#include "printing/designer/ItemClipboard.h"
#include "printing/designer/ItemDeletion.h"
#include "printing/designer/DesignerStart.h"
#include "printing/designer/FormulaEdit.h"
#include "printing/designer/ItemCreation.h"
#include "printing/designer/LabelSheet.h"
#include "printing/designer/LayoutLibrary.h"
#include "printing/drawing/Barcodes.h"
#include "printing/drawing/PrinterFaces.h"
#include "printing/designer/ScriptBlocks.h"
#include "printing/designer/ScriptOrigin.h"
#include "printing/language/ScriptText.h"
#include "company/files/DataDirectory.h"
#include "core/tables/Tables.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/dao/Database.h"
#include "printing/designerwindow/DataPanel.h"
#include "printing/designerwindow/DesignerRuler.h"
#include "printing/designerwindow/LabelsPanel.h"
#include "printing/designerwindow/DesignerCanvas.h"
#include "printing/designerwindow/ZoneTextEdit.h"
#include "printing/designerwindow/frmListeParam.h"
#include "printing/designerwindow/frmParamTexte.h"
#include "printing/engine/PageDevice.h"
#include "printing/engine/PrintEngine.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace printing;
using namespace printing::designer;

namespace {

constexpr int kHelpTopic = 960000000;

} // namespace

// Builds the widgets first and ends with refresh(), which dereferences the menu actions, the
// canvas and Bouton[12], so all of these must exist by then. The lambdas connected early may name
// widgets created further down, such as panCoord, because they read the members when the signal
// comes, not when they are connected.
frmParam::frmParam(dao::Database* layouts, const QString& headingsPath, QWidget* parent)
    : QWidget(parent, Qt::Window), layouts_(layouts), headingsPath_(headingsPath)
{
    setObjectName(QStringLiteral("frmParam"));
    setWindowTitle(baseTitle_);
    menuBar = new QMenuBar(this);
    mnuParametrages = menuBar->addMenu(QStringLiteral("&Paramétrages"));
    mnuOuvrir = mnuParametrages->addAction(QStringLiteral("&Ouvrir"), this, [this] { Ouvrir(); });
    mnuEnregistrer = mnuParametrages->addAction(QStringLiteral("&Enregistrer"), this, [this] { Enregistrer(false); });
    mnuEnregistrer->setShortcut(Qt::Key_F2);
    mnuEnregistrerSous =
        mnuParametrages->addAction(QStringLiteral("Enregistrer &sous..."), this, [this] { Enregistrer(true); });
    mnuSupprimer = mnuParametrages->addAction(QStringLiteral("Su&pprimer"), this, [this] { Supprimer(); });
    mnuParametrages->addSeparator();
    mnuImporter = mnuParametrages->addAction(QStringLiteral("&Importer"), this, [this] {
        ImportExport(0, state_.layout.type, state_.layout.number);
    });
    mnuExporter = mnuParametrages->addAction(QStringLiteral("E&xporter"), this, [this] {
        ImportExport(1, state_.layout.type, state_.layout.number);
    });
    mnuParametrages->addSeparator();
    mnuQuitter = mnuParametrages->addAction(QStringLiteral("&Quitter"), this, [this] { Quitter(); });
    mnuEdition = menuBar->addMenu(QStringLiteral("&Edition"));
    mnuAnnuler = mnuEdition->addAction(QStringLiteral("&Annuler"), this, [this] { Annuler(); });
    mnuEdition->addSeparator();
    mnuCouper = mnuEdition->addAction(QStringLiteral("&Couper"), this, [this] { Couper(); });
    mnuCopier = mnuEdition->addAction(QStringLiteral("Co&pier"), this, [this] { Copier(); });
    mnuColler = mnuEdition->addAction(QStringLiteral("Co&ller"), this, [this] { Coller(); });
    mnuEtiquette = menuBar->addAction(QStringLiteral("Eti&quette"), this, [this] { EditeEtiquettes(); });
    // The menu's keys work wherever the focus is in the window.
    addActions(mnuParametrages->actions());
    auto* help = new QAction(this);
    help->setShortcut(Qt::Key_F1);
    connect(help, &QAction::triggered, this, [] { modal::openHelp(kHelpTopic); });
    addAction(help);
    auto* script = new QAction(this);
    script->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    connect(script, &QAction::triggered, this, [this] { EditeScript(); });
    addAction(script);

    picFeuille = new DesignerCanvas;
    // The move is tried on a copy. When moveBlockEdge() returns 0 the copy is dropped, so a drag
    // that moved nothing takes no snapshot and does not mark the layout as modified.
    connect(picFeuille, &DesignerCanvas::blockEdgeDragged, this, [this](int block, int delta) {
        Layout moved = state_.layout;
        if (moveBlockEdge(moved, block, delta) == 0)
            return;
        takeSnapshot(state_);
        state_.layout = moved;
        state_.modified = true;
        refresh();
    });
    // Updates just what depends on the selection. A full refresh() here would send the selection
    // straight back to the canvas that has just reported it.
    connect(picFeuille, &DesignerCanvas::selectionChanged, this,
            [this](const QList<int>& items) {
                state_.selection = items;
                mnuCouper->setEnabled(state_.open && !items.isEmpty());
                mnuCopier->setEnabled(state_.open && !items.isEmpty());
                refreshCanvasMenus();
            });
    // The snapshot comes before the first translate, so one undo brings the whole group back. With
    // a delta of (5, -3) an item at (100, 40) goes to (105, 37), its size unchanged. Indexes
    // outside the item list are skipped.
    connect(picFeuille, &DesignerCanvas::selectionMoved, this, [this](QPoint delta) {
        takeSnapshot(state_);
        for (const int i : std::as_const(state_.selection))
            if (i >= 0 && i < state_.layout.items.size())
                state_.layout.items[i].rect.translate(delta);
        state_.modified = true;
        refresh();
    });
    connect(picFeuille, &DesignerCanvas::itemResized, this, [this](int item, const QRect& rect) {
        if (item < 0 || item >= state_.layout.items.size())
            return;
        takeSnapshot(state_);
        state_.layout.items[item].rect = rect;
        state_.modified = true;
        refresh();
    });
    connect(picFeuille, &DesignerCanvas::coordinatesShown, this,
            [this](const QString& position, const QString& size) {
                panCoord->setText(position);
                panTaille->setText(size);
            });
    // A negative index means that no item lies under the pointer. Formulas open the formula editor
    // and texts the zone editor; a right click on another kind of item does nothing here.
    connect(picFeuille, &DesignerCanvas::rightClicked, this, [this](QPoint at) {
        const int item = hitItem(state_.layout, at);
        if (item >= 0 && state_.layout.items[item].kind == kItemFormula)
            EditeFormule(item);
        else if (item >= 0 && state_.layout.items[item].kind == kItemText)
            EditeZone(item);
    });
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrFeuille"));
    scroll->setWidget(picFeuille);
    scroll->setWidgetResizable(true);
    Regle = new DesignerRuler;
    Regle->hide();
    auto* canvasColumn = new QVBoxLayout;
    canvasColumn->setSpacing(0);
    canvasColumn->addWidget(Regle);
    canvasColumn->addWidget(scroll, 1);
    panRubriques = new DataPanel;
    panRubriques->hide();
    buildTools();
    btnCodesBarres->setVisible(company::readGeneralOption(QStringLiteral("Edition Codes barres")));
    auto* work = new QHBoxLayout;
    work->addLayout(canvasColumn, 1);
    work->addWidget(panRubriques);
    auto* main = new QVBoxLayout(this);
    // A plain QWidget has no menu area of its own as QMainWindow has, so the layout must hold the
    // bar above the other rows.
    main->setMenuBar(menuBar);
    main->addWidget(panHaut);
    main->addLayout(work);
    panCoord = new QLabel;
    panCoord->setObjectName(QStringLiteral("panCoord"));
    panTaille = new QLabel;
    panTaille->setObjectName(QStringLiteral("panTaille"));
    auto* coordinates = new QHBoxLayout;
    coordinates->addWidget(panCoord);
    coordinates->addWidget(panTaille);
    coordinates->addStretch(1);
    main->addLayout(coordinates);
    resize(900, 600);

    // The lists of the fonts and barcodes panels.
    lstPolices = new QListWidget(this);
    lstPolices->setObjectName(QStringLiteral("lstPolices"));
    lstPolices->hide();
    LstCodesBarres = new QListWidget(this);
    LstCodesBarres->setObjectName(QStringLiteral("LstCodesBarres"));
    LstCodesBarres->hide();
    // Read once and kept: canvasWidth(), the page width of new layouts and the width warning in
    // Ouvrir() all use this same value.
    printerWidth_ = printerPageWidth();
    InitPolices();
    InitCodesBarres();

    // This chooser is kept for the window's life and serves opening and deleting. Its import and
    // export buttons call back into ImportExport() while it is in use.
    chooser_ = new frmListeParam(layouts_, headingsPath_, this);
    chooser_->importExport = [this](int typeIE, const QString& type, int number) {
        ImportExport(typeIE, type, number);
    };
    editor_ = new frmParamTexte(this);
    buildCanvasMenus(scroll);
    buildPanels();
    refresh();
}

frmParam::~frmParam() = default;

int frmParam::canvasWidth() const
{
    return printerWidth_;
}

void frmParam::InitPolices()
{
    lstPolices->clear();
    lstPolices->addItems(printing::printerFaces().names());
}

// Each line carries its style number in UserRole, with 0 for "Aucun". Read the style from there
// and not from the row, since the rows follow the order of barcodeStyles().
void frmParam::InitCodesBarres()
{
    LstCodesBarres->clear();
    auto* none = new QListWidgetItem(QStringLiteral("Aucun"), LstCodesBarres);
    none->setData(Qt::UserRole, 0);
    for (const auto& [style, name] : printing::barcodeStyles()) {
        auto* line = new QListWidgetItem(name, LstCodesBarres);
        line->setData(Qt::UserRole, style);
    }
}

// Hides the given bar while the designer is in use; closeEvent() shows it again. Null is accepted
// and leaves nothing to hide or restore.
void frmParam::setBarreIcone(QWidget* bar)
{
    iconBar_ = bar;
    if (iconBar_)
        iconBar_->hide();
}

// The reverse of setBarreIcone(): the panel is shown with the hint now and hidden by closeEvent().
// Null is accepted.
void frmParam::setSecondPanel(QLabel* panel)
{
    secondPanel_ = panel;
    if (secondPanel_) {
        secondPanel_->setText(kPartialMoveHint);
        secondPanel_->show();
    }
}

// Brings the window into line with state_; call it after changing the state. It also works with
// nothing open, when the editing actions are simply disabled. It neither takes a snapshot nor sets
// modified, which stays the caller's task.
void frmParam::refresh()
{
    setWindowTitle(designerTitle(baseTitle_, state_.layout.name));
    // The canvas is given the address of state_.layout, not a layout of its own choosing. Code
    // that assigns a new layout to that member keeps the address valid, but still has to come here
    // for the canvas to be told.
    picFeuille->showLayout(&state_.layout, !state_.labelsType);
    // Set after the layout, because the selection is a list of indexes into that layout's items.
    picFeuille->setSelection(state_.selection);
    const bool open = state_.open;
    mnuEnregistrer->setEnabled(open);
    // Saving under another name adds a layout, so it also needs room below the type's maximum;
    // plain saving is not tested for this here.
    mnuEnregistrerSous->setEnabled(open && hasRoomForAnother(layouts_, state_.layout.type, state_.maximum));
    // Export finds the layout by its number, so one whose number is still 0 has nothing to offer
    // and the action stays disabled.
    mnuExporter->setEnabled(open && state_.layout.number > 0);
    mnuAnnuler->setEnabled(open && state_.undo.has_value());
    mnuCouper->setEnabled(open && !state_.selection.isEmpty());
    mnuCopier->setEnabled(open && !state_.selection.isEmpty());
    mnuColler->setEnabled(open && !clipboard_.isEmpty());
    Bouton[12]->defaultAction()->setVisible(state_.scriptVisible);
    refreshCanvasMenus();
    mnuEtiquette->setVisible(state_.labelsType);
}

// Qt sends show events again, for instance after the window was minimised, so activated_ limits
// the centring and the first opening to the first one.
void frmParam::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    positions::centreOnScreen(this);
    // The zero timer lets this event finish before the modal chooser starts its own loop. The
    // state is tested again when the timer fires, as a layout may have been opened in between.
    if (!state_.open)
        QTimer::singleShot(0, this, [this] {
            if (!state_.open)
                Ouvrir();
        });
}

// Returns true when the caller may go on and lose the current state. The zone editor is finished
// before modified is read, so that a change made by ending the edit counts too.
bool frmParam::saveFirst()
{
    txtZone->finish();
    if (!state_.open || !state_.modified)
        return true;
    // The answers are numbered from 1 in the order of the captions: 1 saves, 2 goes on without
    // saving, and anything else cancels. If the user gives up in the name dialog, Enregistrer()
    // returns false and the caller stops as well.
    switch (AfficheMessage(QStringLiteral("?#Enregistrer d'abord les modifications ?"), QStringLiteral("Attention !"),
                           QStringLiteral("+&Oui;&Non;-&Annuler"))) {
    case 1:
        return Enregistrer(false);
    case 2:
        return true;
    default:
        return false;
    }
}

// loadType() must come first: the data groups and the title are both read from what it leaves in
// state_. A type without a label is titled by its code.
void frmParam::chooseType(const QString& type)
{
    loadType(state_, headingsPath_, type);
    panRubriques->setGroups(state_.data);
    baseTitle_ = typeTitle(state_.typeLabel.isEmpty() ? state_.layout.type : state_.typeLabel);
}

void frmParam::Ouvrir()
{
    if (!saveFirst())
        return;
    chooser_->choose(QStringLiteral("0"), QStringLiteral("&Valider;F2"));
    // An answer such as "abc;3;Facture" gives type "ABC", number 3 and name "Facture". value()
    // yields an empty string for a missing part, so an empty tag is also read as a cancel.
    const QStringList answer = chooser_->tag().split(QLatin1Char(';'));
    const QString name = answer.value(2);
    if (name.isEmpty()) {
        // Cancelling with nothing open closes the window, as there is nothing to design. With a
        // layout open, that layout simply stays.
        if (!state_.open)
            close();
        return;
    }
    const QString type = answer.value(0).toUpper();
    // Choosing another layout of the type already open keeps the loaded type data.
    if (type != state_.layout.type || !state_.open)
        chooseType(type);
    // The warning waits until after refresh(), so the message appears over the layout it speaks
    // of.
    bool pendingWidthWarning = false;
    // A reserved name stands for a new layout, not a stored one. ImportExport() refuses such names
    // for this reason: a layout stored under one could not be opened here.
    if (isReservedName(name)) {
        newLayout(state_);
        state_.layout.pageWidth = printerWidth_;
    } else {
        const int number = answer.value(1).toInt();
        if (!openLayout(state_, layouts_, number)) {
            // A layout gone meanwhile opens empty under its number.
            newLayout(state_);
            state_.layout.pageWidth = printerWidth_;
        } else {
            markMultiLine(state_.layout.items,
                          [](const LayoutItem& font) { return printerPageDevice().lineHeight(font); });
            pendingWidthWarning = pageWidthWarns(printerWidth_, state_.layout.pageWidth);
        }
    }
    analyseNewScript();
    refresh();
    if (pendingWidthWarning)
        AfficheMessage(pageWidthWarning(), kPageWidthTitle);
}

void frmParam::analyseNewScript()
{
    // Errors while loading leave the panel as the analysis left it.
    analyseData(state_, companyDatabase().get());
    panRubriques->setGroups(state_.data);
}

// Returns true only when saveLayout() gives a number other than 0; a cancelled name dialog returns
// false, which also stops saveFirst(). The name is asked for on a plain save too, and a layout
// without a name is saved as a new one whatever asNew says.
bool frmParam::Enregistrer(bool asNew)
{
    txtZone->finish();
    if (!state_.open)
        return false;
    const bool saveAs = asNew || state_.layout.name.isEmpty();
    const QString title = saveAs ? QStringLiteral("Enregistrer sous...") : QStringLiteral("Enregistrer");
    frmInput input(this);
    input.txt->setMaxLength(50);
    input.Saisie(QStringLiteral("Nom du paramétrage"), state_.layout.name, title, false);
    if (input.tag() != QLatin1String("true"))
        return false;
    const int number = saveLayout(state_, layouts_, input.txt->text().trimmed(), saveAs, canvasWidth());
    refresh();
    return number != 0;
}

// The chooser does the deleting in its mode "3" and its answer is not read. The refresh is needed
// because a deleted layout can make room for "Enregistrer sous...".
void frmParam::Supprimer()
{
    chooser_->choose(QStringLiteral("3"), QStringLiteral("&Supprimer;F2"));
    refresh();
}

// TypeIE is 0 for import and 1 for export. TypPar and NumPar name the layout to export; an import
// ignores them and takes type and number from the library's chooser.
void frmParam::ImportExport(int TypeIE, const QString& TypPar, int NumPar)
{
    OpenFileRequest request;
    request.initialFile = libraryFolder_.isEmpty() ? QStringLiteral("PrmExp.Fep")
                                                   : libraryFolder_ + QStringLiteral("/PrmExp.Fep");
    request.filter = QStringLiteral("Fichiers Fep|*.Fep");
    request.title = TypeIE == 0 ? QStringLiteral("Sélection de la bibliothèque de paramétrage(s)")
                                : QStringLiteral("Sélection/création de la bibliothèque de paramétrage(s)");
    request.newFileAllowed = TypeIE == 1;
    QString path;
    for (;;) {
        const auto answer = modal::Seam<OpenFileRequest>::ask(request);
        if (!answer || answer->isEmpty())
            return;
        path = *answer;
        // Remembered even when the file is then refused. The request is already filled, so the
        // folder serves the next call and not the next turn of this loop.
        libraryFolder_ = QFileInfo(path).absolutePath();
        if (isLibraryFile(path))
            break;
        if (AfficheMessage(QStringLiteral("!#La bibliothèque de paramétrage(s) doit être de type@Fep ! Renouveler la "
                                          "sélection ?"),
                           QStringLiteral("Sélection Bibliothèque Import/Export"), QStringLiteral("+&Oui;-&Non"))
            != 1)
            return;
    }
    if (TypeIE == 1) {
        exportLayout(layouts_, path, TypPar, NumPar, [] {
            return AfficheMessage(QStringLiteral("!#Ce paramétrage existe déjà !@Écraser ?"),
                                  QStringLiteral("Export de paramétrage"), QStringLiteral("+&Oui;-&Non"))
                == 1;
        });
        return;
    }
    // Declared before the chooser, which keeps a plain pointer to it: locals are destroyed in
    // reverse order, so the library outlives the chooser.
    const std::unique_ptr<dao::Database> library = openLibraryForImport(path);
    if (!library)
        return;
    // A chooser of its own, because InitRcsImport() switches it to the library's layouts while
    // chooser_ must keep listing the local ones. chooser_ may also be the caller, through its
    // import button.
    frmListeParam chooser(layouts_, headingsPath_, this);
    chooser.InitRcsImport(library.get());
    chooser.choose(QStringLiteral("2"), QStringLiteral("&Valider;F2"));
    const QStringList answer = chooser.tag().split(QLatin1Char(';'));
    QString name = answer.value(2);
    if (name.isEmpty())
        return;
    const QString type = answer.value(0);
    // Asks until the name is usable or the user cancels. A refused name is offered again for
    // correction.
    for (;;) {
        frmInput input(this);
        input.txt->setMaxLength(50);
        input.Saisie(QStringLiteral("Nom du paramétrage"), name, QStringLiteral("Enregistrer sous..."), false);
        if (input.tag() != QLatin1String("true"))
            return;
        name = input.txt->text().trimmed();
        if (!isReservedName(name))
            break;
        AfficheMessage(QStringLiteral("!#Impossible d'utiliser ce nom..."), QStringLiteral("Erreur"));
    }
    const std::optional<EditionType> record = readEditionType(headingsPath_, type);
    // A type without a record in the headings is imported with a limit of 99.
    importLayout(library.get(), layouts_, type, answer.value(1).toInt(), name, record ? record->limit : 99);
    refresh();
}

// Takes over the script's blocks. Only the presence of OldScript counts, not its text: without it
// the blocks are set up afresh, with it they are reconciled with the existing ones. False means a
// failed analysis or a user who refused to lose blocks; analysisFailed_ tells the two apart. In
// both cases the earlier analysis and data groups stay.
bool frmParam::InitBlocsChampsRubr(const std::optional<QString>& OldScript)
{
    const std::optional<ScriptAnalysis> analysis = analyseScript(state_.layout.script, state_.headingTable);
    analysisFailed_ = !analysis;
    if (!analysis)
        return false;
    const QStringList& names = analysis->blocks;
    if (!OldScript) {
        setFreshBlocks(state_.layout, names, kInsertedBlockHeight);
    } else {
        if (state_.scriptChangedAgainstOrigin && !debugMode)
            state_.layout.script = markChangedScript(state_.layout.script);
        const QStringList dropped = droppedBlocks(state_.layout, names);
        // Asked before reconcileBlocks(), so a refusal leaves the layout's blocks as they were.
        // Only answer 1, "Oui", goes on.
        if (!dropped.isEmpty()
            && AfficheMessage(droppedBlocksQuestion(dropped), QStringLiteral("Modification du Script"),
                              QStringLiteral("&Oui;-+&Non"))
                   != 1)
            return false;
        reconcileBlocks(state_.layout, names);
    }
    state_.analysis = *analysis;
    state_.data = dataGroups(state_.analysis, state_.headings, companyDatabase().get());
    panRubriques->setGroups(state_.data);
    picFeuille->showLayout(&state_.layout, !state_.labelsType);
    return true;
}

// Edits the script in a loop: a text that cannot be analysed is shown again as typed, so the user
// corrects it and does not start over. Cancelling the editor leaves the method.
void frmParam::EditeScript()
{
    if (!state_.open || !state_.scriptVisible)
        return;
    QString text = state_.layout.script;
    // The editor is shared with EditeFormule(), which clears this callback, so it has to be set at
    // each script edit.
    editor_->ScriptClauseOrigine = [this](const QString& t) { return clauseOfOrigin(t); };
    bool snapshotTaken = false;
    for (;;) {
        const bool origin = state_.scriptEditable && !language::TraiteLignesOrigine(text).isEmpty();
        if (!editor_->edit(QStringLiteral("Script"), text, origin))
            return;
        text = editor_->text();
        // The script as it was before this edit, not a refused try of it.
        if (!snapshotTaken)
            takeSnapshot(state_);
        snapshotTaken = true;
        const QString old = state_.layout.script;
        if (text != old)
            state_.modified = true;
        state_.layout.script = text;
        if (state_.modified)
            state_.scriptChangedAgainstOrigin = clauseOfOrigin(text) != text;
        if (!scriptBlockNames(text)) {
            AfficheMessage(QStringLiteral("!#Le script ne peut pas être analysé : un bloc manque après IMPRIMER."),
                           QStringLiteral("Script"));
            continue;
        }
        // The return value is not enough here, as it is also false when the user keeps the dropped
        // blocks. Only a failed analysis reopens the editor.
        InitBlocsChampsRubr(old);
        // The language told what stopped it.
        if (analysisFailed_)
            continue;
        break;
    }
    refresh();
}

// Opens the master database for this one call; the unique_ptr releases it on return. A missing
// file or a failed opening is no error: the comparison then gets a null master and the default
// script.
QString frmParam::clauseOfOrigin(const QString& text) const
{
    const QString path = company::fileIn(company::RepertoireDonnees(), QStringLiteral("PrmEdt.mdb"));
    std::unique_ptr<dao::Database> master;
    if (QFileInfo::exists(path)) {
        try {
            master = dao::OpenDatabase(path, false, true);
        } catch (const runtime::RuntimeError&) {
            // Without the master only the default script can be the origin.
        }
    }
    return ScriptClauseOrigine(text, state_.defaultScript, master.get(), state_.layout.type);
}

// Previews the layout as it stands in the window, unsaved changes included. The label sizes and
// the stacking of blocks go into a copy, so the layout being edited keeps its own values. The
// engine must have that copy before LanceEdition() starts.
void frmParam::Essai()
{
    if (!state_.open)
        return;
    DescriptionEdition edition;
    edition.TypeEdition = state_.layout.type;
    edition.NumParam = state_.layout.number;
    edition.Sortie = QLatin1Char(kOutputScreen);
    edition.Titre = QStringLiteral("Titre de l'édition");
    edition.Essai = true;
    edition.Script = state_.previewScript.isEmpty() ? state_.layout.script : state_.previewScript;
    Layout l = state_.layout;
    l.labelWidth = state_.labels.width;
    l.labelHeight = state_.labels.height;
    l.labelGapAcross = state_.labels.gapAcross;
    l.labelGapDown = state_.labels.gapDown;
    l.labelsAcross = state_.labels.across;
    stackBlocks(l);
    printEngine().loadDesignerLayout(l);
    LanceEdition(edition);
}

// Returns true only if a formula was applied; a bad index, an item of another kind or a cancelled
// editor gives false and changes nothing in the state.
bool frmParam::EditeFormule(int item)
{
    if (item < 0 || item >= state_.layout.items.size() || state_.layout.items[item].kind != kItemFormula)
        return false;
    editor_->ScriptClauseOrigine = nullptr;
    if (!editor_->edit(QStringLiteral("Formule de calcul"), state_.layout.items[item].expression, false))
        return false;
    applyFormula(state_, item, editor_->text());
    refresh();
    return true;
}

void frmParam::EditeEtiquettes()
{
    if (!state_.open || !state_.labelsType)
        return;
    LabelsPanel panel(this);
    panel.setFields(labelFields(state_.labels));
    // The fields are applied only after the panel was accepted, and modified is set only if
    // applyLabelFields() returns true.
    if (panel.exec() == QDialog::Accepted && applyLabelFields(state_.labels, panel.fields()))
        state_.modified = true;
    refresh();
}

// The restored state is marked as modified, since it may differ from what was last saved.
void frmParam::Annuler()
{
    if (!restoreSnapshot(state_))
        return;
    state_.modified = true;
    // The data panel follows the script given back.
    analyseNewScript();
    refresh();
}

// The result tells Couper() whether it may delete. The clipboard lies outside state_, so copied
// items can be pasted after another layout has been opened.
bool frmParam::Copier()
{
    if (!state_.open || state_.selection.isEmpty())
        return false;
    // The second caption, "Continuer", is answer 2. Any other answer leaves the clipboard as it
    // was.
    if (hasImages(state_.layout, state_.selection)
        && AfficheMessage(QStringLiteral("!#Les images ne pourront pas être@récupérées par le presse-papier."),
                          QStringLiteral("Attention"), QStringLiteral("-+&Annuler;&Continuer"))
            != 2)
        return false;
    clipboard_ = copyItems(state_.layout, state_.selection);
    refresh();
    return true;
}

// Copying comes first: if the user declines the warning about images, nothing is deleted.
void frmParam::Couper()
{
    if (!Copier())
        return;
    deleteSelection(state_);
    refresh();
}

// Pastes into a copy and keeps it only if something went in, so a paste without result takes no
// snapshot. A paste can succeed in part: with 3 items pasted, 1 without its block and 1 without
// room, the 3 are added and selected as one undo step and both messages follow.
void frmParam::Coller()
{
    if (!state_.open || clipboard_.isEmpty())
        return;
    Layout pasted = state_.layout;
    const PasteResult r = pasteItems(pasted, clipboard_, kItemSlots);
    if (!r.pasted.isEmpty()) {
        takeSnapshot(state_);
        state_.layout = pasted;
        state_.selection = r.pasted;
        state_.modified = true;
        refresh();
    }
    if (r.missingBlock > 0)
        AfficheMessage(QStringLiteral("!#Attention : certains éléments ne peuvent être récupérés dans ce paramétrage"),
                       QStringLiteral("Attention"));
    if (r.noRoom > 0)
        AfficheMessage(QStringLiteral("!#Vous ne pouvez plus ajouter d'éléments..."), QStringLiteral("Erreur"));
}

void frmParam::Quitter() { close(); }

// The question about saving comes before anything is released, because ignoring the event must
// leave the window usable. closing_ keeps a further close event from asking again.
void frmParam::closeEvent(QCloseEvent* event)
{
    if (!closing_ && !saveFirst()) {
        event->ignore();
        return;
    }
    closing_ = true;
    // The pictures go with the last copies of their items.
    state_ = DesignerState{};
    LstCodesBarres->clear();
    releasePrinterPage();
    if (secondPanel_)
        secondPanel_->hide();
    if (iconBar_)
        iconBar_->show();
    LibereFeuille(this);
    event->accept();
}
