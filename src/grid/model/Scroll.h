#pragma once

#include "grid/model/CellStorage.h"
#include "grid/model/ComplementPanel.h"
#include "grid/model/GridCanvas.h"
#include "grid/model/Colonne.h"
#include "grid/model/DisplayFormat.h"
#include "grid/model/FrameKey.h"
#include "grid/model/GridCodes.h"
#include "grid/model/LayoutText.h"
#include "platform/dao/Forward.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace grid {

class GridEditor;
class GridHost;
class GridSurface;
class LayoutStore;
struct LayoutRecord;

// The name and default box the user confirmed in the layout name dialog.
struct LayoutNameAnswer {
    QString nom;
    bool defaut = false;
};
// Asks for a layout's name: caption, label, proposed name, default box.
using LayoutNameAsker = std::function<std::optional<LayoutNameAnswer>(
    const QString& caption, const QString& label, const QString& nom, bool defaut)>;

// One entry of the layouts offered by the title menu.
struct LayoutMenuEntry {
    QString caption; // "&1 - Standard"
    qint32 id = 0;
    bool checked = false;
};

// The grid of an entry form, without its window: columns, counters,
// storage, geometry and saved layouts. The host gives it a surface (its
// form, drawing surface and scroll bar) and itself, describes the columns,
// then calls FinParam. Column positions count from 1 in display order.
class Scroll {
public:
    Scroll();
    ~Scroll();
    Scroll(const Scroll&) = delete;
    Scroll& operator=(const Scroll&) = delete;

    // What the host hands over.
    void setHost(GridHost* host) { host_ = host; }
    GridHost* host() const { return host_; }
    void setSurface(GridSurface* surface) { surface_ = surface; }
    GridSurface* surface() const { return surface_; }
    dao::Database* DataBase() const { return db_; }
    void setDataBase(dao::Database* db) { db_ = db; }

    // Columns.
    // Style 0 becomes 10; `before` is an identifier or a position.
    void AddCol(std::unique_ptr<Colonne> c, const QVariant& before = QVariant());
    void DeleteCol(const QVariant& v);
    int NbCol() const { return int(columns_.size()); }
    // Looked up by identifier; an unknown one is described by the host, else
    // "!#Colonne : <id> non référencée !" and nullptr.
    Colonne* GetCol(const QVariant& v);
    int GetNumCol(const QString& s, bool bAffMes = true);
    QString GetIdentifiant(int i) const;
    Colonne* colonne(int position) const; // nullptr out of range
    // The first column shown with a width and enterable; "" when none.
    QString GetFirstSaisissable() const;
    bool FirstSaisissable(int position) const;
    bool IsLastSaisissable(int position) const;
    int positionOf(const QString& identifiant) const; // 0 when unknown

    // Set-up.
    void setTypeParametrage(const QString& v) { typeParametrage_ = v.left(10); }
    QString TypeParametrage() const { return typeParametrage_; }
    void setListeColOrigine(const QString& v) { listeColOrigine_ = v.trimmed(); }
    void setListeComplOrigine(const QString& v) { listeComplOrigine_ = v.trimmed(); }
    void setListeColNonGereOrigine(const QString& v) { listeColNonGereOrigine_ = v.trimmed(); }
    bool ChargeTaille(const QString& section, const QString& entree);
    void StockeTaille(const QString&, const QString&) {}
    void FinParam(bool bFlagNouvelleVersion = false);
    bool finParamDone() const { return finParamDone_; }
    bool nouvelleVersion() const { return nouvelleVersion_; }

    // Saved layouts.
    void StockerParametrage(bool flagMes = false);
    void Resize();
    void RestitutionEnvironnementOrigine();
    qint32 layoutId() const { return layoutId_; }
    QStringList complementList() const { return complList_; }
    QList<LayoutMenuEntry> layoutMenu();
    void ChoisirParametrage(qint32 id);
    void EnregistrerParametrage(const LayoutNameAsker& ask);
    void EnregistrerParametrageSous(const LayoutNameAsker& ask);
    void SupprimerParametrage();
    // The texts that describe the state now.
    QString champsScrollNow() const;
    QString champsComplNow() const;
    QString environnementNow() const;

