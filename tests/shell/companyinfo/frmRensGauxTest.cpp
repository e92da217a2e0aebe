/*
 * Drives a company's general details window as a user would, with typed keys, mouse clicks and
 * some direct calls of Bouton_Click, then compares the result with the DefSte table, Ste.dat and
 * the company folder. The fixture registers a user, creates a company and opens it; a test then
 * calls open() to load the window and type() to fill a field. Message boxes, the file choice and
 * the note entry are answered by scoped responders. A successful save destroys the window, so a
 * test that goes on afterwards loads a new one with open().
 */
#include "shell/companyinfo/frmRensGaux.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/services/CompanyServices.h"
#include "company/support/CompanyFixture.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/WindowHooks.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/records/MemoRequest.h"
#include "core/settings/Parametres.h"
#include "core/system/Folders.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "support/FormTexts.h"
#include "support/RecordingPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

class frmRensGauxTest : public ShellTest {
protected:
    // The user is registered first, then the company is created, made current and opened, where 0
    // means success. A fatal failure here makes GoogleTest skip the test body, but TearDown still
    // runs.
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(InscritUtilisateur(60));
        dossier = createCompany("Entreprise Martin");
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
    }
    void TearDown() override
    {
        // The pointer is already null when the window destroyed itself, so this deletes only a
        // window that a test left open.
        if (form)
            delete form.data();
        FermeFichierTaches();
        ShellTest::TearDown();
    }

    // Loads the window by one of two routes: op 0 goes through CodeAGerer with the folder, as for
    // a new company, while other values use Charge. The result of Charge is checked with EXPECT
    // because ASSERT needs a function that returns void. A second call overwrites the pointer, so
    // the previous window must be closed or deleted by then, or TearDown cannot find it.
    frmRensGaux& open(int op = 1)
    {
        form = new frmRensGaux;
        if (op == 0)
            form->CodeAGerer(0, dossier);
        else
            EXPECT_TRUE(form->Charge());
        form->show();
        // Keyboard focus in Qt needs an active window; without this the focus changes made by
        // type() might not take effect.
        QApplication::setActiveWindow(form);
        return *form;
    }

    // Types into the field as the user does, then leaves it with the key.
    void type(int index, const QString& text, Qt::Key leave = Qt::Key_Tab)
    {
        ctl::StdSais* f = form->Saisie[size_t(index)];
        f->setFocus(Qt::TabFocusReason);
        // Selecting the old content makes the typed text replace it. Empty text needs the Delete
        // key, since keyClicks with an empty string sends nothing and the old value would stay.
        f->selectAll();
        if (text.isEmpty())
            QTest::keyClick(f, Qt::Key_Delete);
        else
            QTest::keyClicks(f, text);
        // Leaving the field is what starts its check, for example the folder rename on field 0.
        // The events queued by it are run before the caller's next assertion.
        QTest::keyClick(f, leave);
        QCoreApplication::processEvents();
    }

    // Reads a field from the first row of DefSte. The table is opened anew at each call, so the
    // value is the stored one and not what the window holds. An empty table gives an invalid
    // QVariant, whose toString() is "".
    QVariant defSte(const QString& field)
    {
        auto rs = OuvreTable(companyDatabase().get(), {QStringLiteral("DefSte"), dao::dbOpenTable});
        return rs->Eof() ? QVariant() : rs->Fields(field).Value();
    }
    long long rows(const QString& table)
    {
        auto rs = OuvreTable(companyDatabase().get(), {table, dao::dbOpenTable});
        return rs->RecordCount();
    }
    // The path follows currentFolderName(), so after a rename this reads the file in the new
    // folder.
    QByteArray steDat() { return readFile(folder(currentFolderName()) + "Ste.dat"); }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives a marker text, which keeps it apart from an empty
        // file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Writes an 8 by 8 picture in one colour and returns its path. Two colours give files with
    // different bytes, which is how the logo test knows which picture was copied.
    QString bitmap(const QString& path, Qt::GlobalColor colour)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    QString dossier;
    // Becomes null when the window is destroyed, so isNull() is the tests' proof that the window
    // has closed.
    QPointer<frmRensGaux> form;
};

