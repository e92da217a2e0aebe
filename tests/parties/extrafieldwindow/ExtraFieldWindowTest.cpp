/*
 * Works the window that lists a table's extra fields, and the editor it opens, through keys and
 * clicks, comparing the lines shown with the columns really in the database. SetUp opens the list
 * window, add() goes through the editor, and a responder records each message box in texts and
 * titles and answers it. Two tests need a second process: OtherWorkstation starts this same
 * program on the helper test near the end, waits for its "@@" line, and later tells it to quit
 * over standard input. The final test checks the texts of both windows.
 */
#include "parties/extrafieldwindow/frmRubSup0.h"
#include "parties/extrafieldwindow/frmRubSup1.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/TableDef.h"
#include "platform/win/Beep.h"

#include "support/FormTexts.h"
#include "support/SchemaCompany.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <iostream>
#include <string>

namespace {

// Turns a coded message into the text the box shows: a two-character prefix ending in '#' is
// dropped and each '@' becomes a line break. "!#A@@B" gives A, an empty line, then B. A text
// without such a prefix keeps its first two characters.
QString decoded(const QString& coded)
{
    QString t = coded.size() > 1 && coded.at(1) == QLatin1Char('#') ? coded.mid(2) : coded;
    return t.replace(QLatin1Char('@'), QLatin1Char('\n'));
}

// Environment variables that hand the helper process its task folder and database. An ordinary run
// has no folder set, and the helper test skips itself on that.
const char* const kHelperFolder = "EXTRAS_HELPER_FOLDER";
const char* const kHelperDatabase = "EXTRAS_HELPER_DATABASE";

// Another workstation: this test binary started again on its helper test,
// which holds the company open in the shared task file until told to quit.
class OtherWorkstation {
public:
    OtherWorkstation(const QString& folder, const QString& database)
    {
        // Built on this process's own environment, so the child finds the same libraries and
        // display settings.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHelperFolder), folder);
        env.insert(QString::fromLatin1(kHelperDatabase), database);
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        process_.setProcessEnvironment(env);
        process_.setProgram(QCoreApplication::applicationFilePath());
        // Must match the suite and test name of the helper below. If the two differ, the child
        // runs no test, prints no "@@" line, and ready() returns "no answer".
        process_.setArguments({QStringLiteral("--gtest_filter=ExtraFieldWindowHelperTest.HoldCompanyOpen")});
        process_.start();
        process_.waitForStarted();
    }
    ~OtherWorkstation()
    {
        // The helper leaves its reading loop on this line, then closes the database and its task
        // file. Waiting for it to finish matters: the test that adds again after the block relies
        // on the company being released by then.
        process_.write("quit\n");
        process_.waitForBytesWritten();
        process_.waitForFinished(30000);
    }
    // Its first answer: "ok" once the company is open there.
    std::string ready()
    {
        // The test framework prints its own lines on the same output, so lines without "@@" are
        // skipped and "@@ok" becomes "ok". Complete lines already received are used up before
        // waiting, because the wait is for new data. The 30 seconds apply to each wait, not to the
        // whole call.
        for (;;) {
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                if (line.startsWith("@@"))
                    return line.mid(2).toStdString();
            }
            if (!process_.waitForReadyRead(30000))
                return "no answer";
        }
    }

private:
    QProcess process_;
};

class ExtraFieldWindowTest : public SchemaCompanyTest {
protected:
    ExtraFieldWindowTest() : SchemaCompanyTest({"DefSte", "SysPositFiches", "ElementArt", "Client"}) {}

