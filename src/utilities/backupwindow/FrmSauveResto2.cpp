/*
 * Runs a backup or a restore with the method picked in a list whose row 0 is the standard method
 * and whose row n is the nth saved one. Loading selects the stored default; changing row updates
 * the drive box and the directory shown. Validation stores the default if asked, then hands the
 * row and the letter to the engine. During the run the engine's shared progress hooks point at
 * this window, and they are put back however the run ends.
 */
#include "utilities/backupwindow/FrmSauveResto2.h"

#include "company/files/Societe.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "utilities/backup/BackupHooks.h"
#include "utilities/backup/BackupMethods.h"
#include "utilities/backup/BackupRun.h"
#include "utilities/backup/BackupTable.h"
#include "utilities/backup/StandardMethod.h"
#include "utilities/backupwindow/DriveChoice.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

FrmSauveResto2* FrmSauveResto2::Ouvre(QWidget* parent, const QString& typeSR)
{
    auto* window = new FrmSauveResto2(parent, typeSR);
    bool loaded = false;
    window->guard(" (FL)", [&] { loaded = window->charge(); });
    return openedOver(parent, window, loaded, window->ListeMethode);
}

// The title is chosen from `typeSR` while the base is built, before the member takes the string
// over by move; the body must therefore read `typeSR_`. Any value other than "2" means a backup.
FrmSauveResto2::FrmSauveResto2(QWidget* parent, QString typeSR)
    : forms::RunGuardedWindow(QStringLiteral("FrmSauveResto2"),
                        typeSR == QLatin1String("2") ? QStringLiteral("Restauration") : QStringLiteral("Sauvegarde"), parent),
      typeSR_(std::move(typeSR))
{
    setAttribute(Qt::WA_DeleteOnClose);
    const bool sauvegarde = typeSR_ != QLatin1String("2");
    ListeMethode = new QListWidget(this);
    ListeMethode->setObjectName(QStringLiteral("ListeMethode"));
    LabelUnite = new QLabel(sauvegarde ? QStringLiteral(" Unité de sauvegarde : ") : QStringLiteral(" Unité de restauration : "), this);
    Drive1 = new DriveChoice(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    // Every installation can back up without a drive: the standard method
    // writes into the data directory's backup folder unless a drive is set.
    Drive1->ajouteDossier(backup::nomDossierSauvegardes(), backup::dossierSauvegardes());
    TxtOrigine = new QLabel(this);
    TxtOrigine->setObjectName(QStringLiteral("TxtOrigine"));
    Defaut = new ctl::StdCoche(QStringLiteral("Défaut"), this);
    Defaut->setObjectName(QStringLiteral("Defaut"));
    NomFichier = new QLabel(this);
    Progress = new QProgressBar(this);
    Progress->setRange(0, 100);
    NomFichier->hide();
    Progress->hide();
    const char* captions[] = {"&Valider;F2", "&Quitter;Ech"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i : {0, 1}) {
        Bouton[i] = new ctl::StdBout(QString::fromUtf8(captions[i]), this);
        Bouton[i]->setObjectName(QStringLiteral("Bouton"));
        Bouton[i]->setProperty("Index", i);
        buttons->addWidget(Bouton[i]);
    }
    connect(Bouton[0], &QPushButton::clicked, this, [this] { guard(" (BC)", [this] { Valider_Click(); }); });
    connect(Bouton[1], &QPushButton::clicked, this, &QWidget::close);
    connect(ListeMethode, &QListWidget::currentRowChanged, this, [this] { guard(" (LM)", [this] { ListeMethode_Click(); }); });

    auto* grid = new QGridLayout;
    grid->addWidget(ListeMethode, 0, 0, 1, 2);
    grid->addWidget(LabelUnite, 1, 0);
    grid->addWidget(Drive1, 1, 1);
    grid->addWidget(TxtOrigine, 2, 0, 1, 2);
    grid->addWidget(Defaut, 3, 0, 1, 2);
    grid->addWidget(NomFichier, 4, 0, 1, 2);
    grid->addWidget(Progress, 5, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(420);
}

bool FrmSauveResto2::charge()
{
    const auto db = companyDatabase();
    if (!db)
        return false;
    backup::CreeTableSauvegarde(*db);
    ListeMethode->addItem(QStringLiteral("Méthode standard"));
    for (const backup::Methode& m : backup::methodesEnregistrees())
        ListeMethode->addItem(m.nom);
    const std::optional<backup::PlanSauvegarde> plan = backup::litPlan(*db);
    if (plan) {
        Defaut->setChecked(true);
        // An empty unit selects the data directory's backup folder, which stands first and has no
        // letter.
        Drive1->choisit(plan->unite);
    }
    // A default outside the list falls back to the standard method. With two saved methods the
    // list counts 3 rows: a stored 2 selects the second of them, a stored 3 gives row 0.
    const int row = plan && plan->defaut >= 0 && plan->defaut < ListeMethode->count() ? plan->defaut : 0;
    ListeMethode->setCurrentRow(row);
    // Called directly because the signal comes only when the row changes; a second pass does no
    // harm, as it just sets the same widget states.
    ListeMethode_Click();
    return true;
}

// The drive matters to the standard method alone, so it is enabled for row 0, or when no row is
// current (-1). Other rows map to index row - 1 of the saved methods, read afresh; a row beyond
// them leaves the label as it was.
void FrmSauveResto2::ListeMethode_Click()
{
    const int row = ListeMethode->currentRow();
    Drive1->setEnabled(row <= 0);
    if (row <= 0) {
        TxtOrigine->setText(QString());
        return;
    }
    const QList<backup::Methode> methodes = backup::methodesEnregistrees();
    if (row - 1 >= methodes.size())
        return;
    const backup::Methode& m = methodes[row - 1];
    if (!m.copie()) {
        TxtOrigine->setText(QStringLiteral("Méthode personnalisée avancée"));
        return;
    }
    const QString repertoire = typeSR_ == QLatin1String("2") ? m.restauration : m.sauvegarde;
    TxtOrigine->setText(QStringLiteral("Sauvegarder sous : ") + backup::remplaceDossier(repertoire, currentFolderName()));
}

void FrmSauveResto2::Valider_Click()
{
    // No current row counts as the standard method.
    const int row = std::max(0, ListeMethode->currentRow());
    // The letter 'A' is stored as "a:" and the folder entry as an empty string, the two forms that
    // choisit() takes back in charge(). Unticked, the box leaves the stored default untouched.
    if (Defaut->isChecked())
        if (const auto db = companyDatabase())
            backup::ecritDefaut(*db, row, Drive1->lecteur().isNull() ? QString() : QString(Drive1->lecteur().toLower()) + QLatin1Char(':'));
    const bool copie = row > 0 && backup::methodesEnregistrees().value(row - 1).copie();
    lance(row);
    // After a copy method the window has done its work.
    if (copie)
        close();
}

// The hooks are shared by the whole engine and the lambdas capture this window, which is deleted
// on closing. A copy of the earlier hooks is therefore restored on both ways out, or later calls
// would reach a dead window.
bool FrmSauveResto2::lance(int position)
{
    backup::BackupHooks& hooks = backup::backupHooks();
    const backup::BackupHooks saved = hooks;
    hooks.debutProgression = [this](int total) {
        total_ = total;
        Progress->setValue(0);
        NomFichier->clear();
        NomFichier->show();
        Progress->show();
        QCoreApplication::processEvents();
    };
    hooks.progression = [this](const QString& texte, int fait) {
        NomFichier->setText(texte);
        // Whole percent, rounded down: 3 files out of 8 show 37. A total of zero shows 0 instead
        // of dividing by it.
        Progress->setValue(total_ > 0 ? fait * 100 / total_ : 0);
        QCoreApplication::processEvents();
        return true;
    };
    hooks.finProgression = [this] {
        Progress->setValue(100);
        NomFichier->hide();
        Progress->hide();
    };
    // The progress hooks process pending events, so without this a click during the run could
    // start a second one.
    setEnabled(false);
    bool ok = false;
    try {
        // Lives for the try block alone, so it ends before the hooks are restored and the window
        // is enabled again, on failure too.
        const Run running(*this);
        ok = typeSR_ == QLatin1String("2") ? backup::executeRestauration(position, Drive1->lecteur())
                                          : backup::executeSauvegarde(position, Drive1->lecteur());
    } catch (...) {
        hooks = saved;
        setEnabled(true);
        // Passed on to the guard around the button's handler, once the window is usable again.
        throw;
    }
    hooks = saved;
    setEnabled(true);
    return ok;
}
