/*
 * Edits who may use which options, either with one company password for everybody or with named
 * users who each have a selection. Ouvre() checks the access right, then Charge() builds the
 * editor on the company database and fills the option list. From there RightsEntry values travel
 * from the editor to the fields through display() and back through entry(). updateStates() opens
 * the fields one after another as the earlier ones are filled. The Quit button and the closing of
 * the window both end in quit(), whose work is done once.
 */
#include "security/userforms/frmDroits.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "lists/choice/frmListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "security/rights/MenuRights.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"
#include "security/users/Login.h"
#include "security/users/RightsEditor.h"
#include "security/users/UserTable.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Bouton_Click() switches on the position in this table, so captions and cases must stay in the
// same order.
const char* const kCaptions[] = {"&Valider;F2", "&Copier;F5", "&Supprimer;F10", "&Quitter;Ech"};

} // namespace

frmDroits::frmDroits(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDroits"));
    setWindowTitle(QStringLiteral("Gestion des droits"));

    TxtSelectif = new ctl::StdSais(this);
    TxtSelectif->setObjectName(QStringLiteral("TxtSelectif"));
    TxtSelectif->setTypeChamp(entry::TypeChoice);
    TxtSelectif->setFormat(QStringLiteral("&Oui;&Non;#F"));
    connect(TxtSelectif, &QLineEdit::textChanged, this, [this] { updateStates(); });

    TxtNom = new ctl::StdSais(this);
    TxtNom->setObjectName(QStringLiteral("TxtNom"));
    TxtNom->setTypeChamp(entry::TypeText);
    TxtNom->setFormat(QStringLiteral("8;R;M"));
    connect(TxtNom, &QLineEdit::textChanged, this, [this] { updateStates(); });
    connect(TxtNom, &ctl::StdSais::lostFocus, this, [this] { nameLeft(); });
    connect(TxtNom, &ctl::StdSais::searchRequested, this, [this] { listUsers(); });

    TxtMotPasse = new ctl::StdSais(this);
    TxtMotPasse->setObjectName(QStringLiteral("TxtMotPasse"));
    TxtMotPasse->setTypeChamp(entry::TypeText);
    TxtMotPasse->setFormat(QStringLiteral("4;M"));
    connect(TxtMotPasse, &QLineEdit::textChanged, this, [this] { updateStates(); });

    LstDroits = new QListWidget(this);
    LstDroits->setObjectName(QStringLiteral("LstDroits"));
    LstDroits->setSelectionMode(QAbstractItemView::MultiSelection);
    LstDroits->setMinimumSize(320, 260);
    LstDroits->installEventFilter(this);
    // The state of the double-clicked row is spread to the whole list.
    connect(LstDroits, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { setAll(item->isSelected()); });

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Droits sélectifs :"), TxtSelectif);
    fields->addRow(QStringLiteral("Nom de l'utilisateur :"), TxtNom);
    fields->addRow(QStringLiteral("Mot de passe société :"), TxtMotPasse);

    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        Bouton << ctl::boutonIndexe(QString::fromUtf8(kCaptions[i]), i, this, [this](int n) { Bouton_Click(n); });
        Bouton.back()->setAutoDefault(false);
        buttons->addWidget(Bouton.back());
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(LstDroits, 1);
    layout->addLayout(buttons);
}

frmDroits::~frmDroits() = default;

