/*
 * Decides whether the user may go on, after planLogin() has told what the company asks for:
 * nothing, a company password, or a user name with its password. expected_ and rights_ hold the
 * password to match and the rights it brings; prepare() sets them from the plan, and nameLeft()
 * replaces them when a known user is entered. validate() compares the password and counts the
 * failures. Every ending passes through finish(), and GetPassWord() then reads the outcome from
 * the form, which still exists after exec().
 */
#include "security/userforms/frmPassWord.h"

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
#include "security/users/Login.h"
#include "security/users/UserTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

namespace {

constexpr int kMaxAttempts = 3;
constexpr int kLabelX = 12;
constexpr int kFieldX = 150;
constexpr int kNameY = 14;
constexpr int kPasswordY = 44;
// The company password takes the place left by the hidden name.
constexpr int kCompanyShift = 12;

} // namespace

frmPassWord::frmPassWord(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPassWord"));
    setWindowTitle(QStringLiteral("Mot de passe"));
    setFixedSize(330, 120);

    LblNom = new QLabel(QStringLiteral("Nom utilisateur:"), this);
    LblNom->setObjectName(QStringLiteral("LblNom"));
    LblNom->move(kLabelX, kNameY + 4);
    TxtNom = new ctl::StdSais(this);
    TxtNom->setObjectName(QStringLiteral("TxtNom"));
    TxtNom->setEntryFormat(QStringLiteral("A8 Car=M RCH"));
    TxtNom->setGeometry(kFieldX, kNameY, 120, 24);
    connect(TxtNom, &QLineEdit::textChanged, this, [this] { nameChanged(); });
    connect(TxtNom, &ctl::StdSais::lostFocus, this, [this] { nameLeft(); });
    connect(TxtNom, &ctl::StdSais::searchRequested, this, [this] { listUsers(); });
    connect(TxtNom, &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QStringLiteral("F4 : Liste des utilisateurs")); });

    LblMotPasse = new QLabel(QStringLiteral("Mot de passe:"), this);
    LblMotPasse->setObjectName(QStringLiteral("LblMotPasse"));
    LblMotPasse->move(kLabelX, kPasswordY + 4);
    TxtMotPasse = new ctl::StdSais(this);
    TxtMotPasse->setObjectName(QStringLiteral("TxtMotPasse"));
    TxtMotPasse->setEntryFormat(QStringLiteral("A4 Car=*"));
    TxtMotPasse->setGeometry(kFieldX, kPasswordY, 80, 24);
    TxtMotPasse->installEventFilter(this);
    connect(TxtMotPasse, &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QString()); });

    const char* const captions[] = {"&Valider;F2", "&Quitter;Ech"};
    for (int i = 0; i < 2; ++i) {
        Bouton << ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) {
            // The first button validates, the other one gives up.
            if (n == 0)
                validate();
            else
                finish(false);
        });
        Bouton.back()->setAutoDefault(false);
        Bouton.back()->setGeometry(80 + i * 110, 82, 100, 28);
    }
    setTabOrder(TxtNom, TxtMotPasse);
    setTabOrder(TxtMotPasse, Bouton[0]);
    setTabOrder(Bouton[0], Bouton[1]);
}

bool frmPassWord::GetPassWord(QWidget* parent)
{
    const std::shared_ptr<dao::Database> db = companyDatabase();
    const security::LoginPlan plan = security::planLogin(db.get());
    // Nothing is asked, so all rights are granted without building the dialog.
    if (plan.kind == security::LoginPlan::NoLogin) {
        security::grantAllRights();
        return true;
    }
    frmPassWord form(parent);
    // Has to come before exec(), because showEvent() picks the first field according to what
    // prepare() has hidden or filled.
    form.prepare(plan);
    CentreFeuille(&form);
    form.exec();
    AfficheEtat(QString());
    if (form.accepted_) {
        // user_ is empty after a company password. The password is trimmed and put in capitals,
        // the same form that nameLeft() gives to expected_.
        security::acceptLogin(form.user_, form.TxtMotPasse->Text().trimmed().toUpper(), form.rights_);
        return true;
    }
    // Told only after the third wrong password; a user who gave up earlier gets a plain false with
    // no message.
    if (form.attempts_ >= kMaxAttempts)
        AfficheMessage(QStringLiteral("!#L'accès n'est pas autorisé."), form.windowTitle());
    return false;
}

void frmPassWord::prepare(const security::LoginPlan& plan)
{
    expected_ = plan.expected;
    rights_ = plan.rights;
    if (plan.kind == security::LoginPlan::CompanyPassword) {
        LblNom->hide();
        TxtNom->hide();
        LblMotPasse->setText(QStringLiteral("Mot de passe société:"));
        LblMotPasse->move(LblMotPasse->x(), LblMotPasse->y() - kCompanyShift);
        TxtMotPasse->move(TxtMotPasse->x(), TxtMotPasse->y() - kCompanyShift);
        return;
    }
    TxtNom->SetText(plan.name);
    // Setting an empty name over an empty field may fire no textChanged, so the starting states
    // are worked out by a direct call.
    nameChanged();
}

void frmPassWord::nameChanged()
{
    // isHidden() tells whether the field itself was hidden, even while the dialog is not on screen
    // yet; isVisible() would be false for both modes at that point.
    if (TxtNom->isHidden())
        return;
    ActiveControles(this, TxtNom, TxtMotPasse);
    Bouton[0]->setEnabled(!TxtNom->text().isEmpty());
}

