/*
 * Drives real entry fields with simulated key presses to check what address and title completion
 * write into them, which part stays selected, and what happens when a field is left. Each test
 * builds a Form on the data that the AddressTest fixture provides, goes in and out of fields with
 * enter and leave, then reads back the text, the selection or the stored rows. Questions raised on
 * leaving a field are caught by a MessageRecorder, which also gives the answer: 1 accepts the
 * creation and 2 declines it.
 */
#include "dialogs/address/AddressFixture.h"
#include "dialogs/addressfields/Completions.h"
#include "platform/ctl/StdSais.h"
#include "schema/writer/TemplateWriter.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A record form's address and title fields, shown and active, with the
// completions a form makes when both options are on.
struct Form {
    // Declared first because the fields below take its address as their parent; as their parent it
    // also deletes them.
    QWidget window;
    ctl::StdSais* titre = new ctl::StdSais(&window);
    ctl::StdSais* cp = new ctl::StdSais(&window);
    ctl::StdSais* ville = new ctl::StdSais(&window);
    // Qt's default tab order follows creation, so the declaration order makes Tab go from titre to
    // cp, ville and tel. This last field gives ville a place to send the focus.
    ctl::StdSais* tel = new ctl::StdSais(&window);
    // Both completions stay null when their option is off.
    address::AddressCompletion* adresse = nullptr;
    address::TitleCompletion* civilite = nullptr;

    Form()
    {
        auto* lay = new QVBoxLayout(&window);
        for (QWidget* w : {titre, cp, ville, tel})
            lay->addWidget(w);
        adresse = address::completeAddress(cp, ville);
        civilite = address::completeTitle(titre);
        window.show();
        // Qt gives a widget the keyboard focus only in the active window. Without this, setFocus
        // would not reach the field and leaving it would change nothing.
        QApplication::setActiveWindow(&window);
    }

    // Focus gained by Tab can select the whole text, so the selection is dropped and the cursor
    // put at the end. The keys that follow then add to the text; a test that wants to replace it
    // calls selectAll after this.
    void enter(ctl::StdSais* field)
    {
        field->setFocus(Qt::TabFocusReason);
        field->deselect();
        field->end(false);
    }
    void leave(ctl::StdSais* field)
    {
        QTest::keyClick(field, Qt::Key_Tab);
        QCoreApplication::processEvents(); // the selection made once the next field has the focus
    }
};

class TypingTest : public AddressTest {};

// The completed rest of the name is left selected, so the next key typed replaces it and the
// search runs again on the letters really entered.
TEST_F(TypingTest, TheTownCompletesFromTheThirdLetterAndNotAfterBackspace)
{
    Form f;
    ASSERT_NE(f.adresse, nullptr);
    f.enter(f.ville);
    QTest::keyClicks(f.ville, "sa");
    EXPECT_EQ(f.ville->text(), "sa");
    EXPECT_FALSE(f.ville->hasSelectedText());

    QTest::keyClicks(f.ville, "i");
    EXPECT_EQ(f.ville->text(), "Saint-Brieuc") << "the first town in index order";
    EXPECT_EQ(f.ville->selectionStart(), 3);
    EXPECT_EQ(f.ville->selectedText(), "nt-Brieuc");

    // Only the selected "nt-Brieuc" is removed. The three letters left have taken the town's own
    // capital, "Sai" for the typed "sai".
    QTest::keyClick(f.ville, Qt::Key_Backspace);
    EXPECT_EQ(f.ville->text(), "Sai") << "the selection goes, nothing completes again";
    EXPECT_FALSE(f.ville->hasSelectedText());

    QTest::keyClicks(f.ville, "n");
    EXPECT_EQ(f.ville->text(), "Saint-Brieuc");
    EXPECT_EQ(f.ville->selectionStart(), 4);

    // "Saint-" still fits both towns; the "m" leads to Saint-Malo. Seven letters are then typed,
    // so the selection is the remaining "alo".
    QTest::keyClicks(f.ville, "t-m");
    EXPECT_EQ(f.ville->text(), "Saint-Malo");
    EXPECT_EQ(f.ville->selectedText(), "alo");

    // Delete behaves like Backspace: it removes the selection without completing, and the next
    // letter starts completion again.
    QTest::keyClick(f.ville, Qt::Key_Delete);
    EXPECT_EQ(f.ville->text(), "Saint-M");
    QTest::keyClicks(f.ville, "a");
    EXPECT_EQ(f.ville->text(), "Saint-Malo");
}

