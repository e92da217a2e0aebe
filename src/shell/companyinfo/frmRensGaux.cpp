/*
 * Shows and edits the general information of a company: its folder name, address, codes, logo and
 * note, plus the CSO fields when the distributor link is on. CodeAGerer() starts it, Charge()
 * opens session_ and fills the fields from identity_, and save() gathers them back into identity_
 * for the session to store. The folder name goes its own way and is renamed as soon as its field
 * is left. nouveau_ marks a company being created, whose links and menu are set up once, whether
 * the window is saved, quit or just closed.
 */
#include "shell/companyinfo/frmRensGaux.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "company/vat/StartingVatCodes.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/records/Fiche.h"
#include "dialogs/addressfields/Completions.h"
#include "dialogs/menus/frmPopupMenu.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int kFolderField = 0;
constexpr int kNameField = 1;
constexpr int kPostcodeField = 4;
constexpr int kApeField = 10;
constexpr int kTradeRegisterField = 11;
constexpr int kPasswordField = 14;
constexpr int kPageDown = 34;
const QString kCaption = QStringLiteral("Renseignements généraux");

const char* const kLabels[15] = {"Nom du dossier:", "Raison sociale:", "Adresse:", "", "Code postal / Ville:", "",
                                 "Téléphone:", "Télécopie:", "E Mail:", "Siret:", "Code APE:", "N° Reg. Com.:",
                                 "Catégorie:", "Numéro de compte:", "Mot de passe:"};

// Gives the entry format of field `index`, from 0 to 14. Slot 12 of the table is null because that
// field is a list of choices, answered separately before the table is read.
QString fieldFormat(int index)
{
    static const char* const formats[15] = {
        "A8 Car=m ", "A30 Car=m ", "A30 Car=m ", "A30 ", "A10 Car=m ", "A25 Car=m ", "A30 Car=m ", "A30 Car=m ",
        "A50 Car=m ", "A14 Car=m ", "A5 Car=m ", "A30 Car=m ", nullptr, "A6 plg=[0-9]*", "A10"};
    if (index == 12)
        return QStringLiteral("M \"&A- Artisans < 5; &B- Artisans 5 à 10; &C- Artisans + 10;&D- Ent. Elect. Nat.;"
                              "&E- Usines Agro Alim;&F- Usines Non Aliment;&G- Nationaux;&H- Sect. Tertiaire;"
                              "&J- Magasins Vente;&K- Tableau Tiers;&L- Loisirs;&M- Prescripteurs;&N- Divers\" Rch=F ");
    return QString::fromUtf8(formats[index]);
}


} // namespace

// Does nothing until it is assigned, so the window can run without a menu to open.
std::function<void(const QString&)> frmRensGaux::openMenu = [](const QString&) {};

frmRensGaux::frmRensGaux(QWidget* parent)
    : SettingsSheet(QStringLiteral("frmRensGaux"), kCaption, company::kInformationWork, parent)
{
    setResetOnActivation(true);
    build();
}

