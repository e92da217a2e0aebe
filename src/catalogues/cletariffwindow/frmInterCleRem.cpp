/*
 * Edits one manufacturer's global discount and a grid holding two discounts per code. ActiveForm
 * builds the window and load fills the fields and the grid from the company database. The grid
 * then calls back through the GridHost overrides to describe its columns, style its lines and vet
 * the cell being left. Changes stay in the widgets until Valider runs save, which reads the lines
 * back from the grid and hands them to cletariff with the global discount. Quitter closes without
 * saving them.
 */
#include "catalogues/cletariffwindow/frmInterCleRem.h"

#include "catalogues/cletariff/RemisesConstructeur.h"
#include "core/format/Numbers.h"
#include "core/positions/PositionFiche.h"
#include "core/tables/Tables.h"
#include "grid/model/Colonne.h"
#include "grid/model/ColumnTable.h"
#include "grid/model/GridCodes.h"
#include "grid/view/CellEntry.h"
#include "grid/view/GridBox.h"
#include "grid/view/GridPicture.h"
#include "platform/ctl/BarButton.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/win/Twips.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// These identifiers must match those in kDiscountColumns and in the column list given to setUp,
// since columns are looked up by them.
const QString kCodeRem = QStringLiteral("CodeRem");
const QString kRem1 = QStringLiteral("Rem1");
const QString kRem2 = QStringLiteral("Rem2");

// The code is shown, not entered: it has no format.
const grid::ColumnRow kDiscountColumns[] = {
    {"CodeRem", 1, "Code Remise", "Code Rem", 100, nullptr},
    {"Rem1", 2, "Remise 1", "Rem 1", 30, "2.2;M;>0"},
    {"Rem2", 3, "Remise 2", "Rem 2", 30, "2.2;M;>0"},
};

} // namespace

