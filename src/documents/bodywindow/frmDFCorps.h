#pragma once

#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/FontMeasure.h"
#include "documents/bodyprint/Pagination.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/GridScreen.h"
#include "documents/footer/FooterBody.h"
#include "documents/header/HeaderHooks.h"
#include "platform/ctl/Forward.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/EditionCaller.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>
#include <utility>

class BodyGrid;
class QLabel;
class QBoxLayout;
class QScrollBar;
class frmDFEntete;
class frmDFPied;

namespace body {
class BodyIconBar;
class BodyPrintAnswers;
struct IconContext;
}

// The body of one estimate or invoice: its lines on a grid the window
// draws itself, browsed with the keyboard, the mouse and the scroll bar.
class frmDFCorps : public QWidget, public FooterBody, public printing::PrintCallback {
    Q_OBJECT
public:
    static constexpr int kButtons = 11;

    explicit frmDFCorps(QWidget* parent = nullptr);
    ~frmDFCorps() override;

    // The header's body, made on its first use and kept while it is open.
    static frmDFCorps* forHeader(frmDFEntete* header);
    // The header's body when it has one.
    static frmDFCorps* of(frmDFEntete* header);
    // Fills the header's hand-off with this window.
    static void installWindow();

    QString GetCodeDF() const;
    void ActiveScroll(const header::ActiveScrollCall& call);
    Q_INVOKABLE void Bouton_Click(int Index);
    bool DecoupeTexte(QString& Txt, QString& Decoup) const;

    body::BodyDocument& document() { return *document_; }
    body::GridScreen& screen() { return *screen_; }
    BodyGrid* grid() const { return grid_; }
    body::BodySurvey* survey() const { return survey_.get(); }
    bool readOnly() const { return document_->readOnly(); }
    // A side form hands back a line it changed (see body::MajBlocExterne);
    // `FlagVisu` redraws the grid.
    void MajBlocExterne(int NumLig, const std::optional<LigneDocument>& ScTab, bool FlagModif, bool FlagVisu);
    // Where the grid is drawn after a change.
    void refresh(const body::ScreenChange& moved);
    // The status line of the current cell.
    void showStatus();
    // What is typed next goes into the cell shown, whoever held the keys.
    void focusCell();
    // The displayed columns. After a change, applyColumnLayout lays them out
    // again, cutting the designations again when their width changed.
    body::ColumnLayout& columnLayout() { return layout_; }
    bool calculEuro() const { return calculEuro_; }
    int gridWidth() const;
    QWidget* titleStrip() const { return titles_; }
    void applyColumnLayout();
    // The progress column shown while the invoice bills progress.
    void followProgressColumn();
    // Each figure column as wide as its widest value at least.
    void measureValues();
    int progressTitleWidth() const;
    // True when the lines changed need a figure column wider.
    bool widenForValues(const std::set<int>& lignes);
    // The selected lines, first and last, when there is a selection.
    std::optional<std::pair<int, int>> selection() const;

    // F6: the section recap is filled and shown. The recap calls FromRecap
    // back with the heading to go to, or -1 to stay on the current line.
    void AffRecap();
    void FromRecap(int NumLig);

    // Saves the body (F2 leaves for the footer, Ctrl+F2 stays); false when
    // nothing was saved, the lines then kept in memory and still modified.
    bool Valide(bool FlagQuitter, std::optional<bool> GardeTTC = std::nullopt);
    // Leaves the body: asks whether to save changes first; false when it stays.
    bool Quitter();
    frmDFPied* footer() const;
    // The header is going: the settings of the window are written and the
    // body is left.
    void unload();

    // What the footer asks of the body.
    TotauxDocument InfosPied() override { return infos_; }
    bool MajCoeffActua(double CoeffActua, double PvForce, double PvForceEuro, bool GardeTTC) override;
    void RetourPied(bool FlagModif) override;
    bool ValideCorps(bool FlagQuitter, bool GardeTTC) override;
    bool MajRegulEuro(double Ecart) override;
    void CacheCorps() override { hide(); }
    void FermeCorps() override;

    // Printing and pagination: Ctrl+F3 or the Imprimer button prints, with
    // the print dialog unless `mode` is given; Repaginer lays the document
    // out without output so that the page ends show.
    void Imprime(QChar mode = QChar());
    void Repagine();
    // Lines inserted, a page break toggled or a designation rebuilt: the
    // page ends shown may be wrong.
    void PaginationPerimee();
    const body::Pagination& pagination() const { return pagination_; }
    const printing::DescriptionEdition& printRecord() const { return printRecord_; }
    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;

