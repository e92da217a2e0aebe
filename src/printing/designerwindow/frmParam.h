#pragma once

#include "platform/dao/Forward.h"
#include "printing/designer/DesignerState.h"
#include "printing/designer/ItemClipboard.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QScrollArea;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

class AlignPanel;
class BarcodePanel;
class FontsPanel;
class PalettePanel;
class DesignerRuler;
class DataPanel;
class frmListeParam;
class frmParamTexte;
class DesignerCanvas;
class ZoneTextEdit;

// The designer of print layouts: one layout of one edition type at a time,
// its blocks, its script, its name and number.
class frmParam : public QWidget {
    Q_OBJECT
public:
    frmParam(dao::Database* layouts, const QString& headingsPath, QWidget* parent = nullptr);
    ~frmParam() override;

    // The menu's entries.
    void Ouvrir();
    bool Enregistrer(bool asNew);
    void Supprimer();
    void ImportExport(int TypeIE, const QString& TypPar, int NumPar);
    void Quitter();
    // The script editor (Ctrl+F12): the validated script replaces the
    // layout's, its blocks follow; a script that cannot be analysed is
    // edited again.
    void EditeScript();
    // The formula editor on formula item `item`: a validated empty text
    // deletes the item, another replaces its expression. False when the
    // item is no formula or the user cancelled.
    bool EditeFormule(int item);
    // Toolbar button `Index` (0 to 13): a pending text edit ends first and
    // the statistic mode is left.
    void Bouton_Click(int Index);
    // The canvas's tool (0 the selection), its button checked.
    int tool() const;
    void setTool(int tool);
    // The text zone `item` edited in place; `fresh` for a zone just made,
    // which an empty text takes away without a trace.
    void EditeZone(int item, bool fresh = false);
    // `item` added after the snapshot and selected, or the message that
    // the layout is full; its number, or -1.
    int addNewItem(const printing::LayoutItem& item);
    // Alignment button `button` (0 to 12) on the selection, or the message
    // refusing it.
    void Aligne(int button);
    // The images panel: the picture chosen becomes an image item that
    // follows the pointer until a click places it.
    void Images();
    // "Eti&quette": the label-sheet settings, for a labels type.
    void EditeEtiquettes();
    // "&Annuler": back to the snapshot, once.
    void Annuler();
    // "Co&pier": the selected items with their block, after the warning
    // about images; false when nothing was copied.
    bool Copier();
    // "&Couper": copies, then deletes the selection.
    void Couper();
    // "Co&ller": the copied items back into the blocks of their name; the
    // ones without such a block are left out, with a warning.
    void Coller();
    // The test print ("Aperçu"): the edited layout, not the stored one,
    // printed to the preview with dummy heading values.
    void Essai();
    // "A&vant-plan", "A&rrière-plan": the selection drawn last or first.
    void AvantPlan();
    void ArrierePlan();
    void ToutSelectionner();
    // The Delete key: the selection goes, after the snapshot.
    void deleteSelectedItems();
    // The space bar's mode (printing::designer::PartialMove), told in the
    // main status panel.
    void setPartialMove(int mode);
    // Esc: the first of the block edge drag (left alone), the tool, the
    // mouse operation and the partial-move mode.
    void Echap();

    // Rebuilds the blocks from the script; `OldScript` given when the script
    // of an edited layout changed. False when the script cannot be analysed
    // or the user kept the old blocks.
    bool InitBlocsChampsRubr(const std::optional<QString>& OldScript = std::nullopt);

    // The printer's font faces, and the barcode types after "Aucun" (the
    // type's number as item data).
    void InitPolices();
    void InitCodesBarres();
    // The main window's icon bar, hidden while the designer is open.
    void setBarreIcone(QWidget* bar);
    // The main window's second status panel: the designer's keys hint,
    // hidden again when the designer closes.
    void setSecondPanel(QLabel* panel);
    // The page width of the printer, in canvas units, read at start.
    int printerWidth() const { return printerWidth_; }

    const printing::designer::DesignerState& state() const { return state_; }
    void markModified() { state_.modified = true; }
    // The script as the editor validated it; the blocks follow separately.
    void replaceScript(const QString& text) { state_.layout.script = text; }
    frmListeParam* chooser() const { return chooser_; }
    frmParamTexte* editor() const { return editor_; }