TEST_F(frmRensGauxTest, EmptyTablesGetTheirRowAndTheFieldsShowEmpty)
{
    // Loading must survive a company whose three settings tables hold no row: it adds one row to
    // each, and the null columns of that row must show as empty text rather than raise an error.
    for (const char* table : {"DefSte", "DefSteCompta", "DefStePaye"})
        companyDatabase()->Execute(QStringLiteral("DELETE FROM ") + table);
    open();
    for (const char* table : {"DefSte", "DefSteCompta", "DefStePaye"})
        EXPECT_EQ(rows(table), 1) << table;
    EXPECT_EQ(form->Saisie[0]->Text(), dossier);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(form->Saisie[size_t(i)]->Text(), "") << i;
}

TEST_F(frmRensGauxTest, SavingRewritesTheNameEverywhere)
{
    QFile ste(folder(dossier) + "Ste.dat");
    ASSERT_TRUE(ste.open(QIODevice::WriteOnly));
    ste.write("Ancien nom\r\n7.5.3\r\n7.5.1\r\n");
    ste.close();
    open();
    type(1, "Batiments Durand");
    type(7, "02 99 00 00 00");
    QTest::keyClick(form, Qt::Key_F2);
    // A window closed from its own handler is destroyed by a deferred delete. No event loop runs
    // in the test, so the pending deletes are carried out here before the pointer is looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "the window closes after the save";
    EXPECT_EQ(defSte("RS").toString(), "Batiments Durand");
    EXPECT_EQ(defSte("Fax").toString(), "02 99 00 00 00");
    EXPECT_EQ(steDat(), "Batiments Durand\r\n7.5.3\r\n7.5.1\r\n");
    EXPECT_EQ(currentCompanyName(), "Batiments Durand");
    EXPECT_TRUE(company::lastLegend().endsWith("[Batiments Durand]")) << company::lastLegend().toStdString();
}

// The save writes three lines even when it found one: "Ancien nom" without a line end becomes
// "Durand", then two empty lines, each closed by CR LF.
TEST_F(frmRensGauxTest, AOneLineIdentityFileGetsTwoEmptyLines)
{
    QFile ste(folder(dossier) + "Ste.dat");
    ASSERT_TRUE(ste.open(QIODevice::WriteOnly));
    ste.write("Ancien nom");
    ste.close();
    open();
    type(1, "Durand");
    form->Bouton_Click(1);
    EXPECT_EQ(steDat(), "Durand\r\n\r\n\r\n");
}

// A line break never reaches the name, which the company list reads from
// line 1 of `Ste.dat`: pasted in the field it is refused; arrived with the
// company's settings from elsewhere, it is saved as a blank.
TEST_F(frmRensGauxTest, ALineBreakStaysOutOfTheName)
{
    QFile ste(folder(dossier) + "Ste.dat");
    ASSERT_TRUE(ste.open(QIODevice::WriteOnly));
    ste.write("Ancien nom\r\n7.5.3\r\n7.5.1\r\n");
    ste.close();
    open();
    QApplication::clipboard()->setText(QStringLiteral("Bâtiments\r\nDurand"));
    ctl::StdSais* nom = form->Saisie[1];
    nom->setFocus(Qt::TabFocusReason);
    nom->selectAll();
    // Pasting brings in the line break that typed keys would not. Tab and F2 are then both tried,
    // because the refused value must block the save as well as the leaving of the field.
    QTest::keyClick(nom, Qt::Key_V, Qt::ControlModifier);
    {
        Messages m;
        QTest::keyClick(nom, Qt::Key_Tab);
        QTest::keyClick(form, Qt::Key_F2);
        EXPECT_TRUE(m.any("La valeur saisie n'est pas autorisée.")) << m.texts.join('|').toStdString();
    }
    EXPECT_EQ(defSte("RS").toString(), "Entreprise Martin");
    EXPECT_EQ(steDat(), "Ancien nom\r\n7.5.3\r\n7.5.1\r\n");
    // The refused save left the window open; it has to go before the row is changed underneath it
    // and a new window is loaded.
    delete form.data();

    {
        // Writes the break straight into the table, past the checks of the entry field.
        auto rs = OuvreTable(companyDatabase().get(), {QStringLiteral("DefSte"), dao::dbOpenTable});
        rs->Edit();
        rs->Fields(QStringLiteral("RS")).SetValue(QStringLiteral("Bâtiments\r\nDurand"));
        rs->Update();
    }
    open();
    // The name field is not touched in this pass, so the name that gets saved is the one loaded
    // from the table. Its CR LF pair turns into a single blank.
    type(7, "02 99 00 00 00");
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_EQ(defSte("RS").toString(), "Bâtiments Durand");
    EXPECT_EQ(steDat(), "Bâtiments Durand\r\n7.5.3\r\n7.5.1\r\n");
    EXPECT_EQ(folderEntries(data(), QString()), QStringList{dossier.leftJustified(8) + "\tBâtiments Durand"});
}

