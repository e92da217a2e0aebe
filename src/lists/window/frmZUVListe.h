#pragma once

#include "core/errors/HandleErrors.h"
#include "lists/engine/ListEngine.h"
#include "lists/sql/ButtonBar.h"
#include "lists/sql/FilterSql.h"
#include "lists/sql/ListDefinition.h"
#include "platform/dao/Forward.h"
#include "printing/Edition.h"
#include "printing/ListPages.h"

#include <QPoint>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTimer;
class QToolButton;

namespace lists {

class ListEngine;
class ListOwner;
class ListPage;

// The one list window of the program: a table or query shown through a
// saved view, with its button bar, marks and searches; each button press
// goes back to the owner through FromZUVListe.
class frmZUVListe : public QWidget, public printing::PrintCallback, public printing::ListSource {
    Q_OBJECT
public:
    explicit frmZUVListe(QWidget* parent = nullptr);
    ~frmZUVListe() override;

    // Before the window is shown: the list definition, the calling form's
    // name and the view to open first (Null or -1: none).
    void Init(const DefListe& def, const QString& NomParent, const QVariant& NumVueForcee = QVariant());
    void AddWherePrincipal(const QString& Clause);
    void AddWhere(const QString& Clause, bool FlagDistinctRow = false);
    void setNoUnload(bool keep) { noUnload_ = keep; }
    // Esc, F2 or index 0: the window closes after the owner's answer.
    bool isClosingButton(int index) const;
    // Closed, waiting to be deleted.
    bool isUnloaded() const { return unloaded_; }

    QString GetType() const { return typeVue_; }
    QString GetTable() const { return table_; }
    QString GetBoutons() const { return boutons_; }
    QString GetNomFeuille() const { return nomFeuille_; }
    ListOwner* GetFeuille() const { return owner_; }
    QString GetTitre() const { return titre_; }
    QString GetRequete() const;
    QString OrderBy() const;

    QVariant GetID(bool FlAff = false) const;
    bool EnregValide() const;
    long long NbrSelect();
    long long NbrTotal();
    QVariant MoveFirst();
    QVariant MoveNext();
    QVariant MovePrevious();
    QVariant MoveLast();
    bool EOF_() const;
    bool BOF_() const;
    int Delete();
    int DeleteSelect();
    int Positionne(long long Saut, int TypePosit = 3, const QByteArray& BookM = {});
    void Sélectionne(bool FlAff = true, bool flDésélection = false);
    int DeselectionGlobale(bool FlagMAJAffichage);
    bool SetVue(qint32 ID);
    bool SetSql(const QString& Txt);
    void RegénèreRcs(const QVariant& NewAddWhere = QVariant());
    void TitreListe(const QString& Txt);
    qint32 IdVue() const;
    void ChercherPremier(const QString& NomChamps, const QString& ValeurRecherche, bool FlagSurChampsOrderBy = false);
    void MajListe();

    // The search dialog on the first sort field and a typed character, or on
    // the search column and a text.
    void OuvreRecherche(QChar KeyAscii = QChar(), const QString* txtRech = nullptr);
    QString GetChampFromOrderBy() const;
    // The quick search column, chosen among the fields offered for it.
    void chooseSearchColumn();
    void setSearchColumn(int colonne);
    ListEngine::Found Chercher(const QString& condition, ListEngine::FindFrom from, const QString& valeur);
    // Applies the rows of a filter or search dialog as the list's filter.
    void TraiteFiltre(const QList<FilterCriterion>& lignes);
    bool filterActive() const { return filterActive_; }
    // The filter icon: the filter dialog on the current criteria, waited
    // for, then applied.
    void OuvreFiltre();
    QToolButton* icon(int index) const { return icons_[index]; }
    std::shared_ptr<dao::Database> GetDb() const { return db_; }
    void setFlagModif(bool on) { flagModif_ = on; }
    bool flagModif() const { return flagModif_; }

    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;

    // The timer's work: a step of the background count, then the watch on
    // the base table (rebuilt when its record count changed, or the refresh
    // button shown when the list may not be rebuilt at once).
    void TimerTick();
    // The totals line of the columns marked in the view; refused with a
    // message when none is.
    void showTotals(bool on);
    void LectureTerminee();
    bool TestRecordCount();

    // 0 suspends the display and remembers the current record; otherwise
    // the display resumes on it.
    void SynchroAff(int X);
    bool EditionEnCours() const { return editionEnCours_; }
    void setEditionEnCours(bool on) { editionEnCours_ = on; }

    // What a print layout is generated from: the view and its shown columns.
    struct ViewInfo {
        qint32 idVue = 0;
        QString table;
        QString nomVue;
        QList<ListColumn> columns;
    };
    ViewInfo GetInfosVueCourante() const;

    // The records printed: those to process (the marked ones, else all).
    bool moveToFirst() override;
    bool moveToNext() override;
    QVariant valeur(const QString& champ) override;

