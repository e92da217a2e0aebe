/*
 * Edits a fixed list of employee rubrics and its note in memory, and writes both together on
 * validation. Opening checks the access right, builds the window, then fills the grid from the
 * company database; from then on the grid holds the lines and note_ holds the note. Saving settles
 * the cell being edited, checks the list, writes it, aligns the labour analysis columns and
 * closes. The release step keeps the window's layout and ends the registered work.
 */
#include "links/rubricwindow/frmRubPaye.h"

#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/records/Fiche.h"
#include "core/tables/Tables.h"
#include "grid/model/Colonne.h"
#include "grid/model/ColumnTable.h"
#include "grid/model/GridCodes.h"
#include "grid/view/CellEntry.h"
#include "grid/view/GridBox.h"
#include "grid/view/GridPicture.h"
#include "links/payroll/AnalysisColumns.h"
#include "links/payroll/EmployeeRubrics.h"
#include "platform/ctl/BarButton.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/win/Twips.h"
#include "security/rights/Works.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kRight = 24;
const QString kTitle = QStringLiteral("Rubriques salariés");
const QString kCode = QStringLiteral("Code");
const QString kLibelle = QStringLiteral("Libelle");
const QString kValeur = QStringLiteral("Valeur");

const grid::ColumnRow kColumns[] = {
    {"Code", 1, "Code", "Code", 50, "6;M"},
    {"Libelle", 2, "Libellé", "Lib", 240, "30;m"},
    {"Valeur", 3, "Valeur", "Valeur", 50, "8.2;M;B;>0"},
};

} // namespace