TEST_F(frmRensGauxTest, AnEmptyNameIsNotSaved)
{
    open();
    type(1, "");
    // Installed after the field was left, so the one message counted below comes from the save
    // itself.
    Messages m;
    form->Bouton_Click(1);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "La zone 'Raison Sociale' doit être renseignée !");
    EXPECT_FALSE(form.isNull());
    EXPECT_EQ(defSte("RS").toString(), "Entreprise Martin");
}

TEST_F(frmRensGauxTest, FolderNamesThatCannotBeUsedAreRefused)
{
    const QString other = createCompany("Autre");
    // The company of the fixture is closed, selected and opened again after the second one is
    // created, so that the rename is tried on the right folder.
    FermeSociete();
    setCurrentFolderName(dossier);
    ASSERT_EQ(OuvreSociete(), 0);
    open();
    struct Case {
        QString name;
        QString message;
    };
    const QString invalid = "Ce nom de dossier n'est pas correct !\n\nVérifier la syntaxe utilisée.";
    // The lower case variant must collide as well, and the message repeats the name as it was
    // typed. The other three hold a path separator, the parent folder and a dot.
    const QList<Case> cases = {
        {other, "Une société ou un répertoire s'intitule\ndéjà " + other + " !\n\nVous ne pouvez pas attribuer ce nom."},
        {other.toLower(), "Une société ou un répertoire s'intitule\ndéjà " + other.toLower() + " !\n\nVous ne pouvez pas attribuer ce nom."},
        {"a/b", invalid},
        {"..", invalid},
        {"x.y", invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Answers 1, which confirms. The question comes before the name is examined, hence two
        // messages: the confirmation, then the refusal. After a refusal the field goes back to the
        // current folder name.
        Messages m(1);
        type(0, c.name);
        ASSERT_EQ(m.texts.size(), 2);
        EXPECT_EQ(m.texts[0], "Confirmez-vous le changement\ndu nom du dossier ?");
        EXPECT_EQ(m.texts[1], c.message);
        EXPECT_EQ(form->Saisie[0]->Text(), dossier);
        EXPECT_EQ(currentFolderName(), dossier);
        EXPECT_TRUE(QDir(folder(dossier)).exists());
    }
    // Answer 2 declines the question, so a valid name is dropped as well and the folder stays.
    Messages cancel(2);
    type(0, "Nouveau");
    EXPECT_EQ(form->Saisie[0]->Text(), dossier);
    EXPECT_TRUE(QDir(folder(dossier)).exists());
}

TEST_F(frmRensGauxTest, ARenamedFolderIsReopenedAndTheWindowStaysUsable)
{
    open();
    Messages m(1);
    type(0, "Martin");
    EXPECT_EQ(m.texts, QStringList{"Confirmez-vous le changement\ndu nom du dossier ?"});
    EXPECT_EQ(currentFolderName(), "Martin");
    EXPECT_FALSE(QDir(folder(dossier)).exists());
    ASSERT_TRUE(QFile::exists(folder("Martin") + "Pradel.mdb"));
    // The database lives in the renamed folder, so it must be open again from its new place once
    // the field is left.
    ASSERT_NE(companyDatabase(), nullptr);
    EXPECT_EQ(defSte("RS").toString(), "Entreprise Martin");

    // A save after the rename proves that the window works on the reopened database and writes
    // Ste.dat in the new folder.
    type(1, "Martin et fils");
    form->Bouton_Click(1);
    EXPECT_EQ(defSte("RS").toString(), "Martin et fils");
    EXPECT_TRUE(steDat().startsWith("Martin et fils\r\n"));
}

TEST_F(frmRensGauxTest, TheFolderIsNotRenamedWhileAnotherWorkstationHasItOpen)
{
    // A second task context on the same directory plays the other workstation. It registers its
    // own user and a task on the folder; an empty string from InscritTache means that the task was
    // accepted.
    TaskFileContext other;
    other.directory = taskContext().directory;
    {
        // This scope must end before open(), so that the window runs as the first workstation.
        ScopedTaskContext as(other);
        ASSERT_TRUE(InscritUtilisateur(60));
        DefinitDossierTaches(dossier);
        ASSERT_TRUE(InscritTache("-1").isEmpty());
    }
    open();
    Messages m(1);
    type(0, "Martin");
    ASSERT_EQ(m.texts.size(), 2);
    EXPECT_TRUE(m.texts[1].startsWith("Le dossier " + dossier + " est ouvert sur le poste B.")) << m.texts[1].toStdString();
    EXPECT_EQ(currentFolderName(), dossier);
    EXPECT_EQ(form->Saisie[0]->Text(), dossier);
    EXPECT_TRUE(QDir(folder(dossier)).exists());
    EXPECT_FALSE(QDir(folder("Martin")).exists());
    EXPECT_NE(companyDatabase(), nullptr);
    // TearDown closes the task file of the fixture's own context; the one opened for the other
    // workstation has to be closed under that context.
    ScopedTaskContext as(other);
    FermeFichierTaches();
}

TEST_F(frmRensGauxTest, TheDistributorFieldsFollowTheirSetting)
{
    // Gives the account number a value before the fields are hidden. The pass with the setting off
    // must leave "123456" in place, and the next pass then finds it and replaces it with "654321".
    companyDatabase()->Execute("UPDATE DefSte SET CategorieCSO = 'B', NumCptCSO = '123456'");
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        EcritParametre("INTERNET", "CSO", on ? "OUI" : "NON");
        open();
        EXPECT_EQ(form->InfoCSO->isVisible(), on);
        if (on) {
            EXPECT_EQ(form->Saisie[13]->Text(), "123456");
            type(13, "654321");
        }
        // Enter on the last field validates.
        if (on)
            type(11, "RC 42");
        // The last field is 11 without the distributor fields and 14 with them, so Enter is
        // pressed on a different one in each pass.
        type(on ? 14 : 11, on ? "secret" : "RC 42", Qt::Key_Return);
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(defSte("RegCom").toString(), "RC 42");
        EXPECT_EQ(defSte("NumCptCSO").toString(), on ? "654321" : "123456");
        EXPECT_EQ(defSte("MotPasseCSO").toString(), on ? "secret" : "");
    }
}

