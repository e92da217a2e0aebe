/*
 * Window that copies chosen groups of data from another company folder into the open one. Leaving
 * the entry field checks the typed folder and keeps its database open in source_; Valider then
 * asks for confirmation, runs CopieDonnees under a progress window and reports the outcome. The
 * source and the hold on the work, workHeld_, are taken before a copy and given up after it, so a
 * second copy from the same window has to obtain both again. Closing gives them up through
 * release.
 */
#include "utilities/datacopywindow/frmCopyData.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/lifecycle/BasesSociete.h"
#include "company/services/CompanyServices.h"
#include "company/settings/NoOpRoutines.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "dialogs/progress/frmProgression.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "utilities/datacopy/CopyGroups.h"
#include "utilities/datacopy/CopyWarnings.h"
#include "utilities/datacopy/DataCopy.h"
#include "utilities/datacopy/SourceFolder.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Copie de dossier");
const QString kAttention = QStringLiteral("Attention");
// The same number serves the access check, the taking of the work and its release, so the three
// have to stay in step.
constexpr int kDroit = 101;
// The engine's number for a piece of work the user cancelled.
constexpr int kCancelled = 3059;

} // namespace

frmCopyData::frmCopyData(QWidget* parent) : forms::ToolWindow(QStringLiteral("frmCopyData"), kCaption, parent)
{
    build();
}

frmCopyData::~frmCopyData() = default;

// Builds the controls and connects them. The selection signal is connected once the list is
// filled, so the toggle button's caption is set by hand at the end.
void frmCopyData::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Dossier à copier :"), this), 0, 0);
    Saisie = new ctl::StdSais(this);
    Saisie->setObjectName(QStringLiteral("Saisie"));
    Saisie->setEntryFormat(QStringLiteral("A8 Car=m RCH"));
    grid->addWidget(Saisie, 0, 1);
    Libelle = new QLabel(this);
    Libelle->setObjectName(QStringLiteral("Libelle"));
    Libelle->setMinimumWidth(220);
    grid->addWidget(Libelle, 0, 2);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    Tables = new QListWidget(this);
    Tables->setObjectName(QStringLiteral("Tables"));
    Tables->setSelectionMode(QAbstractItemView::MultiSelection);
    // Rows are added in the order of groupesCopie(), which makes a row number the group's
    // position; sorting or filtering the list would make chosenGroups name the wrong groups.
    for (const utilities::GroupeCopie& g : utilities::groupesCopie())
        Tables->addItem(g.item.leftJustified(25));
    // Every group in sight, without scrolling.
    Tables->setMinimumHeight(Tables->sizeHintForRow(0) * Tables->count() + 2 * Tables->frameWidth());
    layout->addWidget(Tables);
    Bouton[0] = new ctl::StdBout(QStringLiteral("&Quitter;Ech"), this);
    Bouton[1] = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    Bouton[2] = new ctl::StdBout(QStringLiteral("&Tout désélectionner;F7"), this);
    auto* buttons = new QHBoxLayout;
    // Laid out as toggle, Valider, Quitter; the stretch inserted at position 1 then sets the
    // toggle apart on the left.
    for (int i : {2, 1, 0}) {
        Bouton[i]->setObjectName(QStringLiteral("Bouton"));
        buttons->addWidget(Bouton[i]);
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
    buttons->insertStretch(1);
    layout->addLayout(buttons);
    connect(Tables, &QListWidget::itemSelectionChanged, this, [this] { updateToggleCaption(); });
    // While the window is closing, a lost focus must not open a source again or bring up a
    // message.
    connect(Saisie, &ctl::StdSais::lostFocus, this, [this] {
        if (!closing())
            Saisie_LostFocus();
    });
    updateToggleCaption();
}

// Returns null when access is refused. Otherwise the work counts as held from the start, so
// holdWork asks for it again only after a copy has released it.
frmCopyData* frmCopyData::CopieDossier(QWidget* parent)
{
    if (!VerifieDroitAcces(kDroit))
        return nullptr;
    auto* form = new frmCopyData(parent);
    form->workHeld_ = true;
    CentreFeuille(form);
    form->setLoaded(true);
    return openedOver(parent, form, true, form->Saisie);
}

