/*
 * Drives the real spelling dialog and its options window with simulated clicks and keys, on a real
 * engine and a temporary data folder. A test turns selection mode on, clicks the entry field and
 * acts on the dialog from a callback that runs while the click is still being handled. Afterwards
 * it checks the field's text, the messages, the side panel and that selection mode and its cursor
 * are gone. Settings and access rights are global, so they are restored after each test.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/FormTexts.h"
#include "dialogs/spelling/CodedMessages.h"
#include "support/RecordingPanel.h"
#include "company/files/DataDirectory.h"
#include "company/services/CompanyServices.h"
#include "core/settings/Parametres.h"
#include "dialogs/spelling/Orthographe.h"
#include "dialogs/spellwindow/frmDico.h"
#include "dialogs/spellwindow/frmDicoSetup.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"

namespace {

const QString kDone = QStringLiteral("i#La vérification de l'orthographe@est terminée.");

// A main window and a form with one entry field, apart on the screen; the
// Hunspell engine on a data directory of its own.
class frmDicoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        data = tmp.path() + QLatin1Char('/');
        company::useDataDirectory(data);
        setSharedSettingsPath(data + QStringLiteral("Pradel.ini"));
        // No engine is handed in, so words are judged by real dictionaries: "demian" must be
        // unknown and "demain" suggested for it.
        spelling::setEngine(nullptr);
        main.setGeometry(0, 0, 200, 80);
        main.show();
        form.setGeometry(300, 300, 400, 120);
        field = new ctl::StdSais(&form);
        field->setGeometry(20, 40, 300, 24);
        label = new QLabel(QStringLiteral("Libellé"), &form);
        label->setGeometry(20, 80, 100, 20);
        form.show();
        // The form must be on screen before the simulated clicks and before positions are mapped
        // to global coordinates.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void TearDown() override
    {
        // Ends a selection mode that a failed test may have left on, which would catch the next
        // test's clicks.
        frmDico::PrSelectionTexte(false);
        // One test replaces this function, so every right is granted again here.
        companyServices().droitAccorde = [](int) { return true; };
        setSharedSettingsPath(QString());
        company::useDataDirectory(QString());
    }

    // Selection mode, then a click on the field; `drive` runs once the
    // dialog waits for the user (it must end or close it).
    void checkField(const QString& text, std::function<void(frmDico*)> drive = {})
    {
        field->SetText(text);
        frmDico::SelectionTexte(&main);
        bool driven = false;
        if (drive)
            QTimer::singleShot(0, [&] {
                driven = true;
                frmDico* dialog = frmDico::instance();
                ASSERT_NE(dialog, nullptr);
                ASSERT_TRUE(dialog->isVisible());
                drive(dialog);
            });
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
        // With a callback, the dialog must have opened and waited. Without one this proves
        // nothing, as both sides are false.
        EXPECT_EQ(driven, bool(drive));
        EXPECT_FALSE(frmDico::selectionMode());
    }

    static void press(frmDico* dialog, int button) { QTest::mouseClick(dialog->Bouton[button], Qt::LeftButton); }

    QTemporaryDir tmp;
    QString data;
    QWidget main;
    QWidget form;
    ctl::StdSais* field = nullptr;
    QLabel* label = nullptr;
};

} // namespace

TEST_F(frmDicoTest, AClickOnTheFieldOpensTheDialogOverItAndReplaceWritesTheField)
{
    CodedMessages messages;
    RecordingPanel panel;
    checkField(QStringLiteral("Le chantier commence demian"), [&](frmDico* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Vérification de l'orthographe"));
        EXPECT_EQ(dialog->TextMot->text(), QStringLiteral("demian"));
        EXPECT_FALSE(dialog->ListSuggest->findItems(QStringLiteral("demain"), Qt::MatchExactly).isEmpty());
        // The replacement is filled in beforehand, so pressing button 4 alone turns "demian" into
        // "demain".
        EXPECT_EQ(dialog->TextRemplace->text(), QStringLiteral("demain"));
        // Above the field, which the dialog does not cover.
        EXPECT_FALSE(dialog->frameGeometry().intersects(QRect(field->mapToGlobal(QPoint(0, 0)), field->size())));
        // The first text the panel showed, set when selection mode began. By the end of the check
        // the panel must be empty again.
        EXPECT_EQ(panel.history.value(0),
                  QStringLiteral("Vérificateur d'orthographe : Cliquez sur le texte de saisie à contrôler"));
        press(dialog, 4);
    });
    EXPECT_EQ(field->text(), QStringLiteral("Le chantier commence demain"));
    EXPECT_EQ(messages.texts, QStringList{kDone});
    EXPECT_TRUE(panel.text.isEmpty());
    EXPECT_EQ(frmDico::instance(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(frmDicoTest, ReplaceEverywhereIgnoreAlwaysAndAnEmptyReplacement)
{
    const struct {
        int button;
        const char* replacement; // nullptr: as suggested
        const char* expected;
    } cases[] = {
        {9, nullptr, "demain, puis demain"},
        {8, nullptr, "demian, puis demian"},
        {4, "", ", puis demian"},
    };
    for (const auto& c : cases) {
        CodedMessages messages;
        checkField(QStringLiteral("demian, puis demian"), [&](frmDico* dialog) {
            if (c.replacement)
                dialog->TextRemplace->clear();
            press(dialog, c.button);
            if (c.button == 4) { // the second one is asked again
                EXPECT_EQ(dialog->TextMot->text(), QStringLiteral("demian"));
                // Button 2 passes over this one occurrence, so the second word stays in the text.
                press(dialog, 2);
            }
        });
        EXPECT_EQ(field->text(), QString::fromUtf8(c.expected)) << c.button;
        EXPECT_EQ(messages.texts, QStringList{kDone}) << c.button;
    }
}

TEST_F(frmDicoTest, AddedWordsGoToThePersonalLexiconAndAreNoLongerReported)
{
    CodedMessages messages(1);
    checkField(QStringLiteral("Poser du Fermacell"), [&](frmDico* dialog) {
        ASSERT_TRUE(dialog->Bouton[6]->isEnabled());
        press(dialog, 6);
    });
    // Starts at index 1, because another message comes before the one that tells of the addition.
    EXPECT_EQ(messages.texts.value(1), QStringLiteral("i#Le mot 'Fermacell' a été ajouté@au dictionnaire personnel."));
    EXPECT_EQ(messages.texts.value(2), kDone);
    QFile personal(data + QStringLiteral("personal.tlx"));
    ASSERT_TRUE(personal.open(QIODevice::ReadOnly));
    // The file holds one word per line, and the word is already on disk when the check is over.
    EXPECT_EQ(personal.readAll(), QByteArray("Fermacell\n"));
    // Emptied so that the second check's messages are compared on their own.
    messages.texts.clear();
    checkField(QStringLiteral("Poser du Fermacell")); // nothing waits
    EXPECT_EQ(messages.texts, QStringList{kDone});
}

TEST_F(frmDicoTest, DoubledWordsWhenTheOptionIsOn)
{
    // Must be stored before the click, as the session reads its options when it opens.
    EcritParametre(QStringLiteral("Poste : 01"), QStringLiteral("Orthographe:REPORT_DOUBLED_WORD"), 1);
    CodedMessages messages;
    checkField(QStringLiteral("le mur de de la cour"), [&](frmDico* dialog) {
        EXPECT_EQ(dialog->Texte1[0]->text(), QStringLiteral("Mot doublé:"));
        EXPECT_EQ(dialog->TextMot->text(), QStringLiteral("de"));
        // No replacement is offered for a doubled word, so button 4 deletes it. One blank goes
        // with it: "de de la" becomes "de la".
        EXPECT_TRUE(dialog->TextRemplace->text().isEmpty());
        press(dialog, 4);
    });
    EXPECT_EQ(field->text(), QStringLiteral("le mur de la cour"));
}

// F7 takes the first enabled button with that key: "Enlever" with the
// right, "Effacer le mot" without.
TEST_F(frmDicoTest, F7AndTheRightOfThePersonalLexicon)
{
    for (bool granted : {true, false}) {
        // Only right 104 is varied; all others stay granted.
        companyServices().droitAccorde = [granted](int droit) { return droit != 104 || granted; };
        CodedMessages messages(2);
        checkField(QStringLiteral("un mur demian droit"), [&](frmDico* dialog) {
            EXPECT_EQ(dialog->Bouton[6]->isEnabled(), granted);
            EXPECT_EQ(dialog->Bouton[10]->isEnabled(), granted);
            QTest::keyClick(dialog->TextRemplace, Qt::Key_F7);
            // Lets events queued by the key press run before the messages are read.
            QTest::qWait(0);
            if (granted) {
                EXPECT_TRUE(messages.texts.value(0).startsWith(QStringLiteral("?#Confirmez-vous la suppression")));
                // With the right, F7 only asked for a confirmation and "demian" is still reported,
                // so the dialog has to be left by hand. Without it, F7 deleted the only faulty
                // word and the check ends by itself.
                QTest::keyClick(dialog->TextRemplace, Qt::Key_Escape);
            }
        });
        QTest::qWait(0);
        EXPECT_EQ(field->text(), granted ? QStringLiteral("un mur demian droit") : QStringLiteral("un mur droit"))
            << granted;
    }
}

TEST_F(frmDicoTest, AClickOutsideAnyFieldOpensNothing)
{
    RecordingPanel panel;
    CodedMessages messages;
    field->SetText(QStringLiteral("demian"));
    frmDico::SelectionTexte(&main);
    // Override cursors are stacked in Qt. If this second call pushed another one, the single click
    // below would not bring the cursor back to null.
    frmDico::SelectionTexte(&main); // already on: nothing more
    EXPECT_TRUE(frmDico::selectionMode());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(frmDico::selectionMode());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(panel.text.isEmpty());
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(frmDico::instance() == nullptr);
    // An empty field opens nothing either.
    field->SetText(QString());
    frmDico::SelectionTexte(&main);
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(frmDicoTest, OptionsWindowDefaultThenCancelChangesNothingValidateWrites)
{
    spelling::OuvreSession();
    const QString section = QStringLiteral("Poste : 01");
    // Written after the session opened, so the file says 1 while the engine still holds 0. The end
    // of the test relies on this difference.
    EcritParametre(section, QStringLiteral("Orthographe:IGNORE_CAPPED_WORD"), 1);
    {
        auto* options = new frmDicoSetup;
        EXPECT_EQ(options->windowTitle(), QStringLiteral("Options du vérificateur d'othographe"));
        EXPECT_TRUE(options->Coche[5]->isChecked()); // the engine's value
        options->Coche[0]->setChecked(true);
        QTest::mouseClick(options->Bouton[2], Qt::LeftButton);
        for (int box = 0; box < 7; ++box)
            EXPECT_EQ(options->Coche[box]->isChecked(), box >= 5) << box;
        // Button 0 leaves without writing: the key keeps its 1, and the keys that did not exist
        // stay absent.
        QTest::mouseClick(options->Bouton[0], Qt::LeftButton);
        QTest::qWait(0);
    }
    EXPECT_EQ(LitParametre(section, QStringLiteral("Orthographe:IGNORE_CAPPED_WORD")), QStringLiteral("1"));
    EXPECT_TRUE(LitParametre(section, QStringLiteral("Orthographe:CASE_SENSITIVE")).isEmpty());

    // A new window starts from the engine's values again, not from the file or from the cancelled
    // window.
    auto* options = new frmDicoSetup;
    options->Coche[4]->setChecked(true);
    QTest::mouseClick(options->Bouton[1], Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_EQ(LitParametre(section, QStringLiteral("Orthographe:REPORT_DOUBLED_WORD")), QStringLiteral("1"));
    // Validating writes every box, so the unticked first one overwrites the 1 in the file.
    EXPECT_EQ(LitParametre(section, QStringLiteral("Orthographe:IGNORE_CAPPED_WORD")), QStringLiteral("0"));
    // This box was on by default. The engine holds its default as -1, but a ticked box is stored
    // as 1.
    EXPECT_EQ(LitParametre(section, QStringLiteral("Orthographe:SUGGEST_SPLIT_WORDS")), QStringLiteral("1"));
    spelling::FermeSession();
}

TEST_F(frmDicoTest, TextsFitAtEveryScale)
{
    EXPECT_EQ(formtexts::renderAndCheck(QStringLiteral("frmDico"), [] { return new frmDico; }), QStringList{});
    // The options window shows the engine's values, so it gets an open session. The dialog above
    // is rendered without one.
    spelling::OuvreSession();
    EXPECT_EQ(formtexts::renderAndCheck(QStringLiteral("frmDicoSetup"), [] { return new frmDicoSetup; }), QStringList{});
    spelling::FermeSession();
}