    // Geometry.
    bool InitFnctTaille(bool refreshManuel = false);
    int NbLigne() const { return nbLigne_; }
    int NumDernColAff() const { return numDernColAff_; }
    QRect textRect(int screenLine, int position) const; // screen line 0 = titles
    QRect editRect(int screenLine, int position) const;
    QRect linesArea() const { return linesArea_; }
    int usableWidth() const;
    int DimColonne(int mode = 0, const QVariant& col = QVariant()) const;

    // Drawing, into the canvas's persistent image; finished regions are
    // copied to the screen while MajEcran is on.
    void setCanvas(GridCanvas* canvas)
    {
        canvas_ = canvas;
        frameDrawn_ = false;
    }
    GridCanvas* canvas() const { return canvas_; }
    // Each value given replaces the surface's own.
    void AttributsTitre(const std::optional<QString>& nomFonte = std::nullopt,
                        const std::optional<double>& taille = std::nullopt,
                        const std::optional<quint32>& couleur = std::nullopt,
                        const std::optional<bool>& italique = std::nullopt,
                        const std::optional<bool>& gras = std::nullopt,
                        const std::optional<bool>& souligne = std::nullopt);
    const TitleFont& titleFont() const { return titleFont_; }
    void AffLigne(int ligne, bool refreshManuel = false);
    void AffCellule(int ligne, int position, bool refreshManuel = false);
    void Refresh(bool bFlag = true);
    void RefreshPicture();
    void DessinSepHeader(int position);
    // Toggles the highlight of the current line: callers pair the calls.
    void AffCurseur();
    bool highlightShown() const { return highlightShown_; }
    void setHighlightSuppressed(bool v) { highlightSuppressed_ = v; }
    // The frame of the edited cell, or its erasure.
    void drawCaret(bool show);
    // Makes the line the one shown current: next to the screen by one line
    // the image scrolls and that line alone is drawn; further, the first
    // line shown moves (by a page for the page codes) and the lines are
    // redrawn.
    void montreLigne(int target, int code = 0);
    int headerHeight() const { return headerHeight_; }