// Closes the source and clears what describes it in one go, so the names and the label never
// outlive the database they stand for.
void frmCopyData::dropSource()
{
    source_.reset();
    sourceName_.clear();
    sourceTyped_.clear();
    Libelle->clear();
}

// Can be called repeatedly: AjouteTravail is asked only when the work is not held, and its refusal
// is returned with workHeld_ still false.
bool frmCopyData::holdWork()
{
    if (!workHeld_)
        workHeld_ = AjouteTravail(kDroit);
    return workHeld_;
}

// The flag keeps a second call, as when the window closes after a copy, from giving back work that
// is no longer held.
void frmCopyData::releaseWork()
{
    if (workHeld_)
        TravailExclusifEnCours(kDroit);
    workHeld_ = false;
}

void frmCopyData::Saisie_LostFocus()
{
    guard(" (CD)", [this] {
        const QString nom = Saisie->Text().trimmed();
        // Nothing to do when the name is the one already open, whatever its case, or when the
        // field is still blank. After a copy dropSource has cleared sourceTyped_, so the same text
        // is checked again.
        if (nom.compare(sourceTyped_, Qt::CaseInsensitive) == 0 && (source_ || nom.isEmpty()))
            return;
        // The former source goes before the new name is checked, so a refused name leaves no
        // source at all.
        dropSource();
        if (nom.isEmpty())
            return;
        std::unique_ptr<dao::Database> opened;
        QString dossier;
        const QString refus =
            utilities::VerifieDossierSource(nom, currentFolderName(), EstDossierEuro(), opened, &dossier);
        // The name is not blank here, so an empty message means that `opened` holds the database.
        if (!refus.isEmpty()) {
            AfficheMessage(refus, kAttention);
            // Blanking the field makes the next loss of focus return early instead of repeating
            // the message.
            Saisie->SetText(QString());
            return;
        }
        // Held from the opening until a copy ends, then again for the next.
        if (!holdWork()) {
            Saisie->SetText(QString());
            return;
        }
        // Taken over only once the work is held; until then `opened` closes the database on an
        // early return.
        source_ = std::move(opened);
        // The folder's own name: the one copied from, shown and asked about.
        sourceName_ = dossier;
        sourceTyped_ = nom;
        auto rs = source_->OpenRecordset(QStringLiteral("SELECT RS FROM DefSte"), dao::dbOpenSnapshot);
        Libelle->setText(rs->Eof() ? QString() : rs->Fields(0).Value().toString());
    });
}

// Positions come out in ascending order, as CopieDonnees expects from its list of groups.
QList<int> frmCopyData::chosenGroups() const
{
    QList<int> groupes;
    for (int i = 0; i < Tables->count(); ++i)
        if (Tables->item(i)->isSelected())
            groupes << i;
    return groupes;
}

void frmCopyData::updateToggleCaption()
{
    const bool all = chosenGroups().size() == Tables->count();
    Bouton[2]->setCaption(all ? QStringLiteral("&Tout désélectionner;F7") : QStringLiteral("&Tout sélectionner;F7"));
}

void frmCopyData::toggleAll()
{
    // Read once before the loop, because each setSelected changes the count. With 2 of 3 rows
    // selected, `all` is false and the press selects all three; the next press clears them.
    const bool all = chosenGroups().size() == Tables->count();
    for (int i = 0; i < Tables->count(); ++i)
        Tables->item(i)->setSelected(!all);
}