void frmPassWord::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activated_)
        return;
    activated_ = true;
    // The password comes first when no name is asked for or when the plan has already supplied
    // one.
    if (TxtNom->isHidden() || !TxtNom->text().isEmpty())
        TxtMotPasse->setFocus();
    else
        TxtNom->setFocus();
}

// Looks the name up again in the user table and takes over the password and rights of the row it
// finds. False means that the name was not accepted; true also covers the cases with nothing to
// check.
bool frmPassWord::nameLeft()
{
    // Giving up needs no known name.
    if (checking_ || closed_ || TxtNom->isHidden() || QApplication::focusWidget() == Bouton[1])
        return true;
    const QString name = TxtNom->Text().trimmed();
    // validate() refuses an empty name itself before calling here, so leaving the field empty
    // needs no message.
    if (name.isEmpty())
        return true;
    // The message box below takes the focus, which can report the field as left again while this
    // check is still running.
    checking_ = true;
    bool known = false;
    handleErrors(objectName() + QStringLiteral(" (NLF)"), [&] {
        const std::shared_ptr<dao::Database> db = companyDatabase();
        const std::optional<security::UserRow> row =
            db ? security::findUser(*db, name) : std::optional<security::UserRow>();
        // The row that holds the company password is no user, so its name is refused like an
        // unknown one.
        if (row && !security::isCompanyPasswordRow(*row)) {
            known = true;
            // Password and rights are replaced together, so an accepted password brings the rights
            // of the same row.
            expected_ = row->password.trimmed().toUpper();
            rights_ = row->rights;
            return;
        }
        AfficheMessage(QStringLiteral("!#Cet utilisateur n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur"
                                      "@l'icône de recherche pour consulter la liste."),
                       windowTitle());
        TxtNom->GardeFocus();
        TxtNom->setFocus();
    });
    checking_ = false;
    return known;
}

void frmPassWord::listUsers()
{
    if (TxtNom->isHidden())
        return;
    handleErrors(objectName() + QStringLiteral(" (LU)"), [&] {
        const std::shared_ptr<dao::Database> db = companyDatabase();
        // With no database the list is empty, and the user gets the same message as when no user
        // is defined.
        const QStringList names = db ? security::userNames(*db) : QStringList();
        if (names.isEmpty()) {
            AfficheMessage(QStringLiteral("i#Aucun utilisateur n'a été défini."), QStringLiteral("Utilisateur"));
            return;
        }
        lists::frmListe liste(this);
        for (const QString& n : names)
            liste.AddListe(n);
        QString chosen;
        int position = 0;
        if (liste.GetChoix(QStringLiteral("Utilisateurs"), chosen, position) > 0) {
            TxtNom->SetText(chosen);
            // The chosen name is checked at once, which loads its password and rights before the
            // focus moves on.
            if (nameLeft())
                TxtMotPasse->setFocus();
        }
    });
}

void frmPassWord::validate()
{
    if (closed_)
        return;
    handleErrors(objectName() + QStringLiteral(" (VA)"), [&] {
        if (!TxtNom->isHidden()) {
            if (TxtNom->Text().trimmed().isEmpty()) {
                AfficheMessage(QStringLiteral("!#Vous devez saisir le nom de l'utilisateur."), windowTitle());
                TxtNom->setFocus();
                return;
            }
            // The name may have been typed and validated without leaving it.
            if (!nameLeft())
                return;
        }
        // expected_ comes from the plan for a company password, and otherwise from the name check
        // just done.
        if (security::passwordMatches(TxtMotPasse->Text(), expected_)) {
            user_ = TxtNom->isHidden() ? QString() : TxtNom->Text().trimmed();
            finish(true);
            return;
        }
        ++attempts_;
        // The first and second failures offer another try; the third closes the dialog without
        // asking.
        if (attempts_ >= kMaxAttempts) {
            finish(false);
            return;
        }
        // An answer of 1 is the first button, "Continuer"; any other answer gives up.
        if (AfficheMessage(QStringLiteral("!#Ce mot de passe n'est pas correct."), windowTitle(),
                           QStringLiteral("+&Continuer;-&Annuler"))
            != 1) {
            finish(false);
            return;
        }
        TxtMotPasse->SetText(QString());
        TxtMotPasse->setFocus();
    });
}

void frmPassWord::finish(bool accepted)
{
    if (closed_)
        return;
    // Set before done(), since closing can take the focus out of the name and start nameLeft(),
    // which checks this flag. The first call decides the outcome, so a close event that follows
    // cannot change it.
    closed_ = true;
    accepted_ = accepted;
    done(accepted ? Accepted : Rejected);
}

bool frmPassWord::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == TxtMotPasse && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Without a name the password is the only field, so Enter validates directly. With a name
        // shown, the key takes its normal way.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && TxtNom->isHidden()) {
            validate();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmPassWord::keyPressEvent(QKeyEvent* e)
{
    int key = ctl::virtualKey(e);
    if (e->key() == Qt::Key_F4 && TxtNom->hasFocus()) {
        listUsers();
        e->accept();
        return;
    }
    // Esc and Enter reach no field: Esc gives up through its button.
    GereToucheFeuille(this, key, 0);
    e->accept();
}

void frmPassWord::closeEvent(QCloseEvent* e)
{
    // Closing the window counts as giving up, unless finish() has already run.
    finish(false);
    e->accept();
}