    // Counters and behaviour.
    int Style() const { return style_; }
    void setStyle(int v) { style_ = v; }
    bool hasStyle(int bit) const { return (style_ & bit) != 0; }
    int MaxLigne() const { return maxLigne_; }
    void setMaxLigne(int v) { maxLigne_ = v; }
    int CurMaxLigne() const { return curMaxLigne_; }
    void setCurMaxLigne(int v) { curMaxLigne_ = v; }
    int CurLig() const { return curLig_; }
    int premiereLigne() const { return premiereLigne_; }
    int curColPosition() const { return curCol_; }
    // The complement's current field while it is open.
    QString Curcol() const;
    int NumColSurvol() const { return numColSurvol_; }
    int CurMode() const { return curMode_; }
    int HauteurTitre() const { return hauteurTitre_; }
    // With a separate header surface, after set-up, the header's height.
    void setHauteurTitre(int v);
    int HauteurLigne() const { return hauteurLigne_; }
    void setHauteurLigne(int v) { hauteurLigne_ = v; }
    int MargeBas() const { return margeBas_; }
    void setMargeBas(int v) { margeBas_ = v; }
    int MargeDroite() const { return margeDroite_; }
    int Cause() const { return cause_; }
    void setCause(int v) { cause_ = v; }
    void setErrScroll(qint32 v) { errScroll_ = v; }
    qint32 ErrScroll() const { return errScroll_; }
    bool MajEcran() const { return majEcran_; }
    // Outside insertion and deletion the scroll bar's events follow it.
    void setMajEcran(bool v);
    bool scrollBarIgnored() const { return ignoreScrollBar_; }
    bool Optimisation() const { return optimisation_; }
    void setOptimisation(bool v) { optimisation_ = v; }
    QString NomScroll() const { return nomScroll_; }
    void setNomScroll(const QString& v) { nomScroll_ = v; }
    bool ModePlacementInitial() const { return modePlacementInitial_; }
    void setModePlacementInitial(bool v) { modePlacementInitial_ = v; }
    bool RefreshUtilisateur() const { return refreshUtilisateur_; }
    void setRefreshUtilisateur(bool v) { refreshUtilisateur_ = v; }
    bool Saisie() const { return saisie_; }
    bool saisieVoulue() const { return saisieVoulue_; }
    void setSaisieSansTraite(bool v) { saisieVoulue_ = v; saisie_ = v; saisieSet_ = true; }
    double Cours() const { return cours_; }
    void setCours(double v);
    bool TauxInverse() const { return tauxInverse_; }
    void setTauxInverse(bool v) { tauxInverse_ = v; }
    quint32 CouleurInverse() const { return couleurInverse_; }
    void setCouleurInverse(quint32 v) { couleurInverse_ = v; couleurInverseSet_ = true; }
    quint32 CouleurCaret() const { return couleurCaret_; }
    void setCouleurCaret(quint32 v) { couleurCaret_ = v; }
    int StyleCaret() const { return styleCaret_; }
    void setStyleCaret(int v) { styleCaret_ = quint8(v); }
    quint32 BackColor() const { return backColor_; }
    void setBackColor(quint32 v);
    quint32 ForeColor() const { return foreColor_; }
    void setForeColor(quint32 v) { foreColor_ = v; }
    bool barreUtilisee() const { return barre_; }
    void setBarre(bool v) { barre_ = v; }

    // The complement panel (grid Style bit 2048). The window layer gives
    // the factory of the panel; the panel is kept between openings until it
    // must be rebuilt.
    void setComplementFactory(ComplementFactory factory) { complementFactory_ = std::move(factory); }
    bool ActiveComplement(const QString& zoneActive = QString());
    void ComplAReactiver();
    void ActualiseZoneComplement();
    bool complementOpen() const { return complementOpen_; }
    bool complementToRebuild() const { return complementToRebuild_; }
    ComplementPanel* complementPanel() const { return panel_.get(); }
    // The panel's form and focused field while it is open; null otherwise
    // (the host and the edit control).
    QObject* FormeActive() const;
    QObject* ControlActif() const;
    // The host's complement button, told whether it is enabled.
    void setComplementButton(std::function<void(bool)> enable) { complementButton_ = std::move(enable); }

    // The title menu's commands. Customising needs grid Style bit 1024 and
    // the list-layout right of the user.
    static void setLayoutRight(bool held);
    static bool layoutRight();
    bool personnalisable() const;
    // Positions of the columns with a width not in the grid; of those shown
    // (none when `position` is fixed); of those that may enter the
    // complement (`inside` false) or are in it.
    QList<int> hiddenColumns() const;
    QList<int> shownColumnsFor(int position) const;
    QList<int> complementColumns(bool inside) const;
    // The current line is validated first; false when it is refused.
    bool validerAvantMenu();
    // Parks the edit field or removes the highlight while a menu is open.
    void parkForMenu();
    // The chosen columns enter the grid when they fit (others narrowed down
    // to 19 pixels); false and nothing changed otherwise.
    bool AjouteColonnes(const QList<int>& positions);
    bool SupprimeColonne(int position);
    void AjouteDansComplement(const QList<int>& positions);
    // Starts dragging the column from its title, as a press would.
    void DebutDeplacement(int position);
    // The current column and entry state once a menu command is done, the
    // edit field back or the highlight shown.
    void apresMenu();

