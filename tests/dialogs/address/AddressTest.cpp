/*
 * Checks the completions behind the address fields: postcode and town through Adresse, titles
 * through ClsCivilite. The tests play the form's part, calling the handlers for a key, a change or
 * a lost focus and then looking at what the fields hold. MessageRecorder answers the questions
 * with a chosen button and keeps their texts. Whether a row was really added is read back from the
 * database.
 */
#include "dialogs/address/AddressFixture.h"
#include "dialogs/address/ClsCivilite.h"
#include "support/MessageRecorder.h"

#include <QFile>

#include <cstring>

namespace {

// Plain text standing in for an entry field.
struct TextField : address::EntryField {
    QString value;
    QString onFocus;
    // Stays at -1 as long as select has not been called, which tells no completion from one that
    // starts at 0.
    int start = -1;
    int end = -1;
    bool wholeLater = false;

    explicit TextField(const QString& text = QString(), const QString& focus = QString()) : value(text), onFocus(focus) {}
    QString text() const override { return value; }
    void setText(const QString& text) override { value = text; }
    QString valueOnFocus() const override { return onFocus; }
    void select(int s, int e) override
    {
        start = s;
        end = e;
    }
    void selectAllLater() override { wholeLater = true; }
};

using AddressPostcodeTest = AddressTest;

TEST_F(AddressPostcodeTest, LeavingAChangedPostcodeBringsItsTownOrEmptiesIt)
{
    struct Case {
        const char* what;
        const char* onFocus;
        const char* cp;
        const char* town;
        const char* expected;
    };
    const Case cases[] = {
        {"known", "", "35400", "", "Saint-Malo"},
        {"known, town replaced", "35000", "75008", "Rennes", "Paris"},
        {"unknown", "", "99999", "Rennes", ""},
        {"unchanged", "35000", "35000", "Vitré", "Vitré"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Adresse adresse;
        TextField cp(QString::fromUtf8(c.cp), QString::fromUtf8(c.onFocus));
        TextField ville(QString::fromUtf8(c.town));
        adresse.CPLostFocus(cp, ville);
        EXPECT_EQ(ville.value, QString::fromUtf8(c.expected));
        // The town is marked for selection whenever the postcode differs from its value on focus,
        // even if it is unknown: 99999 empties the town and still selects it.
        EXPECT_EQ(ville.wholeLater, std::strcmp(c.cp, c.onFocus) != 0);
    }
}

TEST_F(AddressPostcodeTest, LeavingTheTownAddsAnUnknownPairOnlyWhenAccepted)
{
    struct Case {
        const char* what;
        QString cp, town, townOnFocus;
        int answer;
        bool messages;
        bool asked;
        QString added; // the new row, empty for none
    };
    const QString longTown = QString(40, QLatin1Char('x'));
    // What counts is the pair: 35400 and Rennes are both known, but not together, so the question
    // comes. In the row without asking, the answer is 2 and the pair is added all the same, since
    // no question is put. In the last row the postcode is cut from 12 to 10 characters and the
    // town from 40 to 30.
    const Case cases[] = {
        {"unknown, yes", "35000", "Vitré", "", 1, true, true, "35000 Vitré"},
        {"unknown, no", "35000", "Vitré", "", 2, true, true, ""},
        {"unknown town of a known postcode", "35400", "Rennes", "", 1, true, true, "35400 Rennes"},
        {"known pair", "35000", "Rennes", "", 1, true, false, ""},
        {"town unchanged", "35000", "Vitré", "Vitré", 1, true, false, ""},
        {"without asking", "35000", "Vitré", "", 2, false, false, "35000 Vitré"},
        {"cut to the field sizes", "123456789012", longTown, "", 1, true, true, "1234567890 " + longTown.left(30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = pairs();
        MessageRecorder messages(c.answer);
        Adresse adresse;
        adresse.PrAffMessage(c.messages);
        // The postcode equals its value on focus, so only the town decides whether something has
        // changed.
        TextField cp(c.cp, c.cp), ville(c.town, c.townOnFocus);
        adresse.VilleLostFocus(cp, ville);
        ASSERT_EQ(messages.shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(messages.texts[0], "Confirmez-vous la création de la ville\n" + c.town + " pour le code postal " + c.cp + " ?");
            EXPECT_EQ(messages.titles[0], "Saisie d'un code postal");
            EXPECT_EQ(messages.shown[0].escapeIndex(), 1);
        }
        QStringList expected = before;
        if (!c.added.isEmpty())
            expected << c.added;
        // The database and QString may order accents and case differently, so both lists are
        // sorted the same way before they are compared.
        expected.sort();
        QStringList now = pairs();
        now.sort();
        EXPECT_EQ(now, expected);
        EXPECT_EQ(ville.value, c.town) << "the fields stay as typed";
        writePostcodes(); // back to the fixture's rows for the next case
    }
}

TEST_F(AddressPostcodeTest, ATownWithoutPostcodeBringsItsPostcode)
{
    MessageRecorder messages;
    Adresse adresse;
    // The town is found whatever its letter case. Vitré is unknown, but without a postcode there
    // is no pair to add, so no question is asked.
    for (const auto& [town, expected] : {std::pair{"Saint-Malo", "35400"}, {"saint-malo", "35400"}, {"Vitré", ""}}) {
        SCOPED_TRACE(town);
        TextField cp, ville(QString::fromUtf8(town));
        adresse.VilleLostFocus(cp, ville);
        EXPECT_EQ(cp.value, QString::fromUtf8(expected));
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The postcode database opens at the first look-up, not with the form: a
// record opened and left without an address typed never touches it.
TEST_F(AddressPostcodeTest, EveryInstanceSharesOneConnectionUntilItIsClosed)
{
    Adresse premier;
    EXPECT_EQ(address::postcodeDatabase(), nullptr) << "opened before any postcode was typed";
    TextField cp(QStringLiteral("35400")), ville;
    premier.CPLostFocus(cp, ville);
    const auto connection = address::postcodeDatabase();
    ASSERT_NE(connection, nullptr);
    Adresse second;
    // 35500 is not among the fixture's towns; a look-up that finds nothing must use the shared
    // connection too.
    TextField cp2(QStringLiteral("35500")), ville2;
    second.CPLostFocus(cp2, ville2);
    EXPECT_EQ(address::postcodeDatabase(), connection);

    FermeDonnees();
    EXPECT_EQ(address::postcodeDatabase(), nullptr);
    Adresse troisieme;
    TextField cp3(QStringLiteral("35400")), ville3;
    troisieme.CPLostFocus(cp3, ville3);
    EXPECT_NE(address::postcodeDatabase(), nullptr);

    // An instance made before the closing opens it again when used.
    FermeDonnees();
    TextField cp4("35400"), ville4;
    premier.CPLostFocus(cp4, ville4);
    EXPECT_EQ(ville4.value, "Saint-Malo");
}

TEST_F(AddressPostcodeTest, WithoutAPostcodeDatabaseTheFieldsStayAsTyped)
{
    FermeDonnees();
    ASSERT_TRUE(QFile::remove(cedexPath()));
    MessageRecorder messages;
    Adresse adresse;
    TextField cp("35000"), ville("Rennes");
    adresse.CPLostFocus(cp, ville);
    ville.value = "Vitré";
    adresse.VilleChange(cp, ville);
    adresse.VilleLostFocus(cp, ville);
    EXPECT_EQ(cp.value, "35000");
    EXPECT_EQ(ville.value, "Vitré");
    EXPECT_TRUE(messages.shown.isEmpty());
    // Looking up must not create the missing database.
    EXPECT_FALSE(QFile::exists(cedexPath()));
}

class AddressTitleTest : public AddressTest {
protected:
    void SetUp() override
    {
        AddressTest::SetUp();
        // A fatal failure in the base SetUp ends that function alone, so it has to be checked here
        // before the company's tables are used.
        if (HasFatalFailure())
            return;
        for (const char* t : {"M.", "Mme", "Maître"})
            add(QStringLiteral("Civilite"), {{QStringLiteral("Libelle"), QString::fromUtf8(t)}});
        // Reads the titles into the list that the completion uses; the rows were added after the
        // company was opened.
        ListeCivilites();
    }
};

TEST_F(AddressTitleTest, ATitleCompletesOnlyInItsOwnLetterCase)
{
    struct Case {
        const char* typed;
        int key;
        const char* expected;
        int start;
    };
    // The expected start is the number of characters typed, and the selection runs to the end, so
    // the next key replaces the added part: Mm becomes Mme with 2 to 3 selected. M alone gives
    // "M.", though Mme and Maître begin with it too. The key codes are capitals even where small
    // letters are typed.
    const Case cases[] = {
        {"M", 'M', "M.", 1},
        {"Mm", 'M', "Mme", 2},
        {"Ma", 'A', "Maître", 2},
        {"mm", 'M', "mm", -1},
        {"MME", 'E', "MME", -1},
        {"M", 8, "M", -1}, // after Backspace
        {"X", 'X', "X", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ClsCivilite civilite;
        // Change cannot tell from the text which key was pressed, so KeyDown has to come before
        // it.
        civilite.KeyDown(c.key);
        TextField champ(QString::fromUtf8(c.typed));
        civilite.Change(champ);
        EXPECT_EQ(champ.value, QString::fromUtf8(c.expected));
        EXPECT_EQ(champ.start, c.start);
        if (c.start >= 0) {
            EXPECT_EQ(champ.end, champ.value.size());
        }
    }
}

TEST_F(AddressTitleTest, AnUnknownTitleIsAddedOnlyWhenAccepted)
{
    ClsCivilite civilite;
    {
        MessageRecorder messages;
        EXPECT_EQ(civilite.LostFocus(QString()), QString());
        EXPECT_EQ(civilite.LostFocus("Mme"), "Mme");
        EXPECT_TRUE(messages.shown.isEmpty());
    }
    // Refusal comes first: once mme has been accepted it is known, and the question would not
    // appear again. The field keeps mme under either answer.
    for (const int answer : {2, 1}) {
        SCOPED_TRACE(answer);
        MessageRecorder messages(answer);
        EXPECT_EQ(civilite.LostFocus("mme"), "mme");
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.texts[0], "Cette civilité n'existe pas.\nConfirmez-vous sa création ?");
        EXPECT_EQ(messages.titles[0], "Civilité");
        // The preselected button and the Escape button are both the second one, so a careless key
        // adds nothing.
        EXPECT_EQ(messages.shown[0].defaultIndex(), 1);
        EXPECT_EQ(messages.shown[0].escapeIndex(), 1);
    }
    EXPECT_EQ(titles().count("mme"), 1);
    // The list in memory has to follow the table, or the new title would be neither completed nor
    // recognised below.
    EXPECT_TRUE(currentSalutationList().contains("@mme@"));

    // Now known: completed as typed and not offered again.
    TextField champ("mm");
    civilite.KeyDown('M');
    civilite.Change(champ);
    EXPECT_EQ(champ.value, "mme");
    MessageRecorder none;
    EXPECT_EQ(civilite.LostFocus("mme"), "mme");
    EXPECT_TRUE(none.shown.isEmpty());
}

TEST_F(AddressTitleTest, AnEmptyListCompletesNothing)
{
    EcritParametre(QStringLiteral("Général"), QStringLiteral("Civilité"), QStringLiteral("NON"));
    InitialiseMenuGeneral();
    // The three titles are still in the table, but with the option off the list shrinks to its
    // bare separator.
    ASSERT_EQ(ListeCivilites(), "@");
    ClsCivilite civilite;
    TextField champ("M");
    civilite.Change(champ);
    EXPECT_EQ(champ.value, "M");
}

} // namespace
