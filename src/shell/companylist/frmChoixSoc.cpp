/*
 * Runs the company list as a dialog whose buttons, double click and window close all pass through
 * Bouton_Click, which lets one action run at a time. An action that opens a company first closes
 * the other windows, then hands over to ChoisitDossier and reads its result. A good result ends in
 * unload, then in a signal that gives control back to the main window; otherwise the list stays
 * usable. Charge must succeed before the dialog is shown, and unload does its work once, whichever
 * path reaches it first.
 */
#include "shell/companylist/frmChoixSoc.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/CloseWindows.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/forms/ListeDossiers.h"
#include "core/system/Folders.h"
#include "core/forms/ListTabStops.h"
#include "core/forms/Tooltips.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"
#include "company/lifecycle/CreationDossier.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/lifecycle/CompanyFolderDeletion.h"
#include "shell/companylist/ChoisitDossier.h"
#include "company/files/CompanyFolders.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/services/CompanyServices.h"
#include "security/rights/Works.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kWorkList = 1;
const QString kTitle = QStringLiteral("Dossiers");

// The order is the button index that Bouton_Click switches on; the part after the semicolon names
// the key.
const char* const kCaptions[] = {"&Quitter;Echap", "&Valider;Entrée", "&Créer un dossier;F9",
                                 "&Supprimer le dossier;F10"};

// A line holds the folder in its first 8 characters, padded with spaces when shorter, so "DEMO
// " gives "DEMO". The company name starts at position 9, where deleteSelected reads it.
QString folderOfLine(const QString& line)
{
    return line.left(8).trimmed();
}

} // namespace

frmChoixSoc::frmChoixSoc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChoixSoc"));
    setWindowTitle(QStringLiteral("Liste des dossiers"));
    LstSoc = new QListWidget(this);
    LstSoc->setObjectName(QStringLiteral("LstSoc"));
    LstSoc->setMinimumSize(420, 220);
    connect(LstSoc, &QListWidget::itemDoubleClicked, this, [this] { Bouton_Click(1); });

    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* b = new ctl::StdBout(QString::fromUtf8(kCaptions[i]), this);
        b->setObjectName(QStringLiteral("Bouton"));
        b->setProperty("Index", i);
        // Without this a QDialog could let Enter press whichever button has the focus, ahead of
        // the form's own key handling.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
        forms::showTooltipOnHover(b);
        Bouton << b;
    }
    // Only the display order differs: the leave button is shown last but keeps index 0.
    for (int i : {1, 2, 3, 0})
        buttons->addWidget(Bouton[i]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LstSoc);
    layout->addLayout(buttons);
    // Not a child of the main window: its buttons' tips need it active.
    forms::ownTooltipsWhileActive(this);
}

// Covers a list destroyed without having been closed; after a normal close unload returns at once.
frmChoixSoc::~frmChoixSoc()
{
    unload();
}

bool frmChoixSoc::Charge()
{
    // A refused list is marked as unloaded, so later clicks are dropped and unload does not
    // release a work that was never granted.
    if (!security::VerifieDroitAcces(kWorkList)) {
        m_unloaded = true;
        return false;
    }
    CentreFeuille(this);
    fillList();
    LibelleBoutonQuitter();
    return true;
}

void frmChoixSoc::fillList()
{
    ListeDossiers(LstSoc, company::RepertoireDonnees(), QString());
    setListTabStops(LstSoc, {40});
}

// Looks for the last used company whatever its letter case. Without a match the present selection
// stays, and the first line is taken only when nothing is selected. An empty list is left without
// a selection.
void frmChoixSoc::selectLast()
{
    const QString last = company::lastCompanyFolder(company::readLastCompany());
    for (int i = 0; i < LstSoc->count(); ++i)
        if (!last.isEmpty() && folderOfLine(LstSoc->item(i)->text()).compare(last, Qt::CaseInsensitive) == 0) {
            LstSoc->setCurrentRow(i);
            return;
        }
    if (LstSoc->currentRow() < 0 && LstSoc->count() > 0)
        LstSoc->setCurrentRow(0);
}

// Leaving ends the program when no company is open and merely cancels otherwise, so the caption
// must be refreshed after each action that may open or close one.
void frmChoixSoc::LibelleBoutonQuitter()
{
    Bouton[0]->setCaption(currentFolderName().isEmpty() ? QStringLiteral("&Quitter;Echap")
                                                        : QStringLiteral("&Annuler;Echap"));
}

QString frmChoixSoc::selectedFolder() const
{
    const QListWidgetItem* item = LstSoc->currentItem();
    return item ? folderOfLine(item->text()) : QString();
}

// Runs at each showing, also when confirm shows the list again, so the wait cursor and the status
// text of earlier work do not linger.
void frmChoixSoc::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    QApplication::restoreOverrideCursor();
    AfficheEtat(QString());
    selectLast();
}

void frmChoixSoc::Bouton_Click(int index)
{
    // A click that arrives while a button's work runs (a message box lets
    // events through) is dropped.
    if (m_busy || m_unloaded)
        return;
    m_busy = true;
    const bool done = handleErrors(objectName() + QStringLiteral(" (BC)"), [&] {
        switch (index) {
        case 0: leave(); break;
        case 1: confirm(); break;
        case 2: cree(); break;
        case 3: deleteSelected(); break;
        default: break;
        }
    });
    // An action that failed may have stopped halfway, so the list closes rather than stay on an
    // uncertain state.
    if (!done)
        unload();
    m_busy = false;
}