    // Storage.
    const MemoryStorage& memory() const { return memory_; }
    MemoryStorage& memory() { return memory_; }
    RecordsetStorage& records() { return records_; }
    bool enMemoire() const { return hasStyle(gridstyle::Memoire); }
    bool surRecordset() const { return hasStyle(gridstyle::Recordset); }

    // Entry possible now (Saisie) from the wanted state, the columns and the rate.
    void recalculeSaisie();

    // Editing and navigation. Every change of cell or line goes through
    // Deplacement; a refused move leaves line, column and values as they were.
    void setEditor(GridEditor* editor) { editor_ = editor; }
    GridEditor* CtlSaisie() const { return editor_; }
    // A null `colonne` gives no column.
    bool Deplacement(std::optional<int> mouvement = std::nullopt, std::optional<int> ligne = std::nullopt,
                     const QString& colonne = QString(), const QVariant& value = QVariant());
    void setCurLig(int n);
    void setCurcol(const QString& identifiant);
    void MoveCellule(int ligne, const QString& colonne);
    // The scroll bar now stands at `value`.
    void VScrollChange(int value);
    bool GotFocus();
    void SetFocus();
    bool SaisieLostFocus();
    bool TraitementLostFocus();
    // Entry wanted; closes or enters the current cell when the state changes.
    void setSaisie(bool b);
    bool DansScroll() const { return dansScroll_; }
    bool moveAccepted() const { return moveAccepted_; }
    bool cellHasFocus() const { return celluleFocus_; }
    bool ligneModifiee() const { return records_.lineModified; }

    // Mouse, in pixels of the surface (or of the header surface when
    // `dansHeader`). Buttons: 1 left, 2 right, 4 middle; `shift` bit 1.
    void MouseDown(int button, int shift, int x, int y, bool dansHeader = false);
    void MouseMove(int button, int shift, int x, int y, bool dansHeader = false);
    void MouseUp(int button, int shift, int x, int y);
    bool columnDragging() const { return dragging_; }
    // The title menu of a column, opened by another button on its title.
    void setTitleMenu(std::function<void(int position)> open) { titleMenu_ = std::move(open); }

    // Cell values in either storage. A column is an identifier, or under
    // Optimisation a storage slot. Reading or writing another line of a
    // recordset makes it current first (with its events and the write of a
    // modified line); a refused move reads "" and writes nothing.
    QVariant Donnee(const QVariant& colonne);
    void setDonnee(const QVariant& colonne, const QVariant& valeur);
    QVariant DonneeL(int ligne, const QVariant& colonne);
    void setDonneeL(int ligne, const QVariant& colonne, const QVariant& valeur);
    // The same for a column already found (GetCol): a host filling many
    // lines looks each column up once.
    void setDonneeL(int ligne, Colonne& colonne, const QVariant& valeur);
    // Several cells of one line, as setDonneeL for each column in turn (a
    // null column skipped). The values may come back holding the cells'
    // former ones: they are swapped in rather than copied.
    void setDonneesL(int ligne, std::span<Colonne* const> colonnes, std::span<QVariant> valeurs);

    // Recordset storage. A table name or SQL text, opened on DataBase.
    void setJeuEnregistrement(const QString& source);
    // Writes the current line: one column's field, or every one. False
    // when nothing was written (already reported).
    bool EcritLigne(const QString& colonne = QString());
    // No drawing, no events.
    bool PositDirect(int ligne);
    bool SupprimeDirect(int ligne);
    QByteArray bookmark(int ligne) const;
    int bookmarkCount() const { return int(records_.bookmarks.size()); }

    // Lines of either storage.
    bool Insere();
    bool Supprime();
    // `finLig` 0 = MaxLigne; `mode` true keeps the current line and the screen.
    void EffaceDonnee(int debLig = 1, int finLig = 0, bool mode = false);
    // `colTri` a position, 0 the column under the mouse; `ordre` 1 descending.
    void TriScroll(int colTri = 0, int ordre = 0);
    // The temporary table of the sorts from kSortTableFrom lines.
    QString sortTableName() const;
    static constexpr int kSortTableFrom = 40;
    static constexpr int kSortKeySize = 50;
    static constexpr int kMaxRecordsetLines = 32767;

