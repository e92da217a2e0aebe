/*
 * Checks the rules for users and rights without any window: what a login asks for, what an
 * accepted login changes, and which edits are stored, refused or cancelled. Tests write rows
 * directly or pass a RightsEntry to RightsEditor, then read the table back and look at the
 * recorded messages. Two rules run through them: a company has either one company password or
 * named users, and among named users somebody must keep right 6, the management of rights. Stored
 * rights are lists of denied codes, so an empty list allows everything.
 */
#include "lists/views/SavedViews.h"
#include "security/rights/Rights.h"
#include "security/rights/RightsCodec.h"
#include "security/users/Login.h"
#include "security/users/RightsEditor.h"
#include "security/users/UserTable.h"
#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

using namespace security;

namespace {

class UsersTest : public SchemaCompanyTest {
protected:
    UsersTest() : SchemaCompanyTest({QStringLiteral("SysUtil"), QStringLiteral("SysDroits")}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        schema::addReferenceRows(*base, *schema::companyDatabase().table(QStringLiteral("SysDroits")));
        LibereDroits();
        // The lock on layouts is kept outside the database, and accepting a login can set it. It
        // is released on both sides of a test so that none inherits it.
        lists::setLayoutsLocked(false);
    }
    void TearDown() override
    {
        LibereDroits();
        lists::setLayoutsLocked(false);
        SchemaCompanyTest::TearDown();
    }
    void addUser(const QString& name, const QString& password, const QString& rights = QString())
    {
        writeUser(*base, {name, password, rights});
    }
    QStringList names()
    {
        QStringList l;
        for (const UserRow& r : readUsers(*base))
            l << r.name;
        return l;
    }
    // A selection with every option allowed but those of the codes given.
    RightsEntry user(RightsEditor& editor, const QString& name, const QString& password, const QStringList& denied)
    {
        RightsEntry e;
        e.selective = true;
        e.name = name;
        e.password = password;
        // The flags follow the order of options(), one for each, and true means allowed. With "6"
        // denied, 105 of the 106 flags are true.
        for (const RightsOption& o : editor.options())
            e.selected << !denied.contains(o.code);
        return e;
    }
};

TEST_F(UsersTest, LoginPlanFollowsTheTable)
{
    // No database and an empty table both mean that nobody is asked for a password.
    EXPECT_EQ(planLogin(nullptr).kind, LoginPlan::NoLogin);
    EXPECT_EQ(planLogin(base.get()).kind, LoginPlan::NoLogin) << "empty table";

    addUser(kCompanyPasswordName, QString());
    EXPECT_EQ(planLogin(base.get()).kind, LoginPlan::NoLogin) << "empty company password";

    // Writes the same name again. The plan must follow the new password, which is expected in
    // upper case: "Abc" becomes "ABC".
    addUser(kCompanyPasswordName, QStringLiteral("Abc"));
    LoginPlan plan = planLogin(base.get());
    EXPECT_EQ(plan.kind, LoginPlan::CompanyPassword);
    EXPECT_EQ(plan.expected, "ABC");
    EXPECT_TRUE(plan.name.isEmpty());

    deleteUser(*base, kCompanyPasswordName);
    addUser(QStringLiteral("MARC"), QStringLiteral("M1"), QStringLiteral("/49/"));
    // With named users the plan starts from the last user. If he is still in the table, his
    // password and his denied rights come with him.
    setLastUser(QStringLiteral("MARC"));
    plan = planLogin(base.get());
    EXPECT_EQ(plan.kind, LoginPlan::NamedUsers);
    EXPECT_EQ(plan.name, "MARC");
    EXPECT_EQ(plan.expected, "M1");
    EXPECT_EQ(plan.rights, "/49/");
    // Planning is not a pure reading: it also sets the current user name, and clears it below when
    // the last user is no longer in the table.
    EXPECT_EQ(rightsState().userName, "MARC");

    setLastUser(QStringLiteral("PARTI"));
    plan = planLogin(base.get());
    EXPECT_EQ(plan.kind, LoginPlan::NamedUsers);
    EXPECT_TRUE(plan.name.isEmpty()) << "an unknown last user is forgotten";
    EXPECT_TRUE(plan.expected.isEmpty());
    EXPECT_TRUE(rightsState().userName.isEmpty());
}

TEST_F(UsersTest, TypedPasswordMatchesWhateverItsCase)
{
    // The typed text is compared without its case or its trailing space. The second argument is
    // the stored form, already in upper case.
    EXPECT_TRUE(passwordMatches(QStringLiteral("ab1 "), QStringLiteral("AB1")));
    EXPECT_TRUE(passwordMatches(QStringLiteral("AB1"), QStringLiteral("AB1")));
    EXPECT_FALSE(passwordMatches(QStringLiteral("AB2"), QStringLiteral("AB1")));
    EXPECT_FALSE(passwordMatches(QString(), QStringLiteral("AB1")));
}

TEST_F(UsersTest, AcceptedLoginLoadsRightsLocksLayoutsAndIsRemembered)
{
    acceptLogin(QStringLiteral("MARC"), QStringLiteral("M1"), QStringLiteral("/49//104/"));
    EXPECT_FALSE(DroitAccorde(49));
    EXPECT_FALSE(DroitAccorde(104));
    // Right 4 is absent from the list of denials, so it is granted. Looking it up must not be
    // misled by the 4 that 49 and 104 contain.
    EXPECT_TRUE(DroitAccorde(4));
    EXPECT_TRUE(lists::layoutsLocked());
    EXPECT_EQ(rightsState().userName, "MARC");
    EXPECT_EQ(rightsState().password, "M1");
    EXPECT_EQ(lastUser(), "MARC");

    // Undoes both effects of the login above, the denied rights and the lock on layouts.
    grantAllRights();
    EXPECT_TRUE(DroitAccorde(49));
    EXPECT_FALSE(lists::layoutsLocked());
}

TEST_F(UsersTest, StoredListsAreEncodedWithEachCodeBetweenItsOwnSlashes)
{
    // A code has a slash on both sides even next to another, which gives the double slash.
    // Searching for "/6/" therefore finds nothing in "/56/".
    EXPECT_EQ(deniedList({49, 56}), "/49//56/");
    RightsEditor editor(*base);
    ASSERT_EQ(editor.options().size(), 106);
    EXPECT_EQ(editor.options().first().code, "2");
    const RightsEntry e = user(editor, QStringLiteral("MARC"), QStringLiteral("m1"), {"49", "56"});
    // Turns the flags back into codes: the options whose flag is false are listed, here 49 and 56.
    EXPECT_EQ(editor.deniedOf(e.selected), "/49//56/");
    MessageRecorder m;
    ASSERT_EQ(editor.validate(e), RightsEditor::Outcome::Saved);
    EXPECT_TRUE(m.texts.isEmpty());
    const QString raw = value(QStringLiteral("SELECT Droits FROM SysUtil")).toString();
    // The list and the password are both encoded in the table, so they are decoded before being
    // compared. The password "m1" is stored in upper case, as "M1".
    EXPECT_NE(raw, "/49//56/");
    EXPECT_EQ(DecodeDroits(raw), "/49//56/");
    EXPECT_EQ(DecodeDroits(value(QStringLiteral("SELECT CodeUtil FROM SysUtil")).toString()), "M1");

    const std::optional<RightsEntry> back = editor.load(QStringLiteral("MARC"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->selected, e.selected) << "read back as exactly the options selected";
    EXPECT_EQ(back->password, "M1");
    EXPECT_FALSE(editor.load(QStringLiteral("NOBODY")));
}

TEST_F(UsersTest, FirstUserMustKeepRightsManagementAndTheCompanyPasswordSurvivesARefusal)
{
    addUser(kCompanyPasswordName, QStringLiteral("SOC"));
    RightsEditor editor(*base);
    // The reset entry mirrors the table: not selective while a company password is all there is,
    // and selective once a first user has been saved, as the end of the test checks.
    const RightsEntry reset = editor.reset();
    EXPECT_FALSE(reset.selective);
    EXPECT_EQ(reset.password, "SOC");

    MessageRecorder m;
    // The first user is denied 6, so nobody could manage rights afterwards. The refusal must come
    // before the company password is removed, or the company would be left with no password at
    // all.
    EXPECT_EQ(editor.validate(user(editor, "MARC", "M1", {"6"})), RightsEditor::Outcome::Refused);
    ASSERT_EQ(m.shown.size(), 1);
    EXPECT_EQ(m.texts[0], "Vous devez definir au moins un utilisateur qui détient\n"
                          "un contrôle sur les droits d'accès de tous les utilisateurs.");
    EXPECT_EQ(m.titles[0], "Validation");
    EXPECT_EQ(m.shown[0].icon, 1);
    EXPECT_EQ(names(), QStringList{kCompanyPasswordName});
    EXPECT_EQ(findUser(*base, kCompanyPasswordName)->password, "SOC");

    // Denying 49 is no obstacle because 6 is kept. Saving this user removes the company password
    // row in the same step.
    EXPECT_EQ(editor.validate(user(editor, "MARC", "M1", {"49"})), RightsEditor::Outcome::Saved);
    EXPECT_EQ(names(), QStringList{"MARC"}) << "the company password gives way to the first user";
    EXPECT_TRUE(editor.reset().selective);
}

TEST_F(UsersTest, SomeoneAlwaysKeepsRightsManagement)
{
    RightsEditor editor(*base);
    MessageRecorder m;
    // CHEF is denied nothing and becomes the keeper of right 6. AIDE may then lack it, but CHEF
    // can no longer give it up, since nobody else would have it.
    ASSERT_EQ(editor.validate(user(editor, "CHEF", "C1", {})), RightsEditor::Outcome::Saved);
    EXPECT_EQ(editor.validate(user(editor, "AIDE", "A1", {"6"})), RightsEditor::Outcome::Saved)
        << "another user keeps it";
    EXPECT_EQ(editor.validate(user(editor, "CHEF", "C1", {"6"})), RightsEditor::Outcome::Refused);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.shown[0].icon, 0) << "a warning once users exist";
    EXPECT_FALSE(listDenies(findUser(*base, "CHEF")->rights, "6")) << "left as it was";

    // Deleting: the only keeper stays, another goes after confirmation.
    EXPECT_FALSE(editor.remove(QStringLiteral("CHEF")));
    EXPECT_EQ(m.texts.last(), "Impossible de supprimer le dernier utilisateur\n"
                              "qui détient un contrôle sur les droits d'accès\nde tous les utilisateurs.");
    EXPECT_EQ(m.titles.last(), "Suppression");
    // CHEF was stored first, yet AIDE comes first: the names are read in alphabetical order.
    EXPECT_EQ(names(), (QStringList{"AIDE", "CHEF"}));
    {
        // Answers with the second button, so the deletion is given up. This recorder applies
        // inside the block, after which the outer one confirms again.
        MessageRecorder cancel(2);
        EXPECT_FALSE(editor.remove(QStringLiteral("AIDE")));
    }
    EXPECT_EQ(names(), (QStringList{"AIDE", "CHEF"}));
    // Makes the user about to be deleted the current one, to check that his name is forgotten
    // along with his row.
    rightsState().userName = QStringLiteral("AIDE");
    EXPECT_TRUE(editor.remove(QStringLiteral("AIDE")));
    EXPECT_EQ(names(), QStringList{"CHEF"});
    EXPECT_TRUE(rightsState().userName.isEmpty());
}

TEST_F(UsersTest, SwitchingToOnePasswordDeletesTheUsersOnlyOnceConfirmed)
{
    RightsEditor editor(*base);
    addUser(QStringLiteral("CHEF"), QStringLiteral("C1"));
    addUser(QStringLiteral("AIDE"), QStringLiteral("A1"), QStringLiteral("/6/"));
    // A default entry is not selective, which means one password for the whole company, so no name
    // or option has to be filled in.
    RightsEntry company;
    company.password = QStringLiteral("soc");
    {
        // Cancelling must leave both users in place; they are deleted after the confirmation and
        // not before the question.
        MessageRecorder cancel(2);
        EXPECT_EQ(editor.validate(company), RightsEditor::Outcome::Cancelled);
        ASSERT_EQ(cancel.texts.size(), 1);
        EXPECT_TRUE(cancel.texts[0].startsWith("Des droits d'accès ont déjà été définis pour\n"));
        EXPECT_EQ(cancel.shown[0].buttons.size(), 2);
    }
    EXPECT_EQ(names().size(), 2);
    MessageRecorder m;
    EXPECT_EQ(editor.validate(company), RightsEditor::Outcome::Saved);
    EXPECT_EQ(names(), QStringList{kCompanyPasswordName});
    EXPECT_EQ(findUser(*base, kCompanyPasswordName)->password, "SOC");

    // An empty company password afterwards removes every login.
    company.password.clear();
    EXPECT_EQ(editor.validate(company), RightsEditor::Outcome::Saved);
    EXPECT_TRUE(names().isEmpty());
}

TEST_F(UsersTest, RefusalsLeaveTheTableUnchanged)
{
    RightsEditor editor(*base);
    RightsEntry noOption = user(editor, "MARC", "M1", {});
    // All flags false would deny every option, which is refused even though the name and the
    // password are valid.
    noOption.selected.fill(false);
    // A null message stands for the refusal of a character that cannot be stored, of which the
    // beginning is compared. "ok" marks the entry that is accepted. It has to stay last, because
    // it writes a row and the cases before it require an empty table.
    const struct {
        RightsEntry entry;
        const char* message;
    } cases[] = {
        {user(editor, "", "M1", {}), "Le nom de l'utilisateur doit être renseigné."},
        {user(editor, "MARC", " ", {}), "Le mot de passe de l'utilisateur doit être renseigné."},
        {noOption, "Une option au moins doit être sélectionnée !"},
        {user(editor, QStringLiteral("MA\tX"), "M1", {}), nullptr},
        {user(editor, "MARC", QStringLiteral("A\x01"), {}), nullptr},
        {user(editor, "MARC", QString::fromUtf8("Ā1"), {}), nullptr},
        // Upper case turns "ÿ", which would read back as a blank, into "Ÿ".
        {user(editor, "MARC", QString::fromUtf8("€ÿ"), {}), "ok"},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case keeps the count at exactly one message per refusal.
        MessageRecorder m;
        const RightsEditor::Outcome outcome = editor.validate(c.entry);
        if (c.message && QString::fromUtf8(c.message) == "ok") {
            EXPECT_EQ(outcome, RightsEditor::Outcome::Saved);
            continue;
        }
        EXPECT_EQ(outcome, RightsEditor::Outcome::Refused) << c.entry.name.toStdString();
        ASSERT_EQ(m.texts.size(), 1);
        if (c.message)
            EXPECT_EQ(m.texts[0], QString::fromUtf8(c.message));
        else
            EXPECT_TRUE(m.texts[0].startsWith("Ce texte contient un caractère")) << m.texts[0].toStdString();
        EXPECT_TRUE(names().isEmpty());
    }
    // Shows that the accepted entry was stored in upper case and survives the reading: "€ÿ" comes
    // back as "€Ÿ".
    EXPECT_EQ(findUser(*base, "MARC")->password, QString::fromUtf8("€Ÿ"));
}

} // namespace
