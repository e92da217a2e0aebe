#include "links/rubricwindow/frmRubPaye.h"

#include "core/forms/Feuilles.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/records/Fiche.h"
#include "core/tables/Tables.h"
#include "grid/model/Colonne.h"
#include "grid/model/GridCodes.h"
#include "grid/view/AttachGrid.h"
#include "grid/view/GridBinding.h"
#include "grid/view/GridPicture.h"
#include "grid/view/ImageCanvas.h"
#include "grid/view/SaisEditor.h"
#include "grid/view/WidgetSurface.h"
#include "links/payroll/AnalysisColumns.h"
#include "links/payroll/EmployeeRubrics.h"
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

struct RubricColumn {
    const char* id;
    int numero;
    const char* longTitle;
    const char* shortTitle;
    int width;
    const char* format;
};

const RubricColumn kColumns[] = {
    {"Code", 1, "Code", "Code", 50, "6;M"},
    {"Libelle", 2, "Libellé", "Lib", 240, "30;m"},
    {"Valeur", 3, "Valeur", "Valeur", 50, "8.2;M;B;>0"},
};

} // namespace

frmRubPaye::frmRubPaye(QWidget* parent) : ToolWindow(QStringLiteral("frmRubPaye"), kTitle, parent)
{
    Picture1 = new grid::GridPicture(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setMinimumHeight(160);
    VScroll1 = new QScrollBar(Qt::Vertical, Picture1);
    Saisie1 = new ctl::StdSais(Picture1);
    Saisie1->setObjectName(QStringLiteral("Saisie1"));
    Saisie1->resize(60, 18);

    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2", "&Suppr.;F10"};
    auto* bar = new QHBoxLayout;
    Note = new ctl::StdBout(QStringLiteral(";PgDn"), this);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setFocusPolicy(Qt::NoFocus);
    connect(Note, &QPushButton::clicked, this, [this] { guard(" (BC)", [this] { openNote(); }); });
    bar->addWidget(Note);
    bar->addStretch();
    for (int i : {2, 1, 0}) {
        Bouton[size_t(i)] = new ctl::StdBout(QString::fromUtf8(captions[i]), this);
        Bouton[size_t(i)]->setObjectName(QStringLiteral("Bouton%1").arg(i));
        Bouton[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        connect(Bouton[size_t(i)], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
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
    delete binding_;
}

frmRubPaye* frmRubPaye::Ouvre(QWidget* parent)
{
    if (!security::VerifieDroitAcces(kRight, QStringLiteral("{")))
        return nullptr;
    auto* form = new frmRubPaye(parent);
    form->workRegistered_ = true;
    return openedOver(parent, form, form->load());
}

bool frmRubPaye::load()
{
    bool loaded = false;
    guard(" (IS)", [this, &loaded] {
        LitPositionFiche(this);
        prepareGrid();
        const EmployeeRubrics rubrics = readEmployeeRubrics(*companyDatabase());
        grid_.setMajEcran(false);
        for (int i = 0; i < kEmployeeRubricLines; ++i) {
            const EmployeeRubricLine& line = rubrics.lines[i];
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
    layout()->activate();
    grid_.setMajEcran(false);
    grid::attachGrid(grid_, {canvas_, surface_, editor_}, this, Picture1, Saisie1, VScroll1);
    grid_.setHost(this);
    grid_.setDataBase(companyDatabase().get());
    using namespace grid::gridstyle;
    grid_.setStyle(CelluleSortie | Memoire | LignesFixes);
    grid_.setMaxLigne(kEmployeeRubricLines);
    grid_.setTypeParametrage(QStringLiteral("RubPaye"));
    grid_.setListeColOrigine(QStringLiteral("Code@50//Libelle@240//Valeur@50//"));
    grid_.setListeComplOrigine(QString());
    grid_.setListeColNonGereOrigine(QString());
    grid_.FinParam(true);
    binding_ = new grid::GridBinding(grid_, Picture1, Saisie1, VScroll1);
    grid_.setMajEcran(true);
}

bool frmRubPaye::DescriptionColonne(const QString&, grid::Colonne& c, const QString& ident)
{
    for (const RubricColumn& col : kColumns) {
        if (ident != QLatin1String(col.id))
            continue;
        c.setIdentifiant(ident);
        c.setNumero(col.numero);
        c.setTitreLong(QString::fromUtf8(col.longTitle));
        c.setTitreCourt(QString::fromUtf8(col.shortTitle));
        c.setTypeSaisie(ident == kValeur ? 1 : 0);
        c.setFormat(QString::fromLatin1(col.format));
        c.setLargeur(col.width);
        c.setChamp(QString(QChar(u'a' + col.numero - 1)));
        c.setStyle(grid::colstyle::Saisissable);
        c.setLocalisation(grid::place::Grille);
        return true;
    }
    return false;
}

bool frmRubPaye::CelluleLostFocus(const QString&)
{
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
    grid_.Supprime();
    for (const QString& column : {kCode, kLibelle, kValeur})
        grid_.setDonneeL(kEmployeeRubricLines, column, QString());
    grid_.setCurMaxLigne(kEmployeeRubricLines);
    grid_.Refresh();
    grid_.SetFocus();
}

void frmRubPaye::openNote()
{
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
    if (windowState() == Qt::WindowNoState && loaded()) {
        grid_.StockerParametrage();
        EcritPositionFiche(this);
    }
    if (workRegistered_) {
        workRegistered_ = false;
        security::TravailExclusifEnCours(kRight);
    }
}