    // A key action, refused (a beep) when the document's state forbids it;
    // the menus and icons run theirs through it too.
    void act(body::BodyAction action);
    // "Plein écran" and "Barre d'icônes" toggled from the menu or the icons.
    void BasculePleinEcran();
    void BasculeBarreIcones();
    // The icons of the bar and the window icons, on a release over them.
    void Icone_Click(int Index);
    void IconeForm_Click(int Index);
    // The full-screen placement, or the saved one; `toggled`: from the
    // normal placement, which is saved first.
    void AppliquePleinEcran(bool toggled = false);
    // The main window's look follows "Plein écran", or comes back to normal.
    void MajFenetrePrincipale(bool suivre);

    std::array<QLabel*, body::kInvoiceColumns + 1> Titre{};
    QLabel* TitreDrag = nullptr;
    std::array<ctl::StdSais*, body::kInvoiceColumns + 1> Reference{};
    ctl::StdSais* Cellule = nullptr;
    QScrollBar* BarreScroll = nullptr;
    std::array<ctl::StdBout*, kButtons> Bouton{};
    body::BodyIconBar* PanIcone = nullptr;
    QWidget* PanPage = nullptr;
    ctl::StdSais* NumPage = nullptr;
    QLabel* NbPage = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void buildReferences();
    void readLayout();
    void layoutColumns();
    void recutDesignations();
    void resized();
    // Buttons 3 to 9 wait while lines are selected; 7 to 9 on a read-only
    // document.
    void enableButtons();
    void placeCell();
    void redrawLines(const std::set<int>& lignes, bool all);
    void syncScrollBar();
    void scrolled(int value);
    void mousePressed(QMouseEvent* e);
    void lineMenuAt(int row, QPoint global);
    void wheeled(QWheelEvent* e);
    // One key: true when the window took it.
    bool handleKey(QKeyEvent* e);
    bool titleMenu(QWidget* title, QMouseEvent* e);
    bool move(body::BodyAction action, bool extend);
    bool validateCell();
    void nextMode();
    void quit();
    void QuitteCorps();
    void activated();
    void deactivated();
    bool save(bool FlagQuitter, std::optional<bool> GardeTTC, bool openFooter, bool footerSaved = false);
    void openFooter();
    void guard(const char* tag, const std::function<void()>& body);
    void buildPrinting(QBoxLayout* outer);
    void preparePrintRecord(bool devis);
    // The customer and fax number of the document just opened.
    void addressPrintRecord();
    // The default layout and the save before an edition; false: no edition.
    bool readyToPrint(const QString& title);
    void runEdition(printing::DescriptionEdition& edition, const QString& status);
    void showPagination();
    void showPageOfLine();
    void pageTyped();
    void goToLine(int line);
    // Lines inserted since the document was paginated.
    void checkPaginationCount();
    // The preview of this body's edition goes with it: its print button
    // would call a window that is no more.
    void closeOwnPreview();

    QPointer<frmDFEntete> header_;
    body::FontMeasure measure_;
    std::unique_ptr<body::BodyDocument> document_;
    std::unique_ptr<body::GridScreen> screen_;
    std::unique_ptr<body::BodySurvey> survey_;
    body::ColumnLayout layout_;
    QWidget* titles_ = nullptr;
    BodyGrid* grid_ = nullptr;
    bool opened_ = false;
    bool layoutRead_ = false;
    bool calculEuro_ = false;
    bool busy_ = false;
    int scrollValue_ = 0;
    QPointer<frmDFPied> footer_;
    TotauxDocument infos_;
    bool footerModified_ = false;
    // The edit control stood on a cell when the window was left.
    bool cellPlaced_ = false;
    body::Pagination pagination_;
    int paginatedCount_ = 0;
    printing::DescriptionEdition printRecord_;
    bool printRecordReady_ = false;
    std::unique_ptr<body::BodyPrintAnswers> printAnswers_;
    // The icons follow the document and the current line.
    void updateIcons();
    // Minimised, the body hides its header and element lists; restored, it
    // shows them again.
    void minimised(bool wasMinimised);
    std::vector<QPointer<QWidget>> hiddenWhileMinimised_;
    body::IconContext iconContext() const;
    // The distributor information of the line's article, read once per code.
    mutable QString distributorCode_;
    mutable QString distributorInfo_;
    mutable QString distributorUrl_;
    bool fullScreenPlaced_ = false;
    bool placing_ = false;
    QSize fullScreenSize_;
};
