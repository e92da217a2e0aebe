/*
 * Runs the search window as a call that waits: the static entry asks the test responder first,
 * otherwise builds a form, sets it up and pumps events until a flag says the user is done. The
 * lists feed one another: a new drive moves the folder list, a new folder refills the label and
 * the file list, and the typed pattern filters the files. Buttons, double click, Enter and the
 * close box only set flags; the waiting loop reads them, takes the result and releases the form.
 */
#include "dialogs/filesearch/frmSeekFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include "core/errors/GereErreur.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "dialogs/filesearch/DirListBox.h"
#include "dialogs/filesearch/DriveListBox.h"
#include "dialogs/filesearch/FileListBox.h"
#include "dialogs/filesearch/SeekFilePath.h"
#include "dialogs/filesearch/SeekFileRequest.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdLabel.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"

namespace {

const QString kDefaultTitle = QStringLiteral("Ouvrir");

QString programFolder() { return QCoreApplication::applicationDirPath(); }

} // namespace

frmSeekFile::frmSeekFile(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmSeekFile"));
    setWindowTitle(kDefaultTitle);

    Drives = new DriveListBox(this);
    Drives->setObjectName(QStringLiteral("Drives"));
    Chemin = new DirListBox(this);
    Chemin->setObjectName(QStringLiteral("Chemin"));
    Fichier = new FileListBox(this);
    Fichier->setObjectName(QStringLiteral("Fichier"));
    Saisie = new ctl::StdSais(this);
    Saisie->setObjectName(QStringLiteral("Saisie"));
    Saisie->setEntryFormat(QStringLiteral("A30000 Sel=-1"));
    Repertoire = new ctl::StdLabel(this);
    Repertoire->setObjectName(QStringLiteral("Repertoire"));
    Repertoire->setWordWrap(true);
    // The order counts: the layout below and prepare() reach these labels by position, 0 for
    // drives, 1 for file, 2 for folder.
    for (const QString& caption : {QStringLiteral("Lecteurs:"), QStringLiteral("Fichier :"),
                                   QStringLiteral("Répertoire:")}) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("Texte%1").arg(Texte.size()));
        Texte << label;
    }
    Bouton = {new ctl::StdBout(QStringLiteral("&Quitter;Ech"), this),
              new ctl::StdBout(QStringLiteral("&Valider;F2"), this)};

    auto* grid = new QGridLayout;
    grid->addWidget(Texte[2], 0, 0);
    grid->addWidget(Repertoire, 1, 0);
    grid->addWidget(Chemin, 2, 0);
    grid->addWidget(Texte[0], 3, 0);
    grid->addWidget(Drives, 4, 0);
    grid->addWidget(Texte[1], 0, 1);
    grid->addWidget(Saisie, 1, 1);
    grid->addWidget(Fichier, 2, 1, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Validate is added first and so stands before Quit, while the indexes keep their meaning for
    // Bouton_Click. Both buttons share one object name; the "Index" property tells them apart.
    for (int i : {1, 0}) {
        Bouton[i]->setObjectName(QStringLiteral("Bouton"));
        Bouton[i]->setProperty("Index", i);
        buttons->addWidget(Bouton[i]);
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(560, 360);

    connect(Saisie, &QLineEdit::textChanged, this, [this] { Saisie_Change(); });
    connect(Chemin, &DirListBox::Change, this, [this] { Chemin_Change(); });
    connect(Drives, &DriveListBox::Change, this, [this] { Drives_Change(); });
    connect(Fichier, &QListWidget::itemDoubleClicked, this, [this] {
        if (Fichier->count() > 0)
            Bouton_Click(1);
    });
    connect(Fichier, &FileListBox::enterPressed, this, [this] { validateFromFileList(); });
    // Keys go to the child that has the focus, so the form must filter every child to see them
    // first. The loop runs once: a child created after it would escape the form's keys.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

frmSeekFile::~frmSeekFile() { release(); }

QString frmSeekFile::Recherche(QWidget* caller, bool fileMode, const QString& startPath, const QString& title)
{
    SeekFileRequest request{fileMode, startPath, title.isEmpty() ? kDefaultTitle : title};
    if (const auto answer = modal::Seam<SeekFileRequest>::ask(request))
        return *answer;
    frmSeekFile form;
    return form.run(caller, fileMode, startPath, title);
}

// Waits in its own event loop until m_done is set. An error raised while opening or waiting is
// reported, the form is released and the answer is empty, as when the user leaves.
QString frmSeekFile::run(QWidget* caller, bool fileMode, const QString& startPath, const QString& title)
{
    // The flags are set back before anything is shown, so an earlier outcome cannot end the loop
    // or pass for a choice.
    m_done = false;
    m_validated = false;
    m_released = false;
    if (!title.isEmpty())
        setWindowTitle(title);
    m_caller = caller;
    m_fileMode = fileMode;
    prepare(fileMode, startPath);
    try {
        open(caller);
        // An event handled in the loop may destroy the form. The pointer then turns null, and
        // run() returns without touching a member.
        QPointer<frmSeekFile> alive(this);
        // WaitForMoreEvents sleeps until something happens, so waiting does not keep the processor
        // busy.
        while (alive && !m_done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!alive)
            return QString();
        const QString chosen = m_validated ? result() : QString();
        release();
        return chosen;
    } catch (const runtime::RuntimeError& e) {
        GereErreur(windowTitle() + QStringLiteral(" (R)"), e);
        release();
        return QString();
    }
}

void frmSeekFile::prepare(bool fileMode, const QString& startPath)
{
    if (!fileMode) {
        Texte[1]->hide();
        Saisie->hide();
        Fichier->hide();
        resize(width() - Fichier->width() / 2, height());
    }
    const SeekFileStart start = splitStartPath(startPath, fileMode);
    // Errors are ignored while the window is set up: a missing folder opens
    // on the program's own.
    try {
        Chemin->setPath(start.folder.isEmpty() ? programFolder() : start.folder);
    } catch (const runtime::RuntimeError&) {
        try {
            Chemin->setPath(programFolder());
        } catch (const runtime::RuntimeError&) {
            // The list opens on whatever folder it has.
        }
    }
    {
        // The drive list is only brought in line with the folder here; without the blocker its
        // Change signal would run Drives_Change and could move the folder.
        const QSignalBlocker quiet(Drives);
        Drives->setDrive(Chemin->Path());
    }
    // Called directly so that label and file list are filled whether or not setPath signalled a
    // change. It needs m_fileMode, which run() sets beforehand.
    Chemin_Change();
    if (fileMode) {
        Saisie->SetText(QStringLiteral("*.*"));
        // Comes after the folder and the pattern are set, since both decide what the list holds;
        // it replaces the first row that Chemin_Change selected.
        if (!start.file.isEmpty())
            Fichier->selectName(start.file);
    }
}

// In file mode an empty list gives the folder with its "/" and no name. In folder mode a
// highlighted subfolder wins over the open folder, so the user need not enter it before
// validating.
QString frmSeekFile::result() const
{
    if (m_fileMode)
        return fileModeResult(Chemin->Path(), Fichier->count() > 0 ? Fichier->selectedFile() : QString());
    const QString sub = Chemin->highlightedSubFolder();
    return sub.isEmpty() ? Chemin->Path() : sub;
}

void frmSeekFile::open(QWidget* caller)
{
    CentreFeuille(this);
    // Not modal: the form table keeps the caller disabled while we are up.
    OuvreFeuille(caller, this, nullptr, 0);
    if (m_fileMode)
        Saisie->setFocus();
    else
        Chemin->setFocus();
}

// Both run() and the destructor come here; m_released turns the second call into nothing, so the
// form leaves the form table once per run.
void frmSeekFile::release()
{
    if (m_released)
        return;
    m_released = true;
    m_caller = nullptr;
    hide();
    LibereFeuille(this);
}

// Clicks, double clicks and Enter in the file list all end here. Nothing is closed: the loop in
// run() sees m_done and does the rest. A call while the window is not the active one is dropped.
void frmSeekFile::Bouton_Click(int index)
{
    if (!isActiveWindow())
        return;
    m_validated = index == 1;
    m_done = true;
}

void frmSeekFile::closeEvent(QCloseEvent* e)
{
    // The event is refused because run() still has to read the lists and release the form.
    // m_validated is left alone, so closing without having validated gives an empty path.
    e->ignore();
    m_done = true;
}

void frmSeekFile::Saisie_Change()
{
    // A blank pattern counts as "*.*", so clearing the box shows all files instead of none.
    const QString pattern = runtime::Trim(Saisie->text());
    Fichier->setPattern(pattern.isEmpty() ? QStringLiteral("*.*") : pattern);
}

void frmSeekFile::Chemin_Change()
{
    Repertoire->setCaption(Chemin->Path());
    if (!m_fileMode)
        return;
    Fichier->setPath(Chemin->Path());
    // The first file is selected at once, so validating straight after a change of folder already
    // gives a file name.
    if (Fichier->count() > 0) {
        Fichier->setCurrentRow(0);
        Fichier->item(0)->setSelected(true);
    }
}

void frmSeekFile::Drives_Change()
{
    // Setting the folder or showing a message below can bring another drive change; the guard
    // drops it until this one is finished.
    if (m_inDriveChange)
        return;
    m_inDriveChange = true;
    const QString drive = Drives->Drive();
    try {
        // When the drive's root is already open, setPath is not called below. Switching to another
        // pattern and back gives the file list a change to react to.
        if (Chemin->Path() == drive) {
            const QString pattern = Fichier->Pattern();
            Fichier->setPattern(QStringLiteral("*.ZWX"));
            Fichier->setPattern(pattern);
        }
        // Choosing the drive already in use keeps the current folder.
        if (DriveListBox::driveOf(Chemin->Path(), Drives->roots()) != drive)
            Chemin->setPath(drive);
    } catch (const runtime::RuntimeError& e) {
        AfficheMessage(QStringLiteral("i#") + e.description(), windowTitle());
        // The drive is put back without a signal, so the correction does not start another change.
        const QSignalBlocker quiet(Drives);
        Drives->setDrive(programFolder());
    }
    m_inDriveChange = false;
}

void frmSeekFile::validateFromFileList()
{
    // Unlike the validate button, Enter in the list needs a selected file.
    if (Fichier->count() > 0 && !Fichier->selectedFile().isEmpty())
        Bouton_Click(1);
}

bool frmSeekFile::formKeyDown(QKeyEvent* e)
{
    int code = ctl::virtualKey(e);
    // The form's key handler may set the code to 0, so the first value is kept to tell a key that
    // was taken from one that had no code at all.
    const int before = code;
    const int shift = int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    GereToucheFeuille(this, code, shift);
    // F2 and Esc belong to the buttons; a key set to 0 was taken.
    return (before != 0 && code == 0) || ((before == ctl::VkEscape || before == ctl::VkF2) && shift == 0);
}

bool frmSeekFile::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The form's own keys come first, whichever child has the focus.
    if (formKeyDown(key))
        return true;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter opens the highlighted folder instead of validating, and is consumed even when that
    // folder is already open or cannot be opened. Shift+Enter falls through to the control
    // character test.
    if (watched == Chemin && enter && !(key->modifiers() & Qt::ShiftModifier)) {
        const QString target = Chemin->highlighted();
        if (target != Chemin->Path()) {
            try {
                Chemin->setPath(target);
            } catch (const runtime::RuntimeError& e) {
                AfficheMessage(QStringLiteral("i#") + e.description(), windowTitle());
            }
        }
        return true;
    }
    if (watched == Fichier && enter)
        return QWidget::eventFilter(watched, event); // the list validates
    // Control characters other than Backspace are swallowed; Tab still moves.
    const QString text = key->text();
    if (!text.isEmpty() && text[0].unicode() <= 27 && text[0].unicode() != 8 && key->key() != Qt::Key_Tab
        && key->key() != Qt::Key_Backtab)
        return true;
    return QWidget::eventFilter(watched, event);
}