frmInterCleRem::frmInterCleRem(QWidget* parent)
    : ToolWindow(QStringLiteral("frmInterCleRem"), QStringLiteral("Remises constructeur"), parent)
{
    // The window destroys itself once closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    const char* const labels[] = {"Constructeur :", "Raison Sociale :", "Remise globale :"};
    auto* fields = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        Saisie[size_t(i)] = new ctl::StdSais(this);
        Saisie[size_t(i)]->setObjectName(QStringLiteral("Saisie%1").arg(i));
        Texte[size_t(i)] = new QLabel(QString::fromUtf8(labels[i]), this);
        Texte[size_t(i)]->setBuddy(Saisie[size_t(i)]);
        fields->addWidget(Texte[size_t(i)], i, 0);
        fields->addWidget(Saisie[size_t(i)], i, 1);
    }
    Saisie[0]->setEntryFormat(QStringLiteral("A8"));
    Saisie[1]->setEntryFormat(QStringLiteral("A30"));
    Saisie[2]->setEntryFormat(QStringLiteral("N2.2 Mil=N Plg=0->"));
    // Shown, not entered: the manufacturer is the one chosen in the list.
    Saisie[0]->setReadOnly(true);
    Saisie[1]->setReadOnly(true);
    Saisie[0]->setFocusPolicy(Qt::NoFocus);
    Saisie[1]->setFocusPolicy(Qt::NoFocus);
    Saisie[2]->setValeur(0);

    const grid::GridBox box = grid::makeGridBox(this, QStringLiteral("PicListe"), QStringLiteral("Cellule"), 180);
    PicListe = box.picture;
    BarreScroll = box.bar;
    Cellule = box.cell;

    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2"};
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    // Created in reverse so that Valider stands before Quitter, while each button keeps the index
    // that Bouton_Click expects.
    for (int i : {1, 0}) {
        Bouton[size_t(i)] = ctl::barButton(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(PicListe, 1);
    layout->addLayout(bar);
    setMinimumSize(win::twipsToPixels(4800), win::twipsToPixels(4200));
}

frmInterCleRem::~frmInterCleRem()
{
    // The widgets going away must not call a grid that is already gone.
    embedded_.release();
}

frmInterCleRem* frmInterCleRem::ActiveForm(QWidget* parent, const QString& codeFam)
{
    auto* form = new frmInterCleRem(parent);
    // load runs first, as an argument of the call, so the grid is already filled when openedOver
    // takes over.
    return openedOver(parent, form, form->load(codeFam));
}

bool frmInterCleRem::load(const QString& codeFam)
{
    // Set to true only by the last step of the block: a load that stops part way counts as failed,
    // and release then stores nothing.
    bool loaded = false;
    guard(" (IS)", [&] {
        codeFam_ = codeFam;
        LitPositionFiche(this);
        prepareGrid();
        dao::Database& db = *companyDatabase();
        Saisie[0]->setText(codeFam);
        Saisie[1]->setText(cletariff::nomConstructeur(db, codeFam));
        Saisie[2]->setValeur(cletariff::remiseGlobale(db, codeFam));
        const QList<cletariff::LigneRemise> lines = cletariff::lignesRemise(db, codeFam);
        grid_.setMajEcran(false);
        for (int i = 0; i < lines.size(); ++i) {
            grid_.setDonneeL(i + 1, kCodeRem, lines[i].code);
            grid_.setDonneeL(i + 1, kRem1, lines[i].remise1);
            grid_.setDonneeL(i + 1, kRem2, lines[i].remise2);
        }
        // save loops up to this count, so it must equal the number of lines filled in; with an
        // empty list it is 0 and save gathers no line.
        grid_.setCurMaxLigne(int(lines.size()));
        grid_.setMajEcran(true);
        grid_.Refresh();
        loaded = true;
    });
    setLoaded(loaded);
    return loaded;
}

void frmInterCleRem::prepareGrid()
{
    // The window is not shown yet, so Qt has not placed its children; forcing the layout gives the
    // picture and the cell their sizes before the grid is set up on them.
    layout()->activate();
    embedded_.setUp(grid_, this, PicListe, Cellule, BarreScroll,
                    {.host = this,
                     .database = companyDatabase().get(),
                     .type = QStringLiteral("RemiseCLE"),
                     .columns = QStringLiteral("CodeRem@140//Rem1@60//Rem2@60//"),
                     .complement = QStringLiteral("/"),
                     .unmanaged = QStringLiteral("/"),
                     .style = 1919,
                     .inverseColour = 65535,
                     .savedSizes = QStringLiteral("RemiseCLE"),
                     .bottomMargin = 100});
}

bool frmInterCleRem::DescriptionColonne(const QString&, grid::Colonne& c, const QString& ident)
{
    const grid::ColumnRow* col = grid::findColumn(kDiscountColumns, ident);
    if (!col)
        return false;
    // The code column is fixed and display only; the two discount columns take entries.
    const bool code = ident == kCodeRem;
    grid::describeColumn(c, *col);
    c.setLargeurDansCompl(col->width);
    c.setTypeSaisie(code ? 0 : 1);
    c.setFormatAff(code ? QString() : QStringLiteral("#,0.00;;#"));
    c.setStyle(code ? grid::colstyle::Affichage : grid::colstyle::Saisissable);
    c.setLocalisation(code ? grid::place::Grille | grid::place::Fixe : grid::place::Grille);
    return true;
}

void frmInterCleRem::SetFormatLigne(const QString&, int ligne)
{
    // Headings and the blank line carry no discount.
    const bool editable = cletariff::ligneSaisissable(grid_.DonneeL(ligne, kCodeRem).toString());
    // The style belongs to the column, not to the line, so it is set both ways each time:
    // otherwise a heading would leave the discount columns display only for the lines handled
    // after it.
    for (const QString& id : {kRem1, kRem2})
        if (grid::Colonne* c = grid_.colonne(grid_.positionOf(id)))
            c->setStyle(editable ? grid::colstyle::Saisissable : grid::colstyle::Affichage);
}

bool frmInterCleRem::CelluleLostFocus(const QString&)
{
    // Starts at true so that an error during the check does not hold the user in the cell; only a
    // refused entry does.
    bool leave = true;
    guard(" (CellLF)", [&] {
        leave = grid::cellEntryAccepted(Cellule);
    });
    return leave;
}

// The global discount is the only header field that accepts the focus, so leaving the grid upwards
// lands there.
void frmInterCleRem::retourentete2(const QString&) { Saisie[2]->setFocus(); }

void frmInterCleRem::Bouton_Click(int index)
{
    // Ignored while another window of the application is active. With no active window at all, the
    // click still goes through.
    if (QApplication::activeWindow() && QApplication::activeWindow() != window())
        return;
    if (index == 1)
        guard(" (BC)", [this] { save(); });
    else
        guard(" (BC)", [this] { close(); });
}

void frmInterCleRem::save()
{
    // The cell being edited is validated first; if it is refused, nothing is written and the
    // window stays open.
    if (grid_.cellHasFocus() && !grid_.TraitementLostFocus())
        return;
    QList<cletariff::LigneRemise> lines;
    for (int i = 1; i <= grid_.CurMaxLigne(); ++i)
        lines.append({grid_.DonneeL(i, kCodeRem).toString(), ConvertitNombre(grid_.DonneeL(i, kRem1)),
                      ConvertitNombre(grid_.DonneeL(i, kRem2))});
    // Every line is passed, headings included, in the order load received them. An error here
    // skips close, so the entries remain on screen.
    cletariff::enregistreRemises(*companyDatabase(), codeFam_, lines, ConvertitNombre(Saisie[2]->text()));
    close();
}

// Acts on the whole line, whichever discount column holds the cursor: with a global discount of
// 15, Rem1 becomes 15 and Rem2 becomes 0. The code column and lines that take no discount are left
// alone.
void frmInterCleRem::defaultDiscount()
{
    const int line = grid_.CurLig();
    const QString column = grid_.GetIdentifiant(grid_.curColPosition());
    if ((column != kRem1 && column != kRem2) || !cletariff::ligneSaisissable(grid_.DonneeL(line, kCodeRem).toString()))
        return;
    const double global = ConvertitNombre(Saisie[2]->text());
    grid_.setDonneeL(line, kRem1, global);
    grid_.setDonneeL(line, kRem2, 0);
    // The entry field over the grid holds its own value, so it must follow the column it covers:
    // 15 on Rem1, 0 on Rem2 in that example.
    Cellule->setValeur(column == kRem1 ? global : 0);
    grid_.Refresh();
}

void frmInterCleRem::keyPressEvent(QKeyEvent* e)
{
    // Modifiers are excluded so that Alt+F4 still reaches the base class.
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier && focusWidget() == Cellule) {
        e->accept();
        guard(" (BC)", [this] { defaultDiscount(); });
        return;
    }
    // Escape is swallowed in the global discount field; elsewhere it goes on to ToolWindow.
    if (e->key() == Qt::Key_Escape && focusWidget() == Saisie[2]) {
        e->accept();
        return;
    }
    ToolWindow::keyPressEvent(e);
}

void frmInterCleRem::release()
{
    // A minimized or maximized window, or one whose load failed, must not replace the stored grid
    // settings and position.
    if (windowState() == Qt::WindowNoState && loaded()) {
        grid_.StockerParametrage(false);
        EcritPositionFiche(this);
    }
}
