/*
 * Offers two actions on the fax journal: viewing an archive file, or archiving the records older
 * than a number of days. The radio buttons decide which field is enabled and which of load or
 * archive Bouton_Click runs. Both work on the open fax database, then tell the manager to change
 * its display and close the window, which deletes it.
 */
#include "fax/window/frmArchFax.h"
#include "fax/window/FaxWindowParts.h"
#include "fax/window/OptionCaption.h"

#include "company/files/DataDirectory.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "fax/FaxArchive.h"
#include "fax/FaxService.h"
#include "fax/window/frmFax.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

frmArchFax::frmArchFax(frmFax* manager) : QWidget(nullptr, Qt::Window), manager_(manager)
{
    setObjectName(QStringLiteral("frmArchFax"));
    setWindowTitle(QStringLiteral("Archive "));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    Arch[0] = new QRadioButton(QStringLiteral("Voir archive"), this);
    Arch[1] = new QRadioButton(QStringLiteral("Archiver les fiches antérieures à"), this);
    Saisie[0] = new ctl::StdSais(this);
    Saisie[0]->setObjectName(QStringLiteral("Saisie0"));
    Saisie[0]->setEntryFormat(QStringLiteral("A30000 RCH"));
    const faxwindow::DaysField days = faxwindow::addDaysField(this, QStringLiteral("Saisie1"));
    Saisie[1] = days.field;
    Jours = days.caption;
    grid->addWidget(Arch[0], 0, 0);
    grid->addWidget(Saisie[0], 0, 1, 1, 2);
    grid->addWidget(Arch[1], 1, 0);
    grid->addWidget(Saisie[1], 1, 1);
    grid->addWidget(Jours, 1, 2);
    grid->setColumnMinimumWidth(1, 200);
    layout->addLayout(grid);
    // The field's own search request and the F4 key of keyPressEvent lead to the same file choice.
    connect(Saisie[0], &ctl::StdSais::searchRequested, this, [this] { chooseFile(); });
    for (QRadioButton* option : Arch)
        connect(option, &QRadioButton::toggled, this, [this] { showOption(); });
    faxwindow::addQuitValidate(layout, this, Bouton, QStringLiteral("&Valider; F2 "), [this](int i) { Bouton_Click(i); });
    // Archiving is the option at opening. It is checked after the signals are connected, so the
    // fields and captions follow.
    Arch[1]->setChecked(true);
    showOption();
}

void frmArchFax::Ouvre()
{
    adjustSize();
    CentreFeuille(this);
    // The focus goes to the field of the checked option, since showOption has disabled the other
    // one.
    OuvreFeuille(manager_, this, Arch[1]->isChecked() ? Saisie[1] : Saisie[0]);
}

// Runs at each toggle and reads only the first button, as the two exclude each other: one field is
// enabled and the other is not.
void frmArchFax::showOption()
{
    const bool view = Arch[0]->isChecked();
    Saisie[0]->setEnabled(view);
    Saisie[1]->setEnabled(!view);
    drawOptionCaption(Arch[0], view);
    drawOptionCaption(Arch[1], !view);
    drawOptionCaption(Jours, !view);
}

void frmArchFax::chooseFile()
{
    const QDir data(company::RepertoireDonnees());
    // The `Archive` folder is proposed when the data directory has one, else the data directory
    // itself.
    const QString folder = data.exists(QStringLiteral("Archive")) ? data.filePath(QStringLiteral("Archive")) : data.path();
    OpenFileRequest request;
    request.title = QStringLiteral("Ouvrir un fichier archive...");
    request.initialFile = QDir(folder).filePath(QStringLiteral("*.Arc"));
    request.filter = QStringLiteral("Archives ZUV(*.Arc)|*.Arc");
    const auto chosen = modal::Seam<OpenFileRequest>::ask(request);
    // Giving up the choice, or naming a file that does not exist, empties the field, even when it
    // held a name before.
    Saisie[0]->SetText(chosen && QFile::exists(*chosen) ? *chosen : QString());
}

void frmArchFax::archive()
{
    // The entry is checked before its value is read below, so that a number the field refuses does
    // not reach the archiving.
    if (!Saisie[1]->validateEntry()) {
        AfficheErreurSaisie(Saisie[1]);
        return;
    }
    dao::Database* db = fax::faxDatabase();
    // Without an open fax database nothing is archived and the window stays open.
    if (!db)
        return;
    fax::archiveJournal(*db, int(Saisie[1]->valeur()), QDate::currentDate(), company::RepertoireDonnees());
    // The journal is reloaded once the archiving is done, so that the manager shows what is left
    // in it. The manager may be gone, and the archiving stands without it.
    if (manager_)
        manager_->InitJournal();
    close();
}

// The name may have been typed by hand, so it is checked here even though chooseFile accepts only
// existing files. Each refusal puts the focus back on the field and leaves the window open.
void frmArchFax::load()
{
    const QString file = Saisie[0]->Text().trimmed();
    if (file.isEmpty()) {
        AfficheMessage(QStringLiteral("i#Vous devez renseigner le fichier archive à récupérer !"), windowTitle());
        Saisie[0]->setFocus();
        return;
    }
    if (!QFile::exists(file)) {
        AfficheMessage(QStringLiteral("i#Fichier inexistant!@Tapez F4 pour voir la liste des fichiers valides."),
                       windowTitle());
        Saisie[0]->setFocus();
        return;
    }
    dao::Database* db = fax::faxDatabase();
    if (!db)
        return;
    fax::loadArchive(*db, file);
    // The manager turns to its archive display only after the file is loaded, so that it finds the
    // records in the database.
    if (manager_)
        manager_->SetModeArchive();
    close();
}

void frmArchFax::Bouton_Click(int index)
{
    if (index == 0) {
        close();
        return;
    }
    // Errors raised by either action go to handleErrors with the window's title; as close is the
    // last step of both, a raised error leaves the window open.
    handleErrors([this] { return windowTitle() + QStringLiteral(" (SLF)"); }, [&] {
        if (Arch[0]->isChecked())
            load();
        else
            archive();
    });
}

void frmArchFax::keyPressEvent(QKeyEvent* event)
{
    // F4 acts only while viewing is chosen, because the file field is disabled otherwise; the key
    // then follows the form's usual handling.
    if (event->key() == Qt::Key_F4 && Arch[0]->isChecked()) {
        chooseFile();
        return;
    }
    faxwindow::formKey(this, event);
}