frmDroits* frmDroits::Ouvre(QWidget* parent)
{
    // Any work or document of the company refuses the editor, on whichever
    // workstation it runs; the company being open does not.
    security::setOpenEntriesIgnored(true);
    const bool allowed = security::VerifieDroitAcces(security::kRightsManagement, QStringLiteral("{"));
    // Switched back before the answer is tested, so the refusal path does not leave the flag set.
    security::setOpenEntriesIgnored(false);
    if (!allowed)
        return nullptr;
    auto* form = new frmDroits(parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (!form->Charge()) {
        // Closing instead of deleting sends a close event, so quit() runs its closing steps here
        // too; WA_DeleteOnClose then frees the form.
        form->close();
        return nullptr;
    }
    OuvreFeuille(parent, form);
    return form;
}

bool frmDroits::Charge()
{
    db_ = companyDatabase();
    if (!db_)
        return false;
    return handleErrors(objectName() + QStringLiteral(" (FL)"), [this] {
        // The editor works on *db_, so db_ must be set first. It is also declared before editor_
        // in the class, and is therefore released after it.
        editor_ = std::make_unique<security::RightsEditor>(*db_);
        LstDroits->clear();
        // Rows follow the order of options(), and selections are exchanged by row number, so the
        // list must not be sorted or filtered.
        for (const security::RightsOption& o : editor_->options())
            LstDroits->addItem(o.label);
        resetForm();
    });
}

void frmDroits::display(const security::RightsEntry& e)
{
    // Each SetText below can fire textChanged, and updateStates() would then judge a half-filled
    // form. The flag holds it back until the fields agree, and one call at the end sets the
    // states.
    filling_ = true;
    TxtSelectif->SetText(e.selective ? QStringLiteral("O") : QStringLiteral("N"));
    TxtNom->SetText(e.name);
    TxtMotPasse->SetText(e.password);
    setSelection(e.selected);
    filling_ = false;
    updateStates();
}

security::RightsEntry frmDroits::entry() const
{
    security::RightsEntry e;
    e.selective = TxtSelectif->Text() == QLatin1String("O");
    e.name = TxtNom->Text();
    e.password = TxtMotPasse->Text();
    e.selected = selection();
    return e;
}

QList<bool> frmDroits::selection() const
{
    QList<bool> selected;
    for (int i = 0; i < LstDroits->count(); ++i)
        selected << LstDroits->item(i)->isSelected();
    return selected;
}

void frmDroits::setSelection(const QList<bool>& selected)
{
    // A row without a flag of its own counts as selected: with two flags and five options, the
    // last three rows are selected, and an empty list selects them all.
    for (int i = 0; i < LstDroits->count(); ++i)
        LstDroits->item(i)->setSelected(selected.value(i, true));
}

void frmDroits::resetForm()
{
    display(editor_->reset());
}

void frmDroits::updateStates()
{
    if (filling_)
        return;
    // With "O" and no name, only the name field is open; a name opens the password, and a password
    // opens the option list. With any other value the password is open at once, while name and
    // list stay closed.
    const bool selective = TxtSelectif->Text() == QLatin1String("O");
    const bool named = !TxtNom->text().trimmed().isEmpty();
    TxtNom->setEnabled(selective);
    TxtMotPasse->setEnabled(!selective || named);
    LstDroits->setEnabled(selective && named && !TxtMotPasse->text().trimmed().isEmpty());
}

void frmDroits::nameLeft()
{
    // The field can lose the focus before Charge() has created the editor.
    if (closed_ || !editor_ || TxtNom->Text().trimmed().isEmpty())
        return;
    handleErrors(objectName() + QStringLiteral(" (NLF)"), [this] {
        // When nothing is loaded the fields keep what was typed, so a new user can be entered
        // under that name.
        if (const std::optional<security::RightsEntry> e = editor_->load(TxtNom->Text()))
            display(*e);
    });
}

bool frmDroits::chooseUser(QString& name)
{
    const QStringList names = security::userNames(*db_);
    if (names.isEmpty()) {
        AfficheMessage(QStringLiteral("i#Aucun utilisateur n'a été défini."), QStringLiteral("Utilisateur"));
        return false;
    }
    lists::frmListe liste(this);
    for (const QString& n : names)
        liste.AddListe(n);
    int position = 0;
    // A result of zero or less counts as no choice, and the callers then leave the form untouched.
    return liste.GetChoix(QStringLiteral("Utilisateurs"), name, position) > 0;
}

void frmDroits::listUsers()
{
    // The name is closed when rights are not selective, and picking a user would then make no
    // sense.
    if (!TxtNom->isEnabled())
        return;
    handleErrors(objectName() + QStringLiteral(" (LU)"), [this] {
        QString name;
        if (!chooseUser(name))
            return;
        if (const std::optional<security::RightsEntry> e = editor_->load(name))
            display(*e);
        TxtMotPasse->setFocus();
    });
}

void frmDroits::Bouton_Click(int index)
{
    if (closed_)
        return;
    handleErrors(objectName() + QStringLiteral(" (BC)"), [&] {
        switch (index) {
        case 0: validate(); break;
        case 1: copy(); break;
        case 2: remove(); break;
        case 3: quit(); break;
        default: break;
        }
    });
}

void frmDroits::validate()
{
    // Taken before resetForm() overwrites the fields, because the chosen mode is still needed
    // afterwards.
    const security::RightsEntry e = entry();
    if (editor_->validate(e) != security::RightsEditor::Outcome::Saved)
        return;
    resetForm();
    // Without selective rights there is no named user any more, so the running session gets all
    // rights and loses its user name. This has to come before quit(), which applies the rights. In
    // selective mode the window stays open for the next user.
    if (!e.selective) {
        security::grantAllRights();
        security::rightsState().userName.clear();
        quit();
        return;
    }
    TxtNom->setFocus();
}

void frmDroits::copy()
{
    QString name;
    if (!chooseUser(name))
        return;
    AfficheEtat(QStringLiteral("Copie des droits en cours ..."));
    // Only the selection is copied; the name and password already typed stay as they are.
    if (const std::optional<security::RightsEntry> e = editor_->load(name))
        setSelection(e->selected);
    AfficheEtat(QString());
    updateStates();
}

void frmDroits::remove()
{
    if (!editor_->remove(TxtNom->Text()))
        return;
    resetForm();
    TxtNom->setFocus();
}

void frmDroits::setAll(bool selected)
{
    // Searching for the opposite state shows whether there is work to do: when selecting all, a
    // list with no unselected row returns here.
    if (!LstDroits->isEnabled() || !selection().contains(!selected))
        return;
    for (int i = 0; i < LstDroits->count(); ++i)
        LstDroits->item(i)->setSelected(selected);
}

void frmDroits::quit()
{
    if (closed_)
        return;
    // Set first, because close() below sends a close event that calls quit() again.
    closed_ = true;
    security::TravailExclusifEnCours(security::kRightsManagement);
    security::AppliqueDroitsUtilisateur();
    LibereFeuille(this);
    close();
}

bool frmDroits::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == LstDroits && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Up on the first row, or with no current row (-1), goes back to the password field; on
        // lower rows the list moves as usual.
        if (k->key() == Qt::Key_Up && LstDroits->currentRow() <= 0) {
            TxtMotPasse->setFocus();
            return true;
        }
        // F7 gives all rows the opposite of the current row's state: on an unselected row
        // everything becomes selected, on a selected one everything is cleared.
        if (k->key() == Qt::Key_F7) {
            const QListWidgetItem* current = LstDroits->currentItem();
            if (current)
                setAll(!current->isSelected());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmDroits::keyPressEvent(QKeyEvent* e)
{
    // Handled before the form's shortcuts, and only while the name has the focus.
    if (e->key() == Qt::Key_F4 && TxtNom->hasFocus()) {
        listUsers();
        e->accept();
        return;
    }
    int key = ctl::virtualKey(e);
    GereToucheFeuille(this, key, 0);
    e->accept();
}

void frmDroits::closeEvent(QCloseEvent* e)
{
    quit();
    e->accept();
}