    // Schema operations on DataBase; a DAO type and size per field.
    void CreeTable(const QString& tabl, const QString& nom, int t, int size);
    void CreeField(const QString& tabl, const QString& nom, int t, int size);
    // `champs` ";"-separated.
    void CreeIndex(const QString& table, const QString& nom, const QString& champs, bool primaire, bool unique);

private:
    struct Origin {
        QString environnement;
        QString champsScroll;
        QString champsCompl;
    };

    void growStorage(int slotCount);
    int storageSlots() const;
    void keepEnvironment();
    void measureMargins();
    void loadLayout();
    void applyLayout(const QString& environnement, const QString& champsScroll, const QString& champsCompl);
    void applyEnvironment(const QString& environnement);
    void applyColumns(const QString& champsScroll);
    void applyComplement(const QString& champsCompl);
    void numberColumns();
    void afterLayoutCommand();
    bool validerLigne();
    void redrawAll();
    void drawFrame(bool refreshManuel);
    FrameKey frameKey() const;
    void drawTitleCell(int position);
    void redrawLines();
    bool onScreen(int line) const;
    quint32 bandColour(const Colonne& c) const;
    void copy(const QRect& rect, GridCanvas::Target target = GridCanvas::Target::Surface);
    QVariant valeurDessin(int line, const Colonne& c);
    // The column's field among the bound recordset's (see RecordsetStorage).
    int fieldOf(const Colonne& c);
    // The records of lines first to last read together for drawing them.
    void readPage(int first, int last);
    // Resolves a column argument to its column and storage slot.
    Colonne* resolve(const QVariant& colonne, int& slot);
    void setCell(int ligne, Colonne* c, int slot, const QVariant& valeur);
    bool positionOn(const QByteArray& bm);
    // The recordset stands on the line's record; false when it is gone.
    bool standOn(int line);
    // The current line's values into the cache (recordset storage).
    void chargeLigne();
    bool isAutoIncrement(const QString& champ) const;
    void showValue(int line, int position, const Colonne& c, const QVariant& v);
    void putInEditor(const Colonne& c, const QVariant& v);
    QVariant storedValue(const Colonne& c) const; // of the current line
    bool lineBlank(int line) const; // no shown column holds a value
    void sortInMemory(const Colonne& c, bool descending);
    void sortThroughTable(const Colonne& c, bool descending);
    bool deleteRecord(int line);
    QRect lineBand(int line) const;
    int firstShown() const;
    int shownColumns() const;
    std::unique_ptr<LayoutStore> openStore();
    // The store with the record of the layout in use; none when either is missing.
    std::unique_ptr<LayoutStore> openStoreOnCurrent(std::optional<LayoutRecord>& record);
    // Sets the bar's range without its moves acting on the grid.
    void setScrollBarQuietly(int maximum, int value);
    void callHost(const std::function<void(GridHost&)>& call);
    bool refused(int code);
    bool changeLigne(int code, int ligne = 0);
    bool celluleSuivante();
    bool cellulePrecedente();
    bool chooseColumn(const QString& identifiant);
    int enterableFrom(int position) const;
    void enterCell();
    // Enters the current cell, tells the host as its style asks, and gives the editor the focus.
    void focusEnteredCell();
    void takeBack();
    bool editorDiffers() const;
    bool leaveCell(bool& aborted);
    void setHighlight(bool on);
    void afterRefusal();
    void enterOrHighlight();
    void insertLine();
    bool deleteLine();
    int columnAt(int x) const;
    int lineAt(int y) const;
    void drawResizeLine(int x);
    void endResize();
    void endDrag(int x);
    void putEditorBack();
    void callOptional(const std::function<void(GridHost&)>& call);
    // SetFormatCol, and the complement unloaded when the column changed.
    void formatCol(int line, Colonne& c);
    ExchangeTable exchangeTable();
    void closeComplementFromGrid();
    bool fitsAfterAdding(const QList<int>& added);