// The postcode narrows the search: the same "sai" that gives Saint-Brieuc without one gives
// Saint-Nazaire here.
TEST_F(TypingTest, WithAPostcodeTheSelectionFollowsTheCompletions)
{
    Form f;
    f.cp->SetText("44600");
    f.enter(f.ville);
    QTest::keyClicks(f.ville, "sai");
    EXPECT_EQ(f.ville->text(), "Saint-Nazaire");
    EXPECT_EQ(f.ville->selectionStart(), 3);
    // The text does not change, but the selection must start one letter further on, or the next
    // key would overwrite a letter already typed.
    QTest::keyClicks(f.ville, "n");
    EXPECT_EQ(f.ville->text(), "Saint-Nazaire");
    EXPECT_EQ(f.ville->selectionStart(), 4);
    EXPECT_EQ(f.ville->selectedText(), "t-Nazaire");
}

TEST_F(TypingTest, LeavingThePostcodeFillsTheTownOnlyWhenItChanged)
{
    MessageRecorder messages(2); // leaving a town set by hand asks to add it
    Form f;
    f.enter(f.cp);
    QTest::keyClicks(f.cp, "35400");
    f.leave(f.cp);
    EXPECT_EQ(f.ville->text(), "Saint-Malo");
    EXPECT_EQ(f.ville->selectedText(), "Saint-Malo");

    f.ville->SetText("Dinard");
    // Returning to cp takes the focus from ville while it holds Dinard. The answer 2 declines the
    // pair, and cp is then left with the 35400 it was entered with.
    f.enter(f.cp);
    f.leave(f.cp);
    EXPECT_EQ(f.ville->text(), "Dinard") << "an unchanged postcode leaves the town";

    f.enter(f.cp);
    // Needed because enter puts the cursor at the end: the digits must replace 35400, not follow
    // it.
    f.cp->selectAll();
    QTest::keyClicks(f.cp, "99999");
    f.leave(f.cp);
    EXPECT_EQ(f.ville->text(), "") << "a postcode without town empties it";
}

TEST_F(TypingTest, LeavingAnUnknownTownAsksAndAddsThePair)
{
    // 2 has to come first. Both passes share one database, so a pair added by the answer 1 would
    // still be there when the refusal is checked.
    for (const int answer : {2, 1}) {
        SCOPED_TRACE(answer);
        Form f;
        MessageRecorder messages(answer);
        f.cp->SetText("35000");
        f.enter(f.ville);
        QTest::keyClicks(f.ville, "Dinard");
        f.leave(f.ville);
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0], "Confirmez-vous la création de la ville\nDinard pour le code postal 35000 ?");
        EXPECT_EQ(pairs().contains("35000 Dinard"), answer == 1);
        // Whatever the answer, the question must not keep the focus from moving on to the next
        // field.
        EXPECT_TRUE(f.tel->hasFocus());
    }
}

