/*
 * Checks the two jobs of ParametresRecherche on a search field: action -1 puts a default text into
 * it, action 0 tells whether the typed code is accepted. The number passed along selects the kind
 * of field. The tests add the rows they need, then call run or accepts, which build a fresh field
 * for each call, so what carries over within a test is the table rows and the recorded messages.
 */
#include "library/listfilters/ParametresRecherche.h"

#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"

#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

#include <QDate>

namespace {

// Customers, families and supplier orders of an open company.
class ParametresRechercheTest : public SchemaCompanyTest {
protected:
    ParametresRechercheTest() : SchemaCompanyTest({"Client", "FamilleArticle", "FamilleOuvrage", "FinancModeReg"}) {}
    void SetUp() override
    {
        // The base class goes first because base is used right below. The Code index is complete
        // and appended to CmdFou before the table itself joins TableDefs.
        SchemaCompanyTest::SetUp();
        dao::TableDef orders = base->CreateTableDef(QStringLiteral("CmdFou"));
        orders.Fields().Append(orders.CreateField(QStringLiteral("Code"), dao::dbText, 8));
        dao::Index code = orders.CreateIndex(QStringLiteral("Code"));
        code.Fields().Append(code.CreateField(QStringLiteral("Code")));
        orders.Indexes().Append(code);
        base->TableDefs().Append(orders);
    }
    // The field after the action, and the answer.
    QString run(int numero, int action, const QString& value, bool* answer = nullptr)
    {
        ctl::StdSais field;
        field.SetText(value);
        const bool ok = ParametresRecherche(numero, &field, action);
        if (answer)
            *answer = ok;
        return field.Text();
    }
    bool accepts(int numero, const QString& value)
    {
        // Starts at false, so a run that gave no answer would count as a refusal.
        bool ok = false;
        run(numero, 0, value, &ok);
        return ok;
    }
};

TEST_F(ParametresRechercheTest, DefaultsOfDatesAndRanges)
{
    // The codes go in out of order: CF02 as lower bound and CF11 as upper bound must come from
    // comparing codes, not from the first and last rows added.
    for (const char* code : {"CF07", "CF02", "CF11"})
        add("CmdFou", {{"Code", code}});
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    EXPECT_EQ(run(1, -1, QString()), today);
    // The default replaces a text already there: "x" becomes the fixed early date.
    EXPECT_EQ(run(2, -1, QStringLiteral("x")), QStringLiteral("01/01/80"));
    EXPECT_EQ(run(3, -1, QString()), today);
    EXPECT_EQ(run(45, -1, QString()), QStringLiteral("CF02"));
    EXPECT_EQ(run(46, -1, QString()), QStringLiteral("CF11"));
    // The single code and numbers outside the groups keep what was there.
    EXPECT_EQ(run(44, -1, QStringLiteral("kept")), QStringLiteral("kept"));
    EXPECT_EQ(run(25, -1, QStringLiteral("kept")), QStringLiteral("kept"));
    // An empty table gives no default.
    EXPECT_EQ(run(30, -1, QStringLiteral("kept")), QStringLiteral("kept"));
}

TEST_F(ParametresRechercheTest, FamilyIsLookedUpWithItsPointInArticlesThenWorks)
{
    MessageRecorder messages;
    add("FamilleArticle", {{"Code", "02."}, {"Libelle", "Plâtrerie"}});
    add("FamilleOuvrage", {{"Code", "03."}, {"Libelle", "Carrelage"}});
    // 01 is in neither table yet, so both lookups fail, and that gives a single message rather
    // than one per table.
    EXPECT_FALSE(accepts(18, QStringLiteral("01")));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Ce code n'existe pas !\n\nAppuyez sur la touche F4, ou cliquez sur\nl'icône "
                                                "de recherche pour consulter la liste."));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Erreur de saisie"));
    add("FamilleOuvrage", {{"Code", "01."}, {"Libelle", "Maçonnerie"}});
    // The typed 01 matches the stored "01.", and 02 typed with its point is found as it stands.
    // The count below stays at 1 because accepted codes show nothing.
    EXPECT_TRUE(accepts(18, QStringLiteral("01")));
    EXPECT_TRUE(accepts(18, QStringLiteral("02.")));
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST_F(ParametresRechercheTest, FamilyAbsentFromEmptyArticleFamiliesIsSoughtInWorks)
{
    MessageRecorder messages;
    add("FamilleOuvrage", {{"Code", "01."}, {"Libelle", "Maçonnerie"}});
    EXPECT_TRUE(accepts(18, QStringLiteral("01")));
    // An article family table without rows does not accept everything, unlike the customer table
    // below: the search goes on to the works, which hold 01. but not 09.
    EXPECT_FALSE(accepts(18, QStringLiteral("09")));
}

TEST_F(ParametresRechercheTest, CodesAreCheckedAgainstTheirTable)
{
    MessageRecorder messages;
    // An empty table accepts any code; range bounds and empty fields are not checked.
    EXPECT_TRUE(accepts(29, QStringLiteral("C99")));
    add("Client", {{"Code", "C01"}, {"Nom", "DUPONT"}});
    EXPECT_TRUE(accepts(29, QStringLiteral("C01")));
    EXPECT_FALSE(accepts(29, QStringLiteral("C99")));
    EXPECT_TRUE(accepts(30, QStringLiteral("C99")));
    // Two spaces count as an empty field, although the table now has a row to compare with.
    EXPECT_TRUE(accepts(29, QStringLiteral("  ")));
    EXPECT_TRUE(accepts(23, QStringLiteral("N'IMPORTE")));
    add("FinancModeReg", {{"Code", "CHQ"}});
    EXPECT_TRUE(accepts(21, QStringLiteral("CHQ")));
    EXPECT_FALSE(accepts(21, QStringLiteral("VIR")));
    // One message for C99 in field 29 and one for VIR; the accepted calls added none.
    EXPECT_EQ(messages.texts.size(), 2);
}

} // namespace