frmRubPaye::frmRubPaye(QWidget* parent) : ToolWindow(QStringLiteral("frmRubPaye"), kTitle, parent)
{
    const grid::GridBox box = grid::makeGridBox(this, QStringLiteral("Picture1"), QStringLiteral("Saisie1"), 160);
    Picture1 = box.picture;
    VScroll1 = box.bar;
    Saisie1 = box.cell;

    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2", "&Suppr.;F10"};
    auto* bar = new QHBoxLayout;
    Note = new ctl::StdBout(QStringLiteral(";PgDn"), this);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setFocusPolicy(Qt::NoFocus);
    connect(Note, &QPushButton::clicked, this, [this] { guard(" (BC)", [this] { openNote(); }); });
    bar->addWidget(Note);
    bar->addStretch();
    // Added from 2 down to 0 so that "&Quitter" stands at the far right, while each button keeps
    // the index that Bouton_Click expects.
    for (int i : {2, 1, 0}) {
        Bouton[size_t(i)] = ctl::barButton(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Picture1, 1);
    layout->addLayout(bar);
    setMinimumSize(win::twipsToPixels(5640), win::twipsToPixels(3480));
}

frmRubPaye::~frmRubPaye()
{
    // The widgets going away must not call a grid that is already gone.
    embedded_.release();
}

frmRubPaye* frmRubPaye::Ouvre(QWidget* parent)
{
    if (!security::VerifieDroitAcces(kRight, QStringLiteral("{")))
        return nullptr;
    auto* form = new frmRubPaye(parent);
    // Set before load(), so that release() ends work 24 even when the loading failed.
    form->workRegistered_ = true;
    return openedOver(parent, form, form->load());
}

bool frmRubPaye::load()
{
    bool loaded = false;
    // `loaded` turns true as the last step: an error anywhere before it leaves the window marked
    // as not loaded, and release() then keeps no layout.
    guard(" (IS)", [this, &loaded] {
        LitPositionFiche(this);
        prepareGrid();
        const EmployeeRubrics rubrics = readEmployeeRubrics(*companyDatabase());
        grid_.setMajEcran(false);
        for (int i = 0; i < kEmployeeRubricLines; ++i) {
            const EmployeeRubricLine& line = rubrics.lines[i];
            // Grid lines count from 1, the rubric list from 0.
            grid_.setDonneeL(i + 1, kCode, line.code);
            grid_.setDonneeL(i + 1, kLibelle, line.label);
            grid_.setDonneeL(i + 1, kValeur, line.value);
        }
        grid_.setCurMaxLigne(kEmployeeRubricLines);
        grid_.setMajEcran(true);
        grid_.Refresh();
        note_ = rubrics.note;
        OuvreMemo(5, this, Note, note_);
        loaded = true;
    });
    setLoaded(loaded);
    return loaded;
}

void frmRubPaye::prepareGrid()
{
    // Forces the pending layout now, so that Picture1 has its real size when the grid is attached
    // to it.
    layout()->activate();
    using namespace grid::gridstyle;
    embedded_.setUp(grid_, this, Picture1, Saisie1, VScroll1,
                    {.host = this,
                     .database = companyDatabase().get(),
                     .type = QStringLiteral("RubPaye"),
                     .columns = QStringLiteral("Code@50//Libelle@240//Valeur@50//"),
                     .style = CelluleSortie | Memoire | LignesFixes,
                     .maxLines = kEmployeeRubricLines});
}

bool frmRubPaye::DescriptionColonne(const QString&, grid::Colonne& c, const QString& ident)
{
    const grid::ColumnRow* col = grid::findColumn(kColumns, ident);
    if (!col)
        return false;
    grid::describeColumn(c, *col);
    c.setTypeSaisie(ident == kValeur ? 1 : 0);
    c.setStyle(grid::colstyle::Saisissable);
    c.setLocalisation(grid::place::Grille);
    return true;
}

bool frmRubPaye::CelluleLostFocus(const QString&)
{
    // Starts as true: if the check itself is cut short by an error, the user is not held in the
    // cell.
    bool leave = true;
    guard(" (CellLF)", [&] {
        leave = grid::cellEntryAccepted(Saisie1);
    });
    return leave;
}

bool frmRubPaye::TestOk()
{
    QList<EmployeeRubricLine> lines;
    for (int i = 1; i <= kEmployeeRubricLines; ++i)
        lines.append({grid_.DonneeL(i, kCode).toString(), grid_.DonneeL(i, kLibelle).toString(),
                      grid_.DonneeL(i, kValeur).toString()});
    const RubricRefusal refusal = checkEmployeeRubrics(lines);
    if (refusal.line < 0)
        return true;
    AfficheMessage(refusal.message, QStringLiteral("Contrôle de saisie"));
    grid_.setCurLig(refusal.line + 1);
    grid_.SetFocus();
    return false;
}

void frmRubPaye::Bouton_Click(int index)
{
    if (index == 1)
        guard(" (VS)", [this] { save(); });
    else if (index == 2)
        guard(" (BC)", [this] { deleteLine(); });
    else
        guard(" (BC)", [this] { close(); });
}

void frmRubPaye::save()
{
    // The cell being edited must hand its text to the grid first, since the check and the save
    // below read the grid only. A refused cell stops the save.
    if (grid_.cellHasFocus() && !grid_.TraitementLostFocus())
        return;
    if (!TestOk())
        return;
    AfficheEtat(QStringLiteral("Enregistrement en cours ..."));
    EmployeeRubrics rubrics;
    for (int i = 1; i <= kEmployeeRubricLines; ++i)
        rubrics.lines.append({grid_.DonneeL(i, kCode).toString(), grid_.DonneeL(i, kLibelle).toString(),
                              grid_.DonneeL(i, kValeur).toString()});
    rubrics.note = note_;
    // When the save does not succeed, the window stays open with its entries, and the columns are
    // not aligned.
    if (!saveEmployeeRubrics(*companyDatabase(), rubrics)) {
        AfficheEtat(QString());
        return;
    }
    try {
        alignLabourAnalysisColumns(*companyDatabase());
    } catch (const runtime::RuntimeError&) {
        // The rubrics are saved; the analysis copes with a column too many.
    }
    AfficheEtat(QString());
    close();
}

void frmRubPaye::deleteLine()
{
    // The list has a fixed length: after the removal the last line is emptied and the line count
    // set back to its full value, so the grid still shows all its lines. The stored list changes
    // only on save().
    grid_.Supprime();
    for (const QString& column : {kCode, kLibelle, kValeur})
        grid_.setDonneeL(kEmployeeRubricLines, column, QString());
    grid_.setCurMaxLigne(kEmployeeRubricLines);
    grid_.Refresh();
    grid_.SetFocus();
}

void frmRubPaye::openNote()
{
    // The memo works on a copy, and note_ takes it only when the memo reports acceptance. The text
    // reaches the database with the rubrics, in save().
    QString text = note_;
    if (OuvreMemo(1, this, Note, text, QStringLiteral("Note [") + kTitle + QStringLiteral("]")))
        note_ = text;
    OuvreMemo(5, this, Note, note_);
}

void frmRubPaye::keyPressEvent(QKeyEvent* e)
{
    // Esc is swallowed as a character only: the key itself presses
    // "&Quitter;Ech", as every form's keys press their buttons.
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::NoModifier) {
        e->accept();
        guard(" (BC)", [this] { openNote(); });
        return;
    }
    ToolWindow::keyPressEvent(e);
}

void frmRubPaye::release()
{
    // The layout is kept only from a window in its normal state, so a minimised or maximised size
    // never replaces the usual one.
    if (windowState() == Qt::WindowNoState && loaded()) {
        grid_.StockerParametrage();
        EcritPositionFiche(this);
    }
    if (workRegistered_) {
        // Cleared before the call, so that a second release() does not end the work twice.
        workRegistered_ = false;
        security::TravailExclusifEnCours(kRight);
    }
}