// With cp empty the lookup runs the other way, from town to postcode. The pair is already known,
// so nothing is asked.
TEST_F(TypingTest, ATownTypedWithoutPostcodeBringsItsPostcode)
{
    Form f;
    MessageRecorder messages;
    f.enter(f.ville);
    QTest::keyClicks(f.ville, "Saint-Malo");
    EXPECT_EQ(f.ville->text(), "Saint-Malo");
    f.leave(f.ville);
    EXPECT_EQ(f.cp->text(), "35400");
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TypingTest, ATitleInOtherLettersIsOfferedThenCompletes)
{
    add(QStringLiteral("Civilite"), {{QStringLiteral("Libelle"), QStringLiteral("Mme")}});
    add(QStringLiteral("Civilite"), {{QStringLiteral("Libelle"), QStringLiteral("M.")}});
    ListeCivilites();
    Form f;
    ASSERT_NE(f.civilite, nullptr);
    f.enter(f.titre);
    // Titles complete from the first letter, unlike towns. Both titles fit "M", and "M." is
    // offered first although it was added last.
    QTest::keyClicks(f.titre, "M");
    EXPECT_EQ(f.titre->text(), "M.");
    EXPECT_EQ(f.titre->selectedText(), ".");
    // The "m" replaces the selected "."; "Mm" now fits only Mme.
    QTest::keyClicks(f.titre, "m");
    EXPECT_EQ(f.titre->text(), "Mme");
    EXPECT_EQ(f.titre->selectedText(), "e");

    f.titre->SetText(QString());
    f.enter(f.titre);
    QTest::keyClicks(f.titre, "mme");
    EXPECT_EQ(f.titre->text(), "mme") << "letter case counts";
    {
        // The recorder lives just for this block, so the count covers the question asked on
        // leaving and nothing else.
        MessageRecorder messages(1);
        f.leave(f.titre);
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0], "Cette civilité n'existe pas.\nConfirmez-vous sa création ?");
    }
    EXPECT_TRUE(titles().contains("mme"));
    EXPECT_EQ(f.titre->text(), "mme");

    // A form built afterwards knows the new title: "mm" does not fit "Mme" because of its capital,
    // but completes to the "mme" just created.
    Form next;
    next.enter(next.titre);
    QTest::keyClicks(next.titre, "mm");
    EXPECT_EQ(next.titre->text(), "mme");
    EXPECT_EQ(next.titre->selectedText(), "e");
}

// The postcode file as the build delivers it, written from a sample of the
// postcode list the way the build converts the whole list.
TEST_F(TypingTest, TheDeliveredListGivesTheTownOfAPostcode)
{
    FermeDonnees();
    QTemporaryDir templates;
    schema::writeTemplates(templates.path(), qEnvironmentVariable("TEST_DATA_DIR") + "/postcodes/codes-postaux.json");
    // QFile::copy does not overwrite an existing file, so the old one has to be removed first.
    QFile::remove(cedexPath());
    ASSERT_TRUE(QFile::copy(templates.filePath("Cedex.MDB"), cedexPath()));
    // The long name is cut at 25 characters, which leaves the "S" after its last hyphen.
    EXPECT_EQ(pairs(), QStringList({"49000 Angers", "49280 La Tessoualle", "49300 Cholet",
                                    "51290 Saint-Remy-en-Bouzemont-S", "75001 Paris", "75016 Paris", "75116 Paris"}))
        << "arrondissements are their town, long names cut as a record's town field cuts them";

    MessageRecorder messages;
    Form f;
    const struct {
        const char* typed;
        const char* town;
    } cases[] = {{"49300", "Cholet"}, {"75116", "Paris"}, {"49280", "La Tessoualle"}, {"51290", "Saint-Remy-en-Bouzemont-S"}};
    // One form serves all cases, so each postcode must also replace the town that the case before
    // it left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f.enter(f.cp);
        f.cp->selectAll();
        QTest::keyClicks(f.cp, c.typed);
        f.leave(f.cp);
        EXPECT_EQ(f.ville->text(), c.town);
    }

    // Both fields are emptied so that "cho" is searched without a postcode and the town has to
    // bring back 49300.
    f.cp->SetText(QString());
    f.ville->SetText(QString());
    f.enter(f.ville);
    QTest::keyClicks(f.ville, "cho");
    EXPECT_EQ(f.ville->text(), "Cholet");
    f.leave(f.ville);
    EXPECT_EQ(f.cp->text(), "49300");
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
}

TEST_F(TypingTest, OptionsOffMakeNoCompletion)
{
    // Order matters: the options are stored, InitialiseMenuGeneral runs, and the form comes last
    // because its constructor asks for the completions.
    EcritParametre(QStringLiteral("Général"), QStringLiteral("Codes postaux"), QStringLiteral("NON"));
    EcritParametre(QStringLiteral("Général"), QStringLiteral("Civilité"), QStringLiteral("NON"));
    InitialiseMenuGeneral();
    Form f;
    EXPECT_EQ(f.adresse, nullptr);
    EXPECT_EQ(f.civilite, nullptr);
    f.enter(f.ville);
    QTest::keyClicks(f.ville, "sai");
    EXPECT_EQ(f.ville->text(), "sai");
}

} // namespace