    ListEngine& engine() { return *engine_; }
    ListPage* page() const { return page_; }

    // Layout editing (header mouse, pop-up menus, view saving).
    void AffPopupMenu(int IndCol, const QPoint& at);
    void AffPopupMenuCol(int IndCol, const QPoint& at);
    // 0 add columns, 1 start moving the column, 2 remove it, 3 drop the
    // moved column at X.
    void ModifieColonnage(int CodeModif, int IndCol, int X = 0);
    // 20 descending, 21 ascending.
    void ModifOrderBy(int Ordre, int IndCol);
    // Font dialog when asked, then the scale and line heights.
    void ChangePolice(bool flag = false);
    bool EnregPropListe();
    // The views dialog, over the list; the changed view is written first.
    void OuvreVues();
    QString GetDernExpClick() const { return dernExpClick_; }
    // The expression of the column at `x` (pixels in the list); the other
    // parts are filled when given, empty when no column is there.
    QString GetDernExpMove(int x, QString* ValeurTable = nullptr, QString* ValeurChamps = nullptr,
                           QString* TitreColonne = nullptr, QVariant* ChampID = nullptr, QString* NomChampsID = nullptr,
                           bool* LigneIdentifiee = nullptr) const;
    // Replaces the field picker of "Ajouter des colonnes" when set (tests):
    // answers a "[Table].[Field]" reference, empty for none.
    static std::function<QString(frmZUVListe*, const QPoint&)> fieldPicker;
    // The list printer, installed by the layer that prints lists.
    static std::function<void(frmZUVListe*)> listPrinter;
    // The list exporter (kind 0 to 5), installed by the export layer.
    static std::function<void(frmZUVListe*, int)> listExporter;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The boundary of each of the window's handlers: what they throw is
    // reported under the window's title and the handler's name.
    template <class Body>
    void guard(const char* handler, Body&& body)
    {
        handleErrors([this, handler] { return windowTitle() + QStringLiteral(" (") + QLatin1String(handler) + QLatin1Char(')'); },
                     std::forward<Body>(body));
    }
    void buildBar();
    void load();
    void firstActivation();
    void pressButton(int index);
    bool buttonUsable(int index) const;
    int buttonForKey(int keyCode) const;
    void notifyOwner(int code);
    void quickSearch(bool next);
    void afterMove();
    // The horizontal bar spans what the columns need past the surface; it
    // shows only when they do not fit.
    void AfficheHScroll();
    void updateCounters();
    void enableButtons();
    void savePlace();
    void restartCount();
    void unload();
    void connectHeader();
    void applyStoredFont();
    void menuPresentation(int code, int column);
    void editColourRules();
    void invertHeader(int column);
    void refindSearchColumn(const QString& title);
    QWidget* buildIcons();
    void updateIcons();

    std::shared_ptr<dao::Database> db_;
    bool ownDatabase_ = false;
    std::unique_ptr<ListEngine> engine_;
    ListOwner* owner_ = nullptr;
    QString typeVue_;
    QString table_;
    QString boutons_;
    QString nomFeuille_;
    QString nomParent_;
    QString titre_;
    QString sqlDefaut_;
    QString mainClause_;
    QVariant forcedView_;
    QList<BarEntry> bar_;
    bool closingOnly_ = false;
    bool horizontal_ = true;
    int largBouton_ = 75;
    bool multiSelect_ = false;
    bool toutSelectionner_ = false;
    bool forceSqlVueStd_ = false;
    bool forceCodeFormLiee_ = false;
    bool gestionTotaux_ = false;
    bool filterActive_ = false;
    bool suspended_ = false;
    int syncDepth_ = 0;
    QByteArray syncBookmark_;
    bool editionEnCours_ = false;
    QString viewTitle_;
    bool noUnload_ = false;
    bool flagModif_ = false;
    bool loaded_ = false;
    bool activated_ = false;
    bool closingByProgram_ = false;
    bool unloaded_ = false;
    int keyCodes_[kMaxBarIndex + 1] = {};
    QWidget* buttons_[kMaxBarIndex + 1] = {};
    ListPage* page_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QScrollBar* hscroll_ = nullptr;
    QLineEdit* txtRecherche_ = nullptr;
    QLabel* lblMarques_ = nullptr;
    QLabel* lblAffTotal_ = nullptr;
    QTimer* tim_ = nullptr;
    QToolButton* btnRefresh_ = nullptr;
    QToolButton* btnStat_ = nullptr;
    QToolButton* btnRech0_ = nullptr;
    QToolButton* btnVues_ = nullptr;
    QToolButton* icons_[2] = {};
    QList<FilterCriterion> filterRows_;
    // Ctrl went down with no other key since: its release opens the views.
    bool ctrlAlone_ = false;
    int countedGeneration_ = -1;
    long long baseCount_ = -1;
    bool refreshBlink_ = false;
    QWidget* panBoutons_ = nullptr;
    bool simple_ = false;
    QString dernExpClick_;
};

} // namespace lists