void frmRensGaux::build()
{
    auto* grid = new QGridLayout;
    for (int i = 0; i <= kTradeRegisterField; ++i) {
        auto* field = new ctl::StdSais(this);
        field->setObjectName(QStringLiteral("Saisie%1").arg(i));
        field->setEntryFormat(fieldFormat(i));
        Saisie[size_t(i)] = field;
    }
    int row = 0;
    for (int i = 0; i <= kTradeRegisterField; ++i) {
        // Field 5 was already placed with field 4. Skipping it before `row` advances leaves no
        // gap: field 4 sits in row 4 and field 6 in row 5.
        if (i == kPostcodeField + 1)
            continue; // beside the postcode
        // Field 3 has an empty label: it continues the address and still takes a row of its own.
        if (kLabels[i][0] != '\0')
            grid->addWidget(new QLabel(QString::fromUtf8(kLabels[i]), this), row, 0);
        if (i == kPostcodeField) {
            auto* pair = new QHBoxLayout;
            pair->addWidget(Saisie[size_t(i)], 1);
            pair->addWidget(Saisie[size_t(i + 1)], 3);
            grid->addLayout(pair, row, 1);
        } else {
            grid->addWidget(Saisie[size_t(i)], row, 1);
        }
        ++row;
    }

    InfoCSO = new QGroupBox(QStringLiteral("CSO"), this);
    InfoCSO->setObjectName(QStringLiteral("InfoCSO"));
    auto* cso = new QGridLayout(InfoCSO);
    // These fields are children of the group box, so hiding or disabling the box does the same to
    // them. Fields 12 to 14 take its rows 0 to 2.
    for (int i = 12; i <= kPasswordField; ++i) {
        auto* field = new ctl::StdSais(InfoCSO);
        field->setObjectName(QStringLiteral("Saisie%1").arg(i));
        field->setEntryFormat(fieldFormat(i));
        Saisie[size_t(i)] = field;
        cso->addWidget(new QLabel(QString::fromUtf8(kLabels[i]), InfoCSO), i - 12, 0);
        cso->addWidget(field, i - 12, 1);
    }
    InfoCSO->hide();

    Logo = new QLabel(this);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setFixedSize(160, 120);
    Logo->setFrameShape(QFrame::Box);
    Logo->setAlignment(Qt::AlignCenter);
    // Without tracking, Qt reports moves only while a button is pressed, and the hint would not
    // appear on hovering.
    Logo->setMouseTracking(true);
    Logo->installEventFilter(this);
    TxtLogo = new QLabel(QStringLiteral("Cliquer ici pour\ninsérer le logo\nde la société"), Logo);
    TxtLogo->setObjectName(QStringLiteral("TxtLogo"));
    TxtLogo->setAlignment(Qt::AlignCenter);
    // The hint covers the whole logo, so the mouse must pass through it for eventFilter() to see
    // moves and clicks on Logo.
    TxtLogo->setAttribute(Qt::WA_TransparentForMouseEvents);
    TxtLogo->setGeometry(Logo->rect());
    TxtLogo->hide();

    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(Logo);
    side->addStretch();
    top->addLayout(side);

    Libelle[0] = new QLabel(this);
    Libelle[0]->setObjectName(QStringLiteral("Libelle0"));
    Note = new ctl::StdBout(QStringLiteral(";PgDn"), this);
    Note->setObjectName(QStringLiteral("Note"));
    connect(Note, &QPushButton::clicked, this, [this] { openNote(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Dernière sauvegarde:"), this));
    bottom->addWidget(Libelle[0]);
    bottom->addStretch();
    // Nothing else on the form says where this note goes.
    auto* noteCaption = new QLabel(QStringLiteral("Note (mentions légales), imprimée au pied des devis, factures et avoirs :"), this);
    noteCaption->setObjectName(QStringLiteral("NoteCaption"));
    noteCaption->setBuddy(Note);
    bottom->addWidget(noteCaption);
    bottom->addWidget(Note);
    // Button 1 saves and button 0 quits, the numbers Bouton_Click() receives.
    addValidateQuit(bottom, Bouton[1], Bouton[0], [this](int n) { Bouton_Click(n); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(InfoCSO);
    layout->addLayout(bottom);

    // The CSO fields are connected as well, though they may stay hidden. `i` is captured by value,
    // so each field reports its own index.
    for (int i = 0; i <= kPasswordField; ++i) {
        connect(Saisie[size_t(i)], &ctl::StdSais::gotFocus, this, [this, i] { fieldEntered(i); });
        connect(Saisie[size_t(i)], &ctl::StdSais::lostFocus, this, [this, i] { fieldLeft(i); });
    }
    // Moves outside the logo must reach mouseMoveEvent() with no button pressed, since that is
    // what hides the hint.
    setMouseTracking(true);
}

// Loads the window in steps, each run only if the one before succeeded; loadEnded() receives the
// overall result. The session must be open before the field width is asked for and before fill(),
// and distributeur_ must be known before fill() decides on the CSO fields.
bool frmRensGaux::Charge()
{
    bool ok = registerWork() && handleErrors(kCaption + QStringLiteral(" (FL)"), [this] {
        adresse_ = address::completeAddress(Saisie[kPostcodeField], Saisie[kPostcodeField + 1]);
        session_.open();
        // Today's APE codes take 5 characters ("4321A"); a company not yet
        // reorganised holds 4.
        if (const int ape = session_.fieldWidth(QStringLiteral("APE")); ape < 5)
            Saisie[size_t(kApeField)]->setEntryFormat(QStringLiteral("A%1 Car=m ").arg(ape));
        distributeur_ = company::distributorLinkOn();
        InfoCSO->setVisible(distributeur_);
        InfoCSO->setEnabled(distributeur_);
        if (forms::mainWindow())
            setWindowIcon(forms::mainWindow()->windowIcon());
    });
    ok = ok && handleErrors([this] { return windowTitle() + QStringLiteral(" (DZ)"); }, [this] { fill(); });
    ok = ok && handleErrors(kCaption + QStringLiteral(" (FL)"), [this] { CentreFeuille(this); });
    return loadEnded(ok);
}

// Opens the window on the current company; `op` 0 means that it has just been created. A blank
// code does nothing.
void frmRensGaux::CodeAGerer(int op, const QString& code)
{
    if (code.trimmed().isEmpty())
        return;
    if (op == 0) {
        // The standard rate among those a company starts with: code 1 is
        // the reduced rate there.
        EcritTvaDefaut(company::kStartingDefaultVatCode);
        // Set before Charge(), because fill() passes it on to the session.
        nouveau_ = true;
    }
    if (Charge())
        OuvreFeuille(forms::mainWindow(), this);
}

void frmRensGaux::fill()
{
    identity_ = session_.fill(nouveau_);
    // While this is set, fieldLeft() ignores fields losing the focus, so filling them cannot start
    // a rename or a validation.
    loading_ = true;
    Saisie[kFolderField]->SetText(currentFolderName());
    // Field 0 is the folder name, which identity_.fields does not hold, hence the shift by one:
    // fields[0] goes to Saisie[1].
    for (size_t i = 0; i < identity_.fields.size(); ++i)
        Saisie[i + 1]->SetText(identity_.fields[i]);
    if (distributeur_) {
        Saisie[13]->SetText(identity_.numCptCSO);
        Saisie[12]->SetText(identity_.categorieCSO);
        Saisie[14]->SetText(identity_.motPasseCSO);
    }
    Libelle[0]->setText(identity_.lastBackup);
    OuvreMemo(5, this, Note, identity_.note);
    // The logo now matches what is stored, so logoChanged_ is cleared before showLogo(), which
    // then drops a path it cannot load.
    logoPath_ = identity_.logo;
    logoChanged_ = false;
    showLogo();
    loading_ = false;
}

void frmRensGaux::showLogo()
{
    QPixmap picture;
    // The test also loads the picture. An empty path skips the load and leaves the picture null,
    // which clears the label below.
    if (!logoPath_.isEmpty() && !picture.load(logoPath_) && !logoChanged_)
        logoPath_.clear(); // a stored logo that cannot be read is no logo
    if (picture.isNull())
        Logo->clear();
    else
        Logo->setPixmap(picture.scaled(Logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}


void frmRensGaux::fieldEntered(int index)
{
    // Kept so that fieldLeft() can tell whether the folder name was really changed.
    former_[size_t(index)] = Saisie[size_t(index)]->Text();
    AfficheEtat(QString());
}

void frmRensGaux::fieldLeft(int index)
{
    if (loading_ || !leaveChecked(Bouton[0]))
        return;
    // `field` is examined inside the guard, so an error raised by a check or by the rename is
    // reported under this window's own mark.
    guard(" (SLF)", [&] {
        ctl::StdSais* field = Saisie[size_t(index)];
        if (!entryAccepted(field))
            return;
        // Only a changed folder name starts a rename; merely passing through the field does not.
        if (index == kFolderField && field->Text() != former_[size_t(index)])
            folderNameLeft();
        // The last field in use depends on the CSO group: 14 when it is shown, 11 otherwise.
        // Leaving that field is what may validate the window.
        const int last = distributeur_ ? kPasswordField : kTradeRegisterField;
        if (index == last)
            validateOnEnter();
    });
}

// Renames the company's folder at once, without waiting for save(), so quitting afterwards does
// not undo it.
void frmRensGaux::folderNameLeft()
{
    ctl::StdSais* field = Saisie[kFolderField];
    const QString ancien = currentFolderName();
    const QString nouveau = field->Text().trimmed();
    field->SetText(nouveau);
    // A change of case alone is not a rename: with "DUPONT" current, typing "Dupont" puts "DUPONT"
    // back.
    if (nouveau.compare(ancien, Qt::CaseInsensitive) == 0) {
        field->SetText(ancien);
        return;
    }
    if (nouveau.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Le nom du dossier ne peut être vide !"), QStringLiteral("Société"));
        // The old name returns and the focus stays in the field, so the user can type another.
        field->SetText(ancien);
        field->GardeFocus();
        field->SetFocus();
        return;
    }
    // When the rename does not go through, the field shows the name still in force.
    if (!session_.renameFolder(nouveau))
        field->SetText(currentFolderName());
    // The text now shown becomes the reference, so leaving the field again unchanged does not
    // repeat the rename.
    former_[kFolderField] = field->Text();
}

void frmRensGaux::Bouton_Click(int index)
{
    if (index == 1)
        guard(" (DZ)", [this] { save(); });
    else
        guard(" (BC)", [this] { quit(); });
}

void frmRensGaux::save()
{
    // The company name is the one field required here. The test comes before identity_ is touched,
    // so a refusal leaves it unchanged.
    if (Saisie[kNameField]->Text().trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#La zone 'Raison Sociale' doit être renseignée !"), windowTitle());
        Saisie[kNameField]->setFocus();
        return;
    }
    for (size_t i = 0; i < identity_.fields.size(); ++i)
        identity_.fields[i] = Saisie[i + 1]->Text();
    // With the link off, the CSO fields were never filled. Copying them would replace the values
    // in identity_ with blanks.
    if (distributeur_) {
        identity_.categorieCSO = Saisie[12]->Text();
        identity_.numCptCSO = Saisie[13]->Text();
        identity_.motPasseCSO = Saisie[14]->Text();
    }
    identity_.logo = logoPath_;
    // Any result but 0 leaves the window open with its entries, and nouveau_ and logoChanged_
    // still set for another try.
    if (session_.save(identity_, distributeur_, logoChanged_) != 0)
        return;
    logoPath_ = identity_.logo;
    logoChanged_ = false;
    // A new company needs its links set up; an existing one only has its settings read again.
    if (nouveau_)
        InitialiseLiens();
    else
        ChargeParametresSociete();
    if (nouveau_)
        openMenu(QString());
    // Cleared before unloading, so that finishNewCompany(), which release() also calls, does not
    // set up the links a second time.
    nouveau_ = false;
    unload();
}

void frmRensGaux::quit()
{
    finishNewCompany();
    unload();
}

// A new company left without saving still gets its links and the menu.
void frmRensGaux::finishNewCompany()
{
    if (!nouveau_)
        return;
    // Cleared first, so the work is done at most once even though both quit() and release() come
    // here. If a step below throws, it is not tried again.
    nouveau_ = false;
    InitialiseLiens();
    openMenu(QString());
}

void frmRensGaux::openNote()
{
    OuvreMemo(1, this, Note, identity_.note, QStringLiteral("Note [Renseignements généraux]"));
}

void frmRensGaux::logoClicked()
{
    // With no logo there is nothing to change or remove, so the click goes straight to the file
    // choice.
    if (logoPath_.isEmpty()) {
        TxtLogo->hide();
        chooseLogo();
        return;
    }
    AfficheEtat(QString());
    frmPopupMenu& pop = frmPopupMenu::instance();
    pop.Affiche(pop.MnuGestImg, Logo->mapToGlobal(QPoint(0, Logo->height())));
    const QString titre = pop.MnuTitre();
    const int index = pop.Mnuindex();
    // No title or a negative index means that the menu was left without a choice.
    if (titre.isEmpty() || index < 0)
        return;
    if (index == 0) {
        chooseLogo();
    } else if (index == 1) {
        logoPath_.clear();
        // Removing the logo is a change too: save() then passes an empty path together with this
        // flag.
        logoChanged_ = true;
        Logo->clear();
    }
}

void frmRensGaux::chooseLogo()
{
    OpenFileRequest request;
    request.title = QStringLiteral("Choix du logo de la société");
    request.initialFile = QStringLiteral("*.bmp");
    request.filter = QStringLiteral("Images BMP|*.BMP");
    const auto chosen = modal::Seam<OpenFileRequest>::ask(request);
    // A cancelled or empty choice keeps the present logo and does not mark it as changed.
    if (!chosen || chosen->isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    logoPath_ = *chosen;
    // Set before showLogo(), which clears an unreadable path only when the logo is unchanged.
    logoChanged_ = true;
    showLogo();
    QApplication::restoreOverrideCursor();
}

bool frmRensGaux::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Logo) {
        if (e->type() == QEvent::MouseMove) {
            // The hint invites a first logo; once there is one, the status line explains what a
            // click does.
            if (logoPath_.isEmpty())
                TxtLogo->show();
            else
                AfficheEtat(QStringLiteral("Cliquer sur l'image pour modifier ou supprimer le logo de la société"));
            return true; // not the window's: that would hide the hint again
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            guard(" (BC)", [this] { logoClicked(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmRensGaux::mouseMoveEvent(QMouseEvent* e)
{
    // The pointer is off the logo here, so both the hint and the status text go.
    TxtLogo->hide();
    AfficheEtat(QString());
    QWidget::mouseMoveEvent(e);
}

bool frmRensGaux::ownKey(QKeyEvent* e, int key)
{
    // The note button shows PgDn as its key.
    if (key == ctl::VkF12 || (key == kPageDown && e->modifiers() == Qt::NoModifier)) {
        openNote();
        return true;
    }
    return escapeCharacterOnly(e, key);
}

void frmRensGaux::release()
{
    // The completion object is dropped before the session closes.
    adresse_ = nullptr;
    // The close box of a new company's window still sets up its links.
    // Nothing here may keep the window open: errors are ignored.
    try {
        // After save() or quit() this does nothing, because nouveau_ is already cleared.
        finishNewCompany();
    } catch (...) {
    }
    // Closed last, and reached even when the step above fails, since its exceptions stop there.
    session_.close();
}