void frmChoixSoc::leave()
{
    // Read before unload, so the choice between ending the program and returning to the menu rests
    // on the state at the click.
    const bool none = currentFolderName().isEmpty();
    unload();
    if (none) {
        setCompanyOpenState(1);
        emit quitProgram();
    } else {
        emit ouvreMenu(QStringLiteral("%(G)"));
    }
}

void frmChoixSoc::confirm()
{
    const QString dossier = selectedFolder();
    if (dossier.isEmpty()) {
        AfficheMessage(LstSoc->count() == 0 ? QStringLiteral("!#Vous devez créer au moins un dossier !")
                                            : QStringLiteral("!#Vous devez d'abord sélectionner un dossier."),
                       kTitle);
        LstSoc->setFocus();
        return;
    }
    // The windows of the open company must close before ChoisitDossier closes the company itself;
    // one that stays open stops the change.
    if (!closeCompanyWindows())
        return;
    setCurrentFolderName(dossier);
    const FolderChoice choix = ChoisitDossier(dossier, m_creation, [this] { hide(); });
    if (choix == FolderChoice::StayInList) {
        QApplication::restoreOverrideCursor();
        LibelleBoutonQuitter();
        LstSoc->setFocus();
        // The list is shown again only if something hid it and it was not unloaded meanwhile.
        if (!isVisible() && !m_unloaded)
            show();
        return;
    }
    // Stored before unload and the signal, so that reorganisationAsked already answers correctly
    // when the main window takes over.
    m_reorganise = choix == FolderChoice::Reorganisation;
    unload();
    emit ouvreMenu(QString());
}

bool frmChoixSoc::closeCompanyWindows()
{
    if (forms::closeOtherWindows(this))
        return true;
    // A window kept open (a question answered "Annuler") keeps its company.
    LstSoc->setFocus();
    return false;
}

void frmChoixSoc::cree()
{
    const int choix = AfficheMessage(QStringLiteral("?#Confirmez-vous la création d'un nouveau dossier ? "), kTitle,
                                     QStringLiteral("&Valider;+-&Annuler"));
    LstSoc->setFocus();
    // Only the first button, answer 1, goes on; the windows are not asked to close for a creation
    // that was declined.
    if (choix != 1 || !closeCompanyWindows())
        return;
    const QString dossier = createCompanyFolder();
    // No folder was made, but the list and the caption are rebuilt because the attempt may have
    // changed what they show.
    if (dossier.isEmpty()) {
        fillList();
        LibelleBoutonQuitter();
        return;
    }
    m_creation = true;
    // No hiding function is passed: with creation true ChoisitDossier returns before the steps
    // that would call it.
    const FolderChoice result = ChoisitDossier(dossier, true);
    if (result == FolderChoice::StayInList) {
        m_creation = false;
        fillList();
        LibelleBoutonQuitter();
        return;
    }
    m_reorganise = result == FolderChoice::Reorganisation;
    unload();
    // The details form opens once the list is hidden, and only for a company really opened, not
    // for one awaiting reorganisation.
    if (result == FolderChoice::Opened)
        companyServices().editGeneralDetails(dossier);
    m_creation = false;
    emit ouvreMenu(QString());
}

void frmChoixSoc::deleteSelected()
{
    QListWidgetItem* item = LstSoc->currentItem();
    if (!item || item->text().isEmpty()) {
        LstSoc->setFocus();
        return;
    }
    const int row = LstSoc->currentRow();
    const QString dossier = folderOfLine(item->text());
    const QString nom = item->text().mid(9);
    // Only the deletion of the open company needs its windows closed; another folder can go while
    // they stay.
    if (dossier.compare(currentFolderName(), Qt::CaseInsensitive) == 0 && !closeCompanyWindows())
        return;
    if (deleteCompanyFolder(dossier, nom)) {
        // takeItem hands the item over to the caller, hence the delete. The selection stays on the
        // same row or moves to the new last one: deleting row 3 of 4 lines leaves 3, and row 2 is
        // selected.
        delete LstSoc->takeItem(row);
        if (LstSoc->count() > 0)
            LstSoc->setCurrentRow(qMin(row, LstSoc->count() - 1));
    }
    LibelleBoutonQuitter();
    LstSoc->setFocus();
}

void frmChoixSoc::unload()
{
    if (m_unloaded)
        return;
    // Set first, because hiding or ending the dialog can lead back here.
    m_unloaded = true;
    security::TravailExclusifEnCours(kWorkList);
    m_creation = false;
    LibereFeuille(this);
    hide();
    // Only a modal run has a caller waiting for a result: accepted means a company is open,
    // whether new or kept.
    if (isModal())
        done(currentFolderName().isEmpty() ? Rejected : Accepted);
}

void frmChoixSoc::keyPressEvent(QKeyEvent* e)
{
    if (!isActiveWindow()) {
        e->ignore();
        return;
    }
    int key = ctl::virtualKey(e);
    int shift = 0;
    // The two Ctrl shortcuts become plain function keys and leave shift at 0; any other key with
    // Ctrl keeps its code and passes 2.
    if (e->modifiers() & Qt::ControlModifier) {
        if (key == 45)
            key = 120; // Ctrl+Ins: F9
        else if (key == 46)
            key = 121; // Ctrl+Del: F10
        else
            shift = 2;
    }
    if (key == ctl::VkF2)
        key = ctl::VkReturn; // F2 acts as Enter
    GereToucheFeuille(this, key, shift);
    // Esc never reaches the dialog's own handling.
    e->accept();
}

void frmChoixSoc::closeEvent(QCloseEvent* e)
{
    if (m_unloaded) {
        e->accept();
        return;
    }
    // The close is refused and replayed as the leave button, so the signals go out as for a click.
    // While another action runs, the click is dropped and the window stays.
    e->ignore();
    Bouton_Click(0);
}
