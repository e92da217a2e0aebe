/*
 * Tests the upgrade of a company's print layouts against a reference database. The fixture's tests
 * fill the Param tables through putRow, run MiseANiveauParamEdition or ReorganiseParamEdition,
 * then look at the company's rows with ownRow and mostly at the version in its identity file. The
 * two calls are given no database, so SetUp must first register the company's base and folder as
 * the current ones. The test blocks are a length-prefixed text with an arbitrary tail, which lets
 * a test tell a mended text from a block replaced outright.
 */
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/lifecycle/BasesSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/dao/WriteFault.h"
#include "printing/layouts/LayoutData.h"
#include "printing/layouts/LayoutUpgrade.h"

#include <gtest/gtest.h>

using namespace printing;

namespace {

// A layout block: its text, then a tail of other bytes longer than one
// transfer chunk, zeros and high bytes included.
QByteArray block(const QByteArray& text, char seed = 'a')
{
    // The seed shifts the tail: with 'a', which is 97, the bytes run 97, 104, 111 and so on, so
    // blocks with different seeds can be told apart. withText starts from four zero bytes, an
    // empty text of length 0, and puts the real length and text in their place.
    QByteArray tail;
    for (int i = 0; i < kChunkBytes + 1234; ++i)
        tail += char((i * 7 + seed) % 256);
    return withText(QByteArray(4, '\0'), text) + tail;
}

struct Row {
    QString type;
    int number;
    QString name;
    bool modifiable;
    QByteArray data;
};

void putRow(dao::Database& db, const Row& r)
{
    // Seek needs a table-type recordset with its index set first. NoMatch then decides between
    // adding a row and rewriting the one present, so a test may put the same key twice.
    auto rs = db.OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("TypNum"));
    rs->Seek(QStringLiteral("="), {r.type, r.number});
    if (rs->NoMatch())
        rs->AddNew();
    else
        rs->Edit();
    rs->Fields(QStringLiteral("TypParam")).SetValue(r.type);
    rs->Fields(QStringLiteral("NumParam")).SetValue(r.number);
    rs->Fields(QStringLiteral("NomParam")).SetValue(r.name);
    rs->Fields(QStringLiteral("Version")).SetValue(7);
    rs->Fields(QStringLiteral("Modifiable")).SetValue(r.modifiable);
    dao::Field data = rs->Fields(QStringLiteral("Data"));
    storeLayoutData(data, r.data);
    rs->Update();
    rs->Close();
}

class LayoutUpgradeTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        dossier = createCompany();
        reference = dao::OpenDatabase(data() + QStringLiteral("PrmEdt.mdb"));
        reference->Execute(QStringLiteral("DELETE * FROM Param"));
        own = OuvreBase({folder(dossier) + QStringLiteral("PrmEdt.mdb")});
        setBaseEditions(own);
        setCurrentFolderName(dossier);
        resetCompany();
    }
    // No layout, and layouts older than the program's.
    void resetCompany()
    {
        own->Execute(QStringLiteral("DELETE * FROM Param"));
        QStringList lines = company::identityLines(steDat());
        // The third identity line is the one layoutVersion() reads; 7.0.0 marks the layouts as due
        // for an upgrade.
        lines[2] = QStringLiteral("7.0.0");
        ASSERT_TRUE(company::writeIdentityLines(steDat(), lines));
    }
    void TearDown() override
    {
        setBaseEditions(nullptr);
        FermeBase(own);
        reference->Close();
        ShellTest::TearDown();
    }

    QString steDat() const { return folder(dossier) + QStringLiteral("Ste.dat"); }
    QString layoutVersion() const { return company::identityLines(steDat()).value(2); }
    QString referenceVersion() const { return company::identityLines(data() + QStringLiteral("Pradel.Dat")).value(2); }

    std::optional<Row> ownRow(const QString& type, int number)
    {
        auto rs = own->OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
        rs->SetIndex(QStringLiteral("TypNum"));
        rs->Seek(QStringLiteral("="), {type, number});
        if (rs->NoMatch())
            return std::nullopt;
        return Row{rs->Fields(QStringLiteral("TypParam")).Value().toString(),
                   rs->Fields(QStringLiteral("NumParam")).Value().toInt(),
                   rs->Fields(QStringLiteral("NomParam")).Value().toString(),
                   rs->Fields(QStringLiteral("Modifiable")).Value().toBool(),
                   loadLayoutData(rs->Fields(QStringLiteral("Data")))};
    }

    QString dossier;
    std::unique_ptr<dao::Database> reference;
    std::shared_ptr<dao::Database> own;
};

TEST_F(LayoutUpgradeTest, ACompanyWithoutLayoutsReceivesEveryReferenceLayoutByteForByte)
{
    const QList<Row> rows{{QStringLiteral("FACTURE"), 1, QStringLiteral("Facture"), false, block("Imprimer Corps", 'x')},
                          {QStringLiteral("FACTURE"), 2, QStringLiteral("Facture détaillée"), true, block("")},
                          {QStringLiteral("DEVCLI"), 1, QStringLiteral("Devis"), false, QByteArray("\x03\0\0\0abc", 7)}};
    for (const Row& r : rows)
        putRow(*reference, r);
    for (const bool reorganise : {false, true}) {
        SCOPED_TRACE(reorganise);
        // The first pass leaves the company filled and at the new version, so without this reset
        // the second would prove nothing about ReorganiseParamEdition.
        resetCompany();
        if (reorganise)
            ReorganiseParamEdition(14000);
        else
            MiseANiveauParamEdition();
        for (const Row& r : rows) {
            const std::optional<Row> got = ownRow(r.type, r.number);
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(got->name, r.name);
            EXPECT_EQ(got->modifiable, r.modifiable);
            EXPECT_TRUE(got->data == r.data);
        }
        EXPECT_EQ(layoutVersion(), referenceVersion());
    }
}