    GridHost* host_ = nullptr;
    GridSurface* surface_ = nullptr;
    dao::Database* db_ = nullptr;
    std::vector<std::unique_ptr<Colonne>> columns_;

    int curLig_ = 0;
    int curMaxLigne_ = 0;
    int maxLigne_ = 0;
    int premiereLigne_ = 0;
    int nbLigne_ = 0;
    int curCol_ = 0;
    int numDernColAff_ = 0;
    int numColSurvol_ = 0;
    int curMode_ = 0;

    int hauteurTitre_ = 0;
    int hauteurLigne_ = 0;
    int margeBas_ = 0;
    int margeDroite_ = 0;
    QSize formSizeTwips_;

    int style_ = 0;
    bool saisie_ = false;
    bool saisieVoulue_ = false;
    bool saisieSet_ = false;
    bool majEcran_ = true;
    bool refreshUtilisateur_ = false;
    bool modePlacementInitial_ = false;
    bool optimisation_ = false;
    int cause_ = 0;
    qint32 errScroll_ = 0;
    double cours_ = 0;
    bool tauxInverse_ = false;
    QString nomScroll_;
    QString typeParametrage_;
    bool barre_ = false;
    bool ignoreScrollBar_ = false;

    quint32 couleurInverse_ = 65535;
    bool couleurInverseSet_ = false;
    quint32 couleurCaret_ = 0xC0C0C0;
    quint8 styleCaret_ = 0;
    quint32 backColor_ = 0xFFFFFF;
    quint32 foreColor_ = 0;

    GridCanvas* canvas_ = nullptr;
    TitleFont titleFont_;
    bool titleFontTaken_ = false;
    int headerHeight_ = 0;
    bool highlightSuppressed_ = false;
    bool highlightShown_ = false;
    // The frame last drawn and still untouched: a refresh draws the lines
    // only while its key stays the same. Anything drawn outside the lines'
    // column bands clears frameDrawn_.
    FrameKey frameKey_;
    bool frameDrawn_ = false;

    QString listeColOrigine_;
    QString listeComplOrigine_;
    QString listeColNonGereOrigine_;
    qint32 layoutId_ = 0;
    QStringList complList_;
    Origin origin_;
    bool nouvelleVersion_ = false;
    bool finParamDone_ = false;
    bool applyingLayout_ = false;
    bool resizing_ = false;
    bool complementToRebuild_ = false;
    bool complementOpen_ = false;
    ComplementFactory complementFactory_;
    std::unique_ptr<ComplementPanel> panel_;
    ComplementResult complementResult_;
    std::function<void(bool)> complementButton_;

    // Rows of text rectangles: [screen line][position - 1], line 0 the titles.
    QVector<QVector<QRect>> textRects_;
    QVector<QVector<QRect>> editRects_;
    QRect linesArea_;

    MemoryStorage memory_;
    RecordsetStorage records_;

    GridEditor* editor_ = nullptr;
    bool dansScroll_ = false;
    bool celluleFocus_ = false;
    bool moveAccepted_ = false;
    int deleting_ = 0;
    // The line whose record the recordset stands on; 0 when unknown.
    int onLine_ = 0;
    CellFormats cellFormats_;
    // Mouse: the column pressed or resized, the next one, where the press
    // and the resize line are, the ghost's place while a column is dragged.
    int pressCol_ = 0;
    int resizeNext_ = 0;
    int pressX_ = 0;
    int lineX_ = -1;
    int ghostX_ = -1;
    bool pressed_ = false;
    bool dragging_ = false;
    std::function<void(int)> titleMenu_;
};

} // namespace grid
