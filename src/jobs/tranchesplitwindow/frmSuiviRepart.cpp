#include "jobs/tranchesplitwindow/frmSuiviRepart.h"

#include "jobs/labour/LabourSheet.h"

#include "core/format/Nombres.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "grid/model/Colonne.h"
#include "grid/model/GridCodes.h"
#include "grid/view/AttachGrid.h"
#include "grid/view/GridBinding.h"
#include "grid/view/GridPicture.h"
#include "grid/view/ImageCanvas.h"
#include "grid/view/SaisEditor.h"
#include "grid/view/WidgetSurface.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kHoursTranche = QStringLiteral("Tranche");
const QString kHoursColumn = QStringLiteral("Heure");
const QString kHoursCode = QStringLiteral("Code");

QVariant hoursShown(double v)
{
    return v == 0 ? QVariant() : QVariant(v);
}

} // namespace

frmSuiviRepart::frmSuiviRepart(dao::Database& db, labour::LabourSheet& sheet, int column,
                               Retour retour)
    : ToolWindow(QStringLiteral("frmSuiviRepart"), QStringLiteral("Répartition"), nullptr), db_(db), sheet_(sheet),
      column_(column), retour_(std::move(retour))
{
    PicScroll = new grid::GridPicture(this);
    PicScroll->setObjectName(QStringLiteral("Scroll"));
    PicScroll->setMinimumSize(360, 180);
    BarreScroll = new QScrollBar(Qt::Vertical, PicScroll);
    SaisScroll = new ctl::StdSais(PicScroll);
    SaisScroll->setObjectName(QStringLiteral("SaisScroll"));
    SaisScroll->resize(60, 18);

    const char* const captions[kBoutons] = {"&Quitter;Ech", "&Valider;F2"};
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    for (int i = kBoutons - 1; i >= 0; --i) {
        Bouton[size_t(i)] = new ctl::StdBout(QString::fromUtf8(captions[i]), this);
        Bouton[size_t(i)]->setObjectName(QStringLiteral("Bouton%1").arg(i));
        Bouton[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        connect(Bouton[size_t(i)], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PicScroll, 1);
    layout->addLayout(bar);
}

frmSuiviRepart::~frmSuiviRepart()
{
    // The widgets going away must not call a grid that is already gone.
    delete binding_;
}

frmSuiviRepart* frmSuiviRepart::ActiveScroll(QWidget* F, dao::Database& db, labour::LabourSheet& sheet, int row,
                                             int column, const QString& Libelle, Retour retour)
{
    if (row < 0 || row >= sheet.lines().size() || column < 0 || column >= sheet.columns().size())
        return nullptr;
    tranchesplit::HoursSplit probe;
    if (!probe.open(db, sheet, row, column)) {
        AfficheMessage(QStringLiteral("i#Aucune tranche n'a été définie pour ce suivi.@L'utilisation de cette"
                                      " option est impossible !"),
                       QStringLiteral("Information"));
        return nullptr;
    }
    // A window of its own: the caller is disabled while it is open. It holds
    // the caller's data, so it goes with the caller.
    auto* form = new frmSuiviRepart(db, sheet, column, std::move(retour));
    bool loaded = false;
    form->guard(" (IS)", [&] {
        form->setWindowTitle(QStringLiteral("Répartition [") + Libelle + QStringLiteral("]"));
        form->split_ = probe;
        form->prepareGrid();
        form->showRows();
        loaded = true;
    });
    form->setLoaded(loaded);
    if (F)
        connect(F, &QObject::destroyed, form, [form] { delete form; });
    return openedOver(F, form, loaded);
}

void frmSuiviRepart::prepareGrid()
{
    layout()->activate();
    grid_.setMajEcran(false);
    grid::attachGrid(grid_, {canvas_, surface_, editor_}, this, PicScroll, SaisScroll, BarreScroll);
    grid_.setHost(this);
    grid_.setDataBase(&db_);
    using namespace grid::gridstyle;
    grid_.setStyle(CelluleSortie | Memoire | LignesFixes);
    grid_.setMaxLigne(std::max(1, int(split_.rows().size())));
    grid_.setTypeParametrage(QStringLiteral("FrmSuiMoRep"));
    grid_.setListeColOrigine(QStringLiteral("Tranche@220//Heure@75//"));
    grid_.setListeComplOrigine(QString());
    grid_.setListeColNonGereOrigine(QStringLiteral("Code//"));
    grid_.FinParam(true);
    binding_ = new grid::GridBinding(grid_, PicScroll, SaisScroll, BarreScroll);
    // Installed after the binding, so the window sees the keys first.
    SaisScroll->installEventFilter(this);
    grid_.setMajEcran(true);
}

bool frmSuiviRepart::DescriptionColonne(const QString&, grid::Colonne& c, const QString& ident)
{
    const labour::LabourColumn& category = sheet_.columns().at(column_);
    if (ident.compare(kHoursTranche, Qt::CaseInsensitive) == 0) {
        c.setIdentifiant(kHoursTranche);
        c.setNumero(1);
        c.setTitreLong(QStringLiteral("Tranche"));
        c.setTitreCourt(QStringLiteral("Tr."));
        c.setTypeSaisie(0);
        c.setFormat(QStringLiteral("50;m"));
        c.setLargeur(220);
        c.setStyle(grid::colstyle::Affichage);
    } else if (ident.compare(kHoursColumn, Qt::CaseInsensitive) == 0) {
        c.setIdentifiant(kHoursColumn);
        c.setNumero(2);
        c.setTitreLong(category.longTitle);
        c.setTitreCourt(category.shortTitle);
        c.setTypeSaisie(1);
        c.setFormat(QStringLiteral("8.2;M;B;>0"));
        c.setFormatAff(QStringLiteral("# ### ###0.00;;#"));
        c.setLargeur(75);
        c.setStyle(grid::colstyle::Saisissable);
    } else if (ident.compare(kHoursCode, Qt::CaseInsensitive) == 0) {
        c.setIdentifiant(kHoursCode);
        c.setNumero(3);
        c.setTitreLong(QStringLiteral("Code Tranche"));
        c.setTitreCourt(QStringLiteral("Code"));
        c.setTypeSaisie(1);
        c.setLargeur(0);
        c.setStyle(grid::colstyle::Affichage);
    } else {
        return false;
    }
    c.setChamp(QString(QChar(u'a' + c.Numero() - 1)));
    c.setLocalisation(grid::place::Grille);
    return true;
}

void frmSuiviRepart::showRows()
{
    grid_.setMajEcran(false);
    grid_.EffaceDonnee();
    const QVector<tranchesplit::HoursRow>& rows = split_.rows();
    grid_.setCurMaxLigne(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        grid_.setDonneeL(i + 1, kHoursTranche, rows[i].nom);
        grid_.setDonneeL(i + 1, kHoursColumn, hoursShown(rows[i].heures));
        grid_.setDonneeL(i + 1, kHoursCode, rows[i].tranche);
    }
    grid_.setMajEcran(true);
    grid_.Refresh();
    grid_.MoveCellule(1, kHoursColumn);
}

bool frmSuiviRepart::CelluleLostFocus(const QString&)
{
    bool leave = true;
    guard(" (CellLF)", [&] {
        if (!grid::cellEntryAccepted(SaisScroll)) {
            leave = false;
            return;
        }
        const int row = grid_.CurLig() - 1;
        if (grid_.Curcol() == kHoursColumn && row >= 0 && row < split_.rows().size())
            split_.setHours(row, ConvertitNombre(grid_.Donnee(kHoursColumn)));
    });
    return leave;
}

void frmSuiviRepart::Bouton_Click(int index)
{
    guard(" (BC)", [&] {
        if (index == kQuitter) {
            close();
            return;
        }
        if (grid_.cellHasFocus() && !grid_.TraitementLostFocus())
            return;
        if (split_.changed()) {
            AfficheEtat(QStringLiteral("Sauvegarde en cours ..."));
            const bool saved = split_.save(sheet_);
            AfficheEtat(QString());
            if (!saved)
                return;
            if (retour_)
                retour_(split_.total(), sheet_.columns().at(column_).code);
        }
        close();
    });
}

bool frmSuiviRepart::functionKey(int key)
{
    if (key == Qt::Key_F2 || key == Qt::Key_Escape) {
        Bouton_Click(key == Qt::Key_F2 ? kValider : kQuitter);
        return true;
    }
    return false;
}

bool frmSuiviRepart::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == SaisScroll && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() == Qt::NoModifier && functionKey(k->key()))
            return true;
    }
    return ToolWindow::eventFilter(watched, e);
}

void frmSuiviRepart::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() == Qt::NoModifier && functionKey(e->key())) {
        e->accept();
        return;
    }
    ToolWindow::keyPressEvent(e);
}

void frmSuiviRepart::release()
{
    if (loaded() && windowState() == Qt::WindowNoState)
        grid_.StockerParametrage();
}