TEST_F(frmRensGauxTest, ALogoIsCopiedKeptOrRemoved)
{
    QTemporaryDir elsewhere;
    const QString chosen = bitmap(elsewhere.filePath("logo.bmp"), Qt::red);
    QString answer = chosen;
    // Takes the place of the file dialog. It reads answer by reference, so assigning answer later
    // changes what the next dialog returns.
    modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest& r) {
        EXPECT_EQ(r.title, "Choix du logo de la société");
        return answer;
    });
    const QString logo = folder(dossier) + "LogoSte.Bmp";

    open();
    QTest::mouseClick(form->Logo, Qt::LeftButton);
    // Before the save the window points at the chosen file; the copy into the company folder is
    // made by the save.
    EXPECT_EQ(form->logoPath(), chosen);
    form->Bouton_Click(1);
    EXPECT_EQ(readFile(logo), readFile(chosen));
    EXPECT_EQ(defSte("Logo").toString(), "LogoSte.Bmp") << "stored relative to the company folder";

    // The logo file itself chosen again stays as it is.
    answer = logo;
    open();
    EXPECT_EQ(form->logoPath(), logo);
    // With a logo present the click opens a menu that blocks until it is answered. The key is
    // therefore queued before the click and reaches the popup once its own loop runs. M changes
    // the picture, S removes it.
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_M); });
    QTest::mouseClick(form->Logo, Qt::LeftButton);
    // Source and target are the same file here, so a copy that cleared its target first would lose
    // the logo.
    form->Bouton_Click(1);
    EXPECT_EQ(readFile(logo), readFile(chosen));
    EXPECT_EQ(defSte("Logo").toString(), "LogoSte.Bmp");

    // Another file replaces it.
    answer = bitmap(elsewhere.filePath("other.bmp"), Qt::blue);
    open();
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_M); });
    QTest::mouseClick(form->Logo, Qt::LeftButton);
    form->Bouton_Click(1);
    EXPECT_EQ(readFile(logo), readFile(answer));

    // The image menu's "&Supprimer".
    open();
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_S); });
    QTest::mouseClick(form->Logo, Qt::LeftButton);
    EXPECT_EQ(form->logoPath(), "");
    form->Bouton_Click(1);
    EXPECT_EQ(defSte("Logo").toString(), "");
}