    // The responder is installed before the window opens, so a message raised while loading is
    // answered instead of blocking the test. It reads answer when a box comes up, so a test may
    // change the reply midway.
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        resetCompanyServices();
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return answer;
        });
        window = new frmRubSup0;
        ASSERT_TRUE(window->Charge(&caller));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Undoes SetUp from the top down: the windows go while the responder and the database they use
    // are still there, and the base class comes last. topLevelWidgets() returns a copy, so
    // deleting inside the loop does not disturb it. Deleting through the pointer does nothing if
    // the window is already gone.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmRubSup1*>(w))
                delete w;
        delete window.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        resetCompanyServices();
        SchemaCompanyTest::TearDown();
    }

    // Hidden editors are passed over, since a closed one may still exist. Null therefore means
    // that no editor is open.
    frmRubSup1* editor()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<frmRubSup1*>(w); e && e->isVisible())
                return e;
        return nullptr;
    }
    // Types the text key by key, accented letters included.
    static void type(ctl::StdSais* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        for (const QChar c : text) {
            // Plain letters go as ordinary key clicks. A letter such as é is sent as the text of
            // an event with no known key.
            if (c.unicode() < 128)
                QTest::keyClick(field, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Opens the editor with F9, types the name (the kind by its letter, the
    // format when given) and validates with F2; the editor is left open
    // when refused.
    frmRubSup1* add(const QString& name, const QString& kind = QString(), const QString* format = nullptr)
    {
        // The list is disabled while the table has no extra field, and a disabled widget takes no
        // keys, so F9 then goes to the window itself.
        QTest::keyClick(window->ListRub->isEnabled() ? static_cast<QWidget*>(window->ListRub) : window, Qt::Key_F9);
        frmRubSup1* e = editor();
        // Null comes back here when the editor did not open, and below when the field was
        // accepted. The messages or the lines of the list tell the two apart.
        if (!e)
            return nullptr;
        type(e->Saisie[0], name);
        // An empty kind keeps what the editor proposes, which the tests see as Texte with the
        // format "30;m".
        if (!kind.isEmpty()) {
            e->Saisie[1]->setFocus();
            QTest::keyClicks(e->Saisie[1], kind);
            QTest::keyClick(e->Saisie[1], Qt::Key_Tab);
        }
        // A pointer, so that no format and an empty format stay distinct: null keeps the proposed
        // one, while a pointer to an empty string clears it. The Delete key does the clearing, as
        // there may be nothing to type over the selection.
        if (format) {
            e->Saisie[2]->setFocus();
            e->Saisie[2]->selectAll();
            QTest::keyClick(e->Saisie[2], Qt::Key_Delete);
            QTest::keyClicks(e->Saisie[2], *format);
        }
        QTest::keyClick(e->Saisie[0], Qt::Key_F2);
        return editor();
    }
    // Each line is name, kind and format separated by tabs, as in "Poids\tNombre\t8.2;B".
    QStringList lines() const
    {
        QStringList l;
        for (int i = 0; i < window->ListRub->count(); ++i)
            l << window->ListRub->item(i)->text();
        return l;
    }
    // Reads the columns from the database and not from the window, keeping those marked with the
    // Supplement property. The result is in column order, so it also shows whether a move reached
    // the table.
    QStringList extraColumns()
    {
        QStringList names;
        const dao::Fields fields = base->TableDefs()[QStringLiteral("ElementArt")].Fields();
        for (int i = 0; i < fields.Count(); ++i)
            if (fields[i].Properties().Contains(QStringLiteral("Supplement")))
                names << fields[i].Name();
        return names;
    }
    int columns() { return base->TableDefs()[QStringLiteral("ElementArt")].Fields().Count(); }

    QWidget caller;
    QPointer<frmRubSup0> window;
    QStringList texts;
    QStringList titles;
    // The first button; the deletions below count on it to have their question accepted.
    int answer = 1;
};

} // namespace

TEST_F(ExtraFieldWindowTest, TheEleventhFieldIsRefusedUntilOneIsDeleted)
{
    // Ten is the most a table may have, so all of these pass and the next F9 must bring a message
    // in place of the editor.
    for (int i = 1; i <= 10; ++i)
        ASSERT_EQ(add(QStringLiteral("Champ%1").arg(i)), nullptr) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(window->ListRub->count(), 10);
    EXPECT_EQ(lines().first(), "Champ1\tTexte\t30;m");

    QTest::keyClick(window->ListRub, Qt::Key_F9);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(texts, QStringList{decoded("i#Le nombre maximum de rubriques supplémentaires@ est atteint. Pour ajouter "
                                         "une nouvelle rubrique, vous@devez d'abord en supprimer une.")});
    EXPECT_TRUE(window->ListRub->hasFocus());

    texts.clear();
    // Rows count from 0, so this is Champ5. The deletion asks one question, accepted by the
    // default answer.
    window->ListRub->setCurrentRow(4);
    QTest::keyClick(window->ListRub, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(titles.last(), "Attention");
    EXPECT_EQ(window->ListRub->count(), 9);
    texts.clear();
    EXPECT_EQ(add(QStringLiteral("Onzieme"), QStringLiteral("N")), nullptr);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(lines().last(), "Onzieme\tNombre\t8.2;B");
    // Nine left and one added: back at the limit, in the table as well as in the list.
    EXPECT_EQ(extraColumns().size(), 10);
}

TEST_F(ExtraFieldWindowTest, ADateWithoutFormatGetsASpaceAndOtherKindsAreRefused)
{
    const QString empty;
    // The pointer to an empty string clears the proposed format. A number is then refused, with
    // the editor still open on its format field.
    frmRubSup1* e = add(QStringLiteral("Poids"), QStringLiteral("N"), &empty);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(texts, QStringList{decoded("!#Le format de la rubrique doit être renseigné !")});
    EXPECT_TRUE(e->Saisie[2]->hasFocus());
    e->Bouton[0]->click();
    ASSERT_EQ(editor(), nullptr);

    texts.clear();
    EXPECT_EQ(add(QStringLiteral("Livraison"), QStringLiteral("D"), &empty), nullptr);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    // The date is accepted without a format and a single space takes its place, both in the line
    // shown and in the stored property.
    EXPECT_EQ(lines(), QStringList{"Livraison\tDate\t "});
    EXPECT_EQ(base->TableDefs()[QStringLiteral("ElementArt")].Fields()[QStringLiteral("Livraison")]
                  .Properties()[QStringLiteral("FormatSaisie")].Value().toString(),
              " ");
}

TEST_F(ExtraFieldWindowTest, NamesShownOrUsedByAColumnAreRefusedAndEmptied)
{
    const int before = columns();
    // Three grounds for refusal, each with its own message: a name shown for an existing column,
    // the real name of a column, and a name with a dot in it.
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"Déboursé sec", "!#La rubrique 'Déboursé sec' existe déjà !@@Veuillez choisir un autre nom."},
        {"Unite", "!#Ce nom ne peut être utilisé.@@Veuillez choisir un autre nom."},
        {"Poids.net", "!#Ce nom n'est pas correct !@@Veuillez choisir un autre nom."},
    };
    for (const auto& c : cases) {
        texts.clear();
        frmRubSup1* e = add(QString::fromUtf8(c.name));
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(texts, QStringList{decoded(QString::fromUtf8(c.message))}) << c.name;
        EXPECT_EQ(titles.last(), "Supplément");
        // The refused name is wiped and the focus put back on it, ready for another try.
        EXPECT_EQ(e->Saisie[0]->Text(), "") << c.name;
        EXPECT_TRUE(e->Saisie[0]->hasFocus()) << c.name;
        // Closes the refused editor. Left open, it could be the one editor() finds on the next
        // pass.
        e->Bouton[0]->click();
    }
    EXPECT_EQ(columns(), before);
    EXPECT_EQ(window->ListRub->count(), 0);
}

TEST_F(ExtraFieldWindowTest, AfterDeletingTheSecondOfThreeTheThirdMovesChangesAndGoes)
{
    for (const char* name : {"Un", "Deux", "Trois"})
        ASSERT_EQ(add(QString::fromLatin1(name)), nullptr);
    // Row 1 is Deux, the second of the three. The lines and the columns are both checked
    // afterwards, as the window must follow the table.
    window->ListRub->setCurrentRow(1);
    window->Bouton[2]->click();
    EXPECT_EQ(lines(), (QStringList{"Un\tTexte\t30;m", "Trois\tTexte\t30;m"}));
    EXPECT_EQ(extraColumns(), (QStringList{"Un", "Trois"}));

    // The third moves up...
    window->ListRub->setCurrentRow(1);
    // The first arrow moves the line up. The selection goes along with it to row 0, and the two
    // columns change places in the table too.
    window->PrecSuiv[0]->click();
    EXPECT_EQ(window->ListRub->currentRow(), 0);
    EXPECT_EQ(extraColumns(), (QStringList{"Trois", "Un"}));
    EXPECT_EQ(lines().first(), "Trois\tTexte\t30;m");

    // ... changes its format ...
    QTest::keyClick(window->ListRub, Qt::Key_Return);
    frmRubSup1* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Modifier");
    EXPECT_EQ(e->Saisie[0]->Text(), "Trois");
    // An existing field has its name and kind locked, so the format is what can still be changed.
    EXPECT_FALSE(e->Saisie[0]->isEnabled());
    EXPECT_FALSE(e->Saisie[1]->isEnabled());
    type(e->Saisie[2], QStringLiteral("12"));
    QTest::keyClick(e->Saisie[2], Qt::Key_Return);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(lines().first(), "Trois\tTexte\t12");

    // ... and goes, with its data.
    texts.clear();
    window->ListRub->setCurrentRow(0);
    // F10 deletes just as Ctrl+Delete and the window's button do in the tests above.
    QTest::keyClick(window->ListRub, Qt::Key_F10);
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(lines(), QStringList{"Un\tTexte\t30;m"});
    EXPECT_EQ(extraColumns(), QStringList{"Un"});
    // With a single line left there is nowhere to move it.
    EXPECT_FALSE(window->PrecSuiv[0]->isEnabled());
}

TEST_F(ExtraFieldWindowTest, MovingTheFirstLineUpOrTheLastDownBeepsAndChangesNothing)
{
    for (const char* name : {"Un", "Deux"})
        ASSERT_EQ(add(QString::fromLatin1(name)), nullptr);
    const QStringList before = lines();
    // Reset after the adds so that the count covers the two moves alone, one beep for each.
    win::resetBeepCount();
    window->ListRub->setCurrentRow(0);
    window->PrecSuiv[0]->click();
    window->ListRub->setCurrentRow(1);
    window->PrecSuiv[1]->click();
    EXPECT_EQ(win::beepCount(), 2);
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(extraColumns(), (QStringList{"Un", "Deux"}));
}

TEST_F(ExtraFieldWindowTest, TheFileChooserListsTheFieldsOfTheChosenFile)
{
    ASSERT_EQ(add(QStringLiteral("Poids"), QStringLiteral("N")), nullptr);
    window->Saisie->setFocus();
    // A letter picks the file in the chooser: C goes to Client and A, further down, back to
    // ElementArt.
    QTest::keyClicks(window->Saisie, QStringLiteral("C"));
    EXPECT_EQ(window->table(), "Client");
    // Client has no extra field yet, so the list and the delete button are disabled. The add that
    // follows has to send F9 to the window.
    EXPECT_EQ(window->ListRub->count(), 0);
    EXPECT_FALSE(window->ListRub->isEnabled());
    EXPECT_FALSE(window->Bouton[2]->isEnabled());
    ASSERT_EQ(add(QStringLiteral("Secteur"), QStringLiteral("M")), nullptr);
    EXPECT_EQ(lines(), QStringList{"Secteur\tMultiple\t&Oui;&Non"});
    window->Saisie->setFocus();
    QTest::keyClicks(window->Saisie, QStringLiteral("A"));
    EXPECT_EQ(lines(), QStringList{"Poids\tNombre\t8.2;B"});
}

TEST_F(ExtraFieldWindowTest, AnAddIsRefusedWhileAnotherProcessHasTheCompanyOpen)
{
    QTemporaryDir shared;
    TaskFileContext here;
    here.directory = shared.path() + QLatin1Char('/');
    // Stays current for the whole test, so what the window does runs as this workstation. Its own
    // entry for the open company does not stop it, as the add at the end shows.
    ScopedTaskContext use(here);
    ASSERT_TRUE(InscritUtilisateur(26));
    DefinitDossierTaches(QStringLiteral("SOC01"));
    ASSERT_TRUE(InscritTache(QStringLiteral("-1")).isEmpty());
    const int before = columns();
    {
        OtherWorkstation other(here.directory, dir.filePath(QStringLiteral("Pradel.mdb")));
        // The answer has to be awaited: an add made before the other process is registered would
        // find the company free and go through.
        ASSERT_EQ(other.ready(), "ok");
        frmRubSup1* e = add(QStringLiteral("Poids"));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(texts, QStringList{decoded("i#L'ajout d'un supplément n'est pas@autorisé dans le contexte actuel.@@"
                                             "Veuillez sortir du logiciel, puis@tenter un nouvel ajout.")});
        EXPECT_EQ(titles, QStringList{"Information"});
        EXPECT_EQ(e->Saisie[0]->Text(), "");
        e->Bouton[0]->click();
        EXPECT_EQ(columns(), before);
        EXPECT_EQ(window->ListRub->count(), 0);
    }
    // Once it has left, the same add goes through.
    texts.clear();
    EXPECT_EQ(add(QStringLiteral("Poids")), nullptr);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(columns(), before + 1);
    // Closed by hand while the shared temporary folder still exists.
    FermeFichierTaches();
}

TEST_F(ExtraFieldWindowTest, ADeletionIsRefusedWhileAnotherProcessHasTheCompanyOpen)
{
    QTemporaryDir shared;
    TaskFileContext here;
    here.directory = shared.path() + QLatin1Char('/');
    ScopedTaskContext use(here);
    ASSERT_TRUE(InscritUtilisateur(26));
    DefinitDossierTaches(QStringLiteral("SOC01"));
    ASSERT_TRUE(InscritTache(QStringLiteral("-1")).isEmpty());
    // Made before the other process starts, since an add would be refused once it has the company
    // open.
    ASSERT_EQ(add(QStringLiteral("Poids")), nullptr);
    {
        OtherWorkstation other(here.directory, dir.filePath(QStringLiteral("Pradel.mdb")));
        ASSERT_EQ(other.ready(), "ok");
        texts.clear();
        window->ListRub->setCurrentRow(0);
        window->Bouton[2]->click();
        // Looks for the refusal among the messages instead of comparing the whole list, as the
        // question about deleting may be recorded as well.
        EXPECT_TRUE(texts.contains(decoded("i#La suppression d'un supplément n'est pas@autorisée dans le contexte "
                                           "actuel.@@Veuillez sortir du logiciel, puis@recommencer.")))
            << texts.join('|').toStdString();
        EXPECT_EQ(extraColumns(), QStringList{"Poids"});
    }
    FermeFichierTaches();
}

TEST(ExtraFieldWindowHelperTest, HoldCompanyOpen)
{
    // In an ordinary run the variable is not set and the test skips, so it does not sit waiting
    // for input.
    const QString folder = qEnvironmentVariable(kHelperFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the other workstation";
    TaskFileContext there;
    there.directory = folder;
    ScopedTaskContext use(there);
    // The comma expression puts a call whose own result is not used into the chain, keeping the
    // order user, folder, task. A failure to register the user stops the rest.
    const bool registered = InscritUtilisateur(26) && (DefinitDossierTaches(QStringLiteral("SOC01")), true)
                            && InscritTache(QStringLiteral("-1")).isEmpty();
    auto database = dao::OpenDatabase(qEnvironmentVariable(kHelperDatabase));
    // Printed once the database is open, so "ok" means that the company is really held. std::endl
    // flushes the line; left in the buffer, it would not reach the waiting parent.
    std::cout << (registered ? "@@ok" : "@@refused") << std::endl;
    std::string line;
    // Ends on "quit" or at the end of input, so the helper does not outlive a parent that has gone
    // away and closed the pipe.
    while (std::getline(std::cin, line) && line != "quit") {
    }
    database->Close();
    FermeFichierTaches();
}

TEST(ExtraFieldWindowTextsTest, FitAtEveryScale)
{
    for (const char* name : {"frmRubSup0", "frmRubSup1"}) {
        // The lambda names its return type because its two branches create different classes, and
        // without it the deduced types would conflict.
        const QStringList problems = formtexts::renderAndCheck(QString::fromLatin1(name), [name]() -> QWidget* {
            if (QString::fromLatin1(name) == QLatin1String("frmRubSup0"))
                return new frmRubSup0;
            return new frmRubSup1;
        });
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    }
}