TEST_F(LayoutUpgradeTest, OnlyLockedInvoiceLayoutsThatDifferAreMended)
{
    const QByteArray old = "Champ facture.codegroupe et FACTURE.CODEGROUPE";
    putRow(*reference, {QStringLiteral("FACTURE"), 1, QStringLiteral("Facture"), false, block("Champ Facture.Grp")});
    putRow(*reference, {QStringLiteral("FACTURE"), 2, QStringLiteral("Libre"), true, block("Champ Facture.Grp")});
    putRow(*reference, {QStringLiteral("FACTURE"), 3, QStringLiteral("Autre nom"), false, block("x")});
    putRow(*reference, {QStringLiteral("DEVCLI"), 1, QStringLiteral("Devis"), false, block("x")});
    putRow(*own, {QStringLiteral("FACTURE"), 1, QStringLiteral("Facture"), false, block(old, 'q')});
    putRow(*own, {QStringLiteral("FACTURE"), 2, QStringLiteral("Libre"), true, block(old)});
    putRow(*own, {QStringLiteral("FACTURE"), 3, QStringLiteral("Mon nom"), false, block(old)});
    putRow(*own, {QStringLiteral("DEVCLI"), 1, QStringLiteral("Devis"), false, block(old)});

    MiseANiveauParamEdition();

    // Both spellings are replaced whatever their case. The text shrinks from 46 to 32 bytes, so
    // its length must be rewritten and the tail moves up by 14. The tail keeps the company's seed
    // 'q' and the second field is still there, so the block was mended, not copied from the
    // reference.
    EXPECT_TRUE(ownRow(QStringLiteral("FACTURE"), 1)->data == block("Champ Facture.Grp et Facture.Grp", 'q'));
    // Left alone in turn: a modifiable layout, one whose name differs from the reference's, and
    // one of another type.
    EXPECT_TRUE(ownRow(QStringLiteral("FACTURE"), 2)->data == block(old));
    EXPECT_TRUE(ownRow(QStringLiteral("FACTURE"), 3)->data == block(old));
    EXPECT_TRUE(ownRow(QStringLiteral("DEVCLI"), 1)->data == block(old));
    EXPECT_EQ(layoutVersion(), referenceVersion());
}

TEST_F(LayoutUpgradeTest, AFailedRewriteLeavesTheOldLayoutAndTheOldVersion)
{
    const QByteArray old = block("Facture.CodeGroupe");
    putRow(*reference, {QStringLiteral("FACTURE"), 1, QStringLiteral("Facture"), false, block("Facture.Grp")});
    putRow(*own, {QStringLiteral("FACTURE"), 1, QStringLiteral("Facture"), false, old});
    Messages messages;
    {
        // The fault covers the company's database during this call alone. The failure has to
        // surface as a message, with both block and version left old, so that the layouts do not
        // count as upgraded.
        dao::faults::WriteFault fault(1, own->Name());
        MiseANiveauParamEdition();
    }
    EXPECT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(ownRow(QStringLiteral("FACTURE"), 1)->data == old);
    EXPECT_EQ(layoutVersion(), QStringLiteral("7.0.0"));
}

TEST_F(LayoutUpgradeTest, TheReorganisationRenamesOldPaymentTermsBelowItsThreshold)
{
    putRow(*reference, {QStringLiteral("DEVCLI"), 1, QStringLiteral("Devis"), false, block("ref")});
    for (const qint32 version : {12999, 13000}) {
        SCOPED_TRACE(version);
        // Put back on both passes, because the first one renames them. FACTURE 4 is modifiable and
        // has no counterpart in the reference, yet it is renamed: this step does not follow the
        // rules for mending invoices.
        putRow(*own, {QStringLiteral("FACTURE"), 4, QStringLiteral("Libre"), true, block("ModeReglement.Code")});
        putRow(*own, {QStringLiteral("DEVCLI"), 1, QStringLiteral("Devis"), false, block("[ModeReglement]")});
        ReorganiseParamEdition(version);
        // The threshold itself is excluded: 12999 renames, 13000 does not. The old and new words
        // both have 13 letters, so the length in front of the text stays the same.
        const bool renamed = version < 13000;
        EXPECT_TRUE(ownRow(QStringLiteral("FACTURE"), 4)->data
                    == block(renamed ? "FinancModeReg.Code" : "ModeReglement.Code"));
        EXPECT_TRUE(ownRow(QStringLiteral("DEVCLI"), 1)->data
                    == block(renamed ? "[FinancModeReg]" : "[ModeReglement]"));
    }
}

TEST(LayoutUpgradeTextTest, TheTextSitsBehindItsLengthAndTheRestIsKept)
{
    // A little-endian length of 2, the text ab, then the rest. Putting xyz in its place makes the
    // length 3 and the block 11 bytes instead of 10.
    const QByteArray data("\x02\0\0\0abREST", 10);
    EXPECT_EQ(textOf(data), QByteArray("ab"));
    EXPECT_EQ(withText(data, "xyz"), QByteArray("\x03\0\0\0xyzREST", 11));
    // A length past the block: no text to mend.
    EXPECT_TRUE(textOf(QByteArray("\x09\0\0\0ab", 6)).isNull());
    // Two bytes are too few even for the length, so again there is no text, told by a null array.
    EXPECT_TRUE(textOf(QByteArray("\x01\0", 2)).isNull());
}

} // namespace