    QMenuBar* menuBar = nullptr;
    QMenu* mnuParametrages = nullptr;
    QAction* mnuOuvrir = nullptr;
    QAction* mnuEnregistrer = nullptr;
    QAction* mnuEnregistrerSous = nullptr;
    QAction* mnuSupprimer = nullptr;
    QAction* mnuImporter = nullptr;
    QAction* mnuExporter = nullptr;
    QAction* mnuQuitter = nullptr;
    QMenu* mnuEdition = nullptr;
    QAction* mnuAnnuler = nullptr;
    QAction* mnuCouper = nullptr;
    QAction* mnuCopier = nullptr;
    QAction* mnuColler = nullptr;
    QAction* mnuEtiquette = nullptr;
    // The top panel and its buttons 0 to 13.
    QToolBar* panHaut = nullptr;
    QList<QToolButton*> Bouton;
    QAction* btnApercu = nullptr;
    QAction* btnRubriques = nullptr;
    QAction* btnCodesBarres = nullptr;
    QListWidget* lstPolices = nullptr;
    QListWidget* LstCodesBarres = nullptr;
    DesignerCanvas* picFeuille = nullptr;
    // The dragged items' position and size, in millimetres.
    QLabel* panCoord = nullptr;
    QLabel* panTaille = nullptr;
    ZoneTextEdit* txtZone = nullptr;
    // The "&Edition" menu's order and selection entries.
    QAction* mnuAvantPlan = nullptr;
    QAction* mnuArrierePlan = nullptr;
    QAction* mnuToutSelectionner = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuReperes = nullptr;
    QAction* mnuRegle = nullptr;
    QAction* mnuDoubleTrait = nullptr;
    QAction* mnuCoinsArrondis = nullptr;
    QMenu* mnuDebordement = nullptr;
    QAction* mnuActiver = nullptr;
    QAction* mnuBasDeBloc = nullptr;
    // The pop-up of a block title and its four flags.
    QMenu* mnuBloc = nullptr;
    QAction* mnuBlocNonImprime = nullptr;
    QAction* mnuSautAvant = nullptr;
    QAction* mnuSautApres = nullptr;
    QAction* mnuBasDePage = nullptr;
    DesignerRuler* Regle = nullptr;
    DataPanel* panRubriques = nullptr;
    AlignPanel* panAlign = nullptr;
    FontsPanel* panPolices = nullptr;
    PalettePanel* panPalette = nullptr;
    BarcodePanel* PanCodeBarre = nullptr;
    // "/DEBUG" on the command line: a changed script keeps its origin marker.
    bool debugMode = false;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTools();
    // The floating panels: alignment, fonts, palette, barcodes.
    void buildPanels();
    // The panels' controls from the current item, without applying them.
    void refreshPanels();
    // A click of the image or statistic placement; false for the others.
    bool placementClicked(QPoint at);
    // The statistic `flag` for the next field placed or clicked; 0 leaves
    // the mode.
    void chooseStatistic(int flag);
    // A click of the text or formula tool; a line or frame drawn.
    void createZone(int tool, QPoint at);
    void drawShape(int tool, QPoint from, QPoint to);
    void placeField(const printing::designer::DataEntry& entry, QPoint global);
    void zoneEdited(int item, const QString& text, bool fresh);
    // Takes back the item just made, as if it had never been.
    void dropNewItem();
    // False when the user stopped (or the save asked for was not done).
    bool saveFirst();
    void chooseType(const QString& type);
    // The data panel from the script of the layout just opened or made.
    void analyseNewScript();
    void refresh();
    // The "&Edition" additions, "&Options", "Bloc", the ruler and the
    // canvas's keys.
    void buildCanvasMenus(QScrollArea* scroll);
    // Menus and ticks that follow the selection.
    void refreshCanvasMenus();
    // `change` applied to a copy of the layout; when it changed anything
    // the snapshot is taken and the copy kept.
    void changeLayout(const std::function<bool(printing::Layout&)>& change);
    // Whether a creation tool is current.
    bool toolChosen() const;
    void pointerMoved(QPoint at);
    void blockTitleClicked(int block, QPoint global);
    int canvasWidth() const;
    QString clauseOfOrigin(const QString& text) const;

    dao::Database* layouts_;
    QString headingsPath_;
    QString baseTitle_ = QStringLiteral("Paramétrage");
    printing::designer::DesignerState state_;
    // Kept from one layout to the next.
    QList<printing::designer::ClipItem> clipboard_;
    frmListeParam* chooser_ = nullptr;
    frmParamTexte* editor_ = nullptr;
    QString libraryFolder_;         // the library dialog opens there once used
    bool activated_ = false;
    bool closing_ = false;
    bool analysisFailed_ = false;   // the last analysis of a script stopped on an error
    int printerWidth_ = 0;
    int statistic_ = 0;             // flags the next field placed takes
    bool modifiedBeforeNewItem_ = false;
    int menuBlock_ = -1;            // the block the "Bloc" pop-up is for
    int placingImage_ = -1;         // the image following the pointer
    QString imagesFolder_;          // where the images panel opens again
    QWidget* iconBar_ = nullptr;
    QLabel* secondPanel_ = nullptr;
};