// Asks the warnings first, then two confirmations. An answer other than 1, the first button, stops
// the sequence at once and nothing is copied.
bool frmCopyData::confirmed(const QList<int>& groupes)
{
    for (const QString& w : utilities::AvertissementsCopie(groupes))
        if (AfficheMessage(w, kAttention, QStringLiteral("&Oui;+-&Non")) != 1)
            return false;
    if (AfficheMessage(QStringLiteral("!#La copie des données du dossier [") + sourceName_
                           + QStringLiteral("]@remplacera les données du dossier courant !"),
                       kAttention, QStringLiteral("&Valider;-+&Annuler"))
        != 1)
        return false;
    return AfficheMessage(QStringLiteral("?#Confirmez-vous la copie des@données sélectionnées ?"),
                          QStringLiteral("Confirmation"), QStringLiteral("&Confirmer;-+&Annuler"))
           == 1;
}

void frmCopyData::Valider()
{
    // The source of the last copy was closed with it: the field checked again.
    if (!source_ && !Saisie->Text().trimmed().isEmpty()) {
        Saisie_LostFocus();
        // Saisie_LostFocus has already told the user why, so no second message is shown.
        if (!source_)
            return;
    }
    // Reached without a source only when the field is blank.
    if (!source_) {
        AfficheMessage(QStringLiteral("!#Vous devez renseigner le nom du dossier à copier !"), kAttention);
        Saisie->setFocus();
        return;
    }
    const QList<int> groupes = chosenGroups();
    if (groupes.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Vous devez sélectionner au moins un fichier !"), kAttention);
        return;
    }
    if (!confirmed(groupes))
        return;
    std::unique_ptr<dao::Database> layoutsSource;
    // Holding the shared pointer keeps the layouts database alive for the whole copy.
    const std::shared_ptr<dao::Database> layouts = baseEditions();
    // If the current company has no layouts database or the source has no PrmEdt.mdb, both layout
    // pointers are passed as null and copyGroup leaves that group alone.
    if (groupes.contains(utilities::kEditions) && layouts) {
        const QString file = company::fileIn(company::companyFolderPath(sourceName_), QStringLiteral("PrmEdt.mdb"));
        if (company::fileExistsIn(company::companyFolderPath(sourceName_), QStringLiteral("PrmEdt.mdb")))
            layoutsSource = dao::OpenDatabase(file);
    }
    frmProgression progress;
    QString shown;
    const utilities::BilanCopie bilan = utilities::CopieDonnees(
        {*source_, *companyDatabase(), layoutsSource.get(), layoutsSource ? layouts.get() : nullptr}, groupes,
        QDate::currentDate(), [&](const QString& libelle, int fait, int total) {
            // A new label means a new table, so the bar is set up again with that table's total;
            // further rows only move it forward.
            const bool going = libelle != shown
                                   ? progress.SetProgress(QStringLiteral("Copie des données"), total, fait, libelle)
                                   : progress.DoProgress(fait);
            shown = libelle;
            // CopieDonnees catches this like any engine error: the group in progress rolls back
            // and the copy ends, while groups already committed stay copied.
            if (!going)
                throw runtime::RuntimeError(kCancelled, QStringLiteral("Copie interrompue."));
        });
    // Also reached after a cancelled or failed copy, since CopieDonnees reports runtime errors
    // through `bilan`.
    progress.FinProgress();
    // The company works on at once with what it received: VAT rates read
    // from the list of the opening would tax its next document at 0.
    ChargeParametresSociete();
    ListeCodesTva();
    // The copy is over: its source is closed and its exclusive work given
    // back, so that the window left open keeps no other work out.
    const QString copied = sourceName_;
    // Clears sourceName_, which is why the end message uses the name saved just before.
    dropSource();
    releaseWork();
    // Shown last, so the source and the work are not held while the box waits for an answer.
    AfficheMessage(utilities::MessageFinCopie(copied, bilan), QStringLiteral("Information"));
}

void frmCopyData::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        // The actions are listed in the order of Bouton[1] and Bouton[2].
        ctl::pressButton(this, Index, {[this] { Valider(); }, [this] { toggleAll(); }});
    });
}

void frmCopyData::release()
{
    // An error while closing the source is swallowed so that the work is still given back.
    try {
        dropSource();
    } catch (...) {
    }
    releaseWork();
}