TEST_F(frmRensGauxTest, ANewCompanyAfterTheFrancPeriodIsAEuroCompany)
{
    companyDatabase()->Execute("UPDATE DefSte SET DossierEuro = False");
    QStringList menus;
    frmRensGaux::openMenu = [&](const QString& keys) { menus << keys; };
    open(0);
    // The flag is already set once the window has loaded, before any button is used.
    EXPECT_TRUE(defSte("DossierEuro").toBool());
    form->Bouton_Click(0);
    // Back to the main window, which opens no menu by itself.
    EXPECT_EQ(menus, QStringList{QString()});
    // openMenu is static and outlives the test. Left in place, the recorder would refer to a local
    // list that no longer exists.
    frmRensGaux::openMenu = [](const QString&) {};
}

// Stands for a failure deep inside a handler. Being noreturn, it can be the whole body of a lambda
// that must return a value.
[[noreturn]] void fail()
{
    throw runtime::RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours."));
}

TEST_F(frmRensGauxTest, AnErrorInAHandlerIsReportedUnderItsTagAndTheWindowUnloads)
{
    QStringList shown;
    modal::ScopedResponder<messages::MessageRequest> messages([&](const messages::MessageRequest& r) {
        shown << r.text();
        return 1;
    });
    modal::ScopedResponder<MemoRequest> memo([](const MemoRequest&) -> MemoRequest::Answer { fail(); });
    modal::ScopedResponder<OpenFileRequest> files([](const OpenFileRequest&) -> QString { fail(); });
    struct Case {
        const char* tag;
        std::function<void()> act;
    };
    // Each case makes one handler fail and names the tag expected in the report. They run in turn
    // on the same company, so an error must leave it usable for the next one. Hooks replaced by a
    // case are put back before it ends.
    const QList<Case> cases = {
        {"(DZ)", [&] {
             company::backupInfoReader() = []() -> QString { fail(); };
             // Built by hand because open() expects Charge to succeed, and here it must return
             // false.
             form = new frmRensGaux;
             EXPECT_FALSE(form->Charge());
             company::backupInfoReader() = [] { return QString(); };
         }},
        {"(DZ)", [&] {
             frmRensGaux::openMenu = [](const QString&) { fail(); };
             open(0);
             type(1, "Durand");
             form->Bouton_Click(1);
             frmRensGaux::openMenu = [](const QString&) {};
         }},
        {"(SLF)", [&] {
             open();
             windowhooks::Hooks hooks;
             hooks.busyPointer = [](bool on) {
                 // Fails when the busy pointer is switched on, during the rename; switching it off
                 // still works.
                 if (on)
                     fail();
             };
             windowhooks::install(hooks);
             type(0, "Martin");
             windowhooks::install(windowhooks::Hooks());
         }},
        {"(FKD)", [&] {
             open();
             QTest::keyClick(form->Saisie[2], Qt::Key_F12);
         }},
        {"(BC)", [&] {
             open();
             QTest::mouseClick(form->Logo, Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        shown.clear();
        c.act();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The rename also asks its confirmation question, which lands in the same list. The filter
        // keeps the error reports.
        const QStringList errors = shown.filter("Référence");
        ASSERT_EQ(errors.size(), 1) << shown.join('|').toStdString();
        EXPECT_TRUE(errors[0].contains(QStringLiteral("Référence : 3021 Renseignements généraux ") + c.tag))
            << errors[0].toStdString();
        EXPECT_TRUE(form.isNull()) << "the window unloads";
    }
    // The failed rename must have left the old folder current and the database open.
    EXPECT_EQ(currentFolderName(), dossier);
    EXPECT_NE(companyDatabase(), nullptr);
}

TEST_F(frmRensGauxTest, F12AndPageDownOpenTheNoteThatTheSaveWrites)
{
    companyDatabase()->Execute("UPDATE DefSte SET note = 'Ancienne note'");
    for (const Qt::Key key : {Qt::Key_F12, Qt::Key_PageDown}) {
        SCOPED_TRACE(key);
        QList<MemoRequest> asked;
        modal::ScopedResponder<MemoRequest> memo([&](const MemoRequest& r) {
            asked << r;
            // Accepts the note with " +" added. The first pass saves "Ancienne note +", the second
            // loads that and saves "Ancienne note + +", so the final check covers both loading and
            // saving.
            return MemoRequest::Answer{true, r.text + " +"};
        });
        open();
        QTest::keyClick(form->Saisie[2], key);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].title, "Note [Renseignements généraux]");
        form->Bouton_Click(1);
        EXPECT_EQ(defSte("note").toString(), asked[0].text + " +");
    }
    EXPECT_EQ(defSte("note").toString(), "Ancienne note + +");
}

TEST_F(frmRensGauxTest, TheLogoHintAndTheStatusTextFollowTheMouse)
{
    RecordingPanel panel;
    // Sends the move event directly to the widget, so the result does not depend on where the real
    // pointer is.
    const auto move = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    const QString hint = "Cliquer sur l'image pour modifier ou supprimer le logo de la société";

    // No logo: the hint over the picture, gone over the rest of the window.
    open();
    move(form->Logo);
    EXPECT_TRUE(form->TxtLogo->isVisible());
    EXPECT_EQ(panel.text, "");
    move(form);
    EXPECT_FALSE(form->TxtLogo->isVisible());
    delete form.data();

    // A logo: the status text instead, cleared by the window and by a field.
    bitmap(folder(dossier) + "LogoSte.Bmp", Qt::green);
    // The stored name differs from the file in the company folder, yet the window must show
    // LogoSte.Bmp from that folder.
    companyDatabase()->Execute("UPDATE DefSte SET Logo = 'ailleurs.bmp'");
    open();
    ASSERT_EQ(form->logoPath(), folder(dossier) + "LogoSte.Bmp");
    move(form->Logo);
    EXPECT_FALSE(form->TxtLogo->isVisible());
    EXPECT_EQ(panel.text, hint);
    move(form);
    EXPECT_EQ(panel.text, "");
    move(form->Logo);
    form->Saisie[3]->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.text, "");
}

TEST_F(frmRensGauxTest, EveryCaptionFitsAtEveryScale)
{
    // Both settings are rendered, because the distributor fields add captions that the plain
    // window does not show.
    for (const bool distributeur : {false, true}) {
        EcritParametre("INTERNET", "CSO", distributeur ? "OUI" : "NON");
        const QStringList problems
            = formtexts::renderAndCheck(distributeur ? QStringLiteral("frmRensGaux-CSO") : QStringLiteral("frmRensGaux"), [] {
                  // This local pointer hides the fixture's member, so TearDown does not delete
                  // this window.
                  auto* form = new frmRensGaux;
                  EXPECT_TRUE(form->Charge());
                  return static_cast<QWidget*>(form);
              });
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
