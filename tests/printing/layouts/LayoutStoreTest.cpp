/*
 * Exercises the storage of print layouts in the Param table of a database made anew for each test.
 * Layouts go in through EnregistreParamEdition, which answers the number used, and come back
 * through readLayout, through rows() for comparing the table as a whole, or through the raw Data
 * field. Other tests cover the limit of layouts per type, the choice of a default and the reading
 * of a damaged block. LayoutStoreCopyTest adds a second database to the same set-up and copies its
 * rows over the first, once with a write made to fail.
 */
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/dao/WriteFault.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/layouts/HeadingsSource.h"
#include "printing/layouts/LayoutBlock.h"
#include "printing/layouts/LayoutCopy.h"
#include "printing/layouts/LayoutData.h"
#include "printing/layouts/LayoutStore.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/MessageRecorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printing;

namespace {

const QRect kStoredPage(QPoint(0, 0), QPoint(750, 1060));

Layout layoutNamed(const QString& type, int number, const QString& name)
{
    Layout l;
    l.type = type;
    l.number = number;
    l.name = name;
    l.script = QStringLiteral("Imprimer Corps");
    LayoutBlock b;
    b.name = QStringLiteral("Corps");
    b.height = 100;
    l.blocks = {b};
    LayoutItem i;
    i.rect = QRect(QPoint(10, 10), QPoint(100, 30));
    // The text repeats the name, so two layouts that differ in name also differ in their stored
    // block, and an overwrite shows in both columns of rows().
    i.text = name;
    l.items = {i};
    return l;
}

class LayoutStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("PrmEdt.mdb"));
        schema::writeDatabase(schema::layoutDatabase(), path);
        db = OuvreBase({path});
    }
    void TearDown() override { FermeBase(db); }

    int save(const QString& type, int number, const QString& name = QStringLiteral("Essai"))
    {
        return EnregistreParamEdition(db.get(), layoutNamed(type, number, name), kStoredPage);
    }

    // Every row as "type number name modifiable data".
    QStringList rows()
    {
        // The sort makes two calls comparable, and hex keeps the binary data printable, so equal
        // lists mean that the listed columns are unchanged. The Version column is not among them.
        QStringList all;
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Param ORDER BY TypParam, NumParam"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            all << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(rs->Fields(QStringLiteral("TypParam")).Value().toString())
                       .arg(rs->Fields(QStringLiteral("NumParam")).Value().toInt())
                       .arg(rs->Fields(QStringLiteral("NomParam")).Value().toString())
                       .arg(rs->Fields(QStringLiteral("Modifiable")).Value().toBool())
                       .arg(QString::fromLatin1(rs->Fields(QStringLiteral("Data")).Value().toByteArray().toHex()));
        return all;
    }

    QTemporaryDir dir;
    std::shared_ptr<dao::Database> db;
};

TEST_F(LayoutStoreTest, ANegativeNumberTakesTheFirstFreeOneUpToItsValue)
{
    for (int n : {1, 2, 4})
        ASSERT_EQ(save(QStringLiteral("DEVIS"), n), n);
    // With 1, 2 and 4 taken, -5 allows the numbers 1 to 5 and finds the gap at 3; the second call
    // is left with 5.
    EXPECT_EQ(save(QStringLiteral("DEVIS"), -5), 3);
    EXPECT_EQ(save(QStringLiteral("DEVIS"), -5), 5);
    // Numbers run separately for each type: FACTURE starts at 1 although DEVIS already has five
    // rows. For DEVIS, 0 is not held to a bound as -5 was, so it goes on to 6.
    EXPECT_EQ(save(QStringLiteral("FACTURE"), 0), 1) << "0 asks for a new number too";
    EXPECT_EQ(save(QStringLiteral("DEVIS"), 0), 6);
}

TEST_F(LayoutStoreTest, WhenEveryNumberUpToItsValueIsTakenNothingIsOverwritten)
{
    for (int n = 1; n <= 5; ++n)
        ASSERT_EQ(save(QStringLiteral("DEVIS"), n, QStringLiteral("Modèle %1").arg(n)), n);
    const QStringList before = rows();
    // The recorder must exist before the save, so that it takes the message raised during it. The
    // returned 0 is the caller's sign that nothing was stored.
    MessageRecorder messages;
    EXPECT_EQ(save(QStringLiteral("DEVIS"), -5, QStringLiteral("Nouveau")), 0);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0],
              QStringLiteral("Les paramétrages n° 1 à 5 du type \"DEVIS\" existent tous.\nLe paramétrage n'a pas été enregistré."));
    EXPECT_EQ(rows(), before);
}

TEST_F(LayoutStoreTest, TheRowTakesTheUpperCaseTypeABlankNameAndKeepsItsModifiableFlag)
{
    // The flag travels through the pointer in both directions: going in, it sets the flag of a new
    // row; coming back, it tells the one the row actually holds.
    bool modifiable = false;
    ASSERT_EQ(EnregistreParamEdition(db.get(), layoutNamed(QStringLiteral("devis"), 1, QStringLiteral("  ")), kStoredPage, &modifiable), 1);
    auto read = readLayout(db.get(), QStringLiteral("DEVIS"), 1);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->type, QStringLiteral("DEVIS"));
    EXPECT_EQ(read->name, QStringLiteral("<Sans Nom>"));
    EXPECT_FALSE(read->modifiable);

    // A rewrite asking for a modifiable layout keeps the row's flag and says so.
    modifiable = true;
    ASSERT_EQ(EnregistreParamEdition(db.get(), layoutNamed(QStringLiteral("DEVIS"), 1, QString(60, QLatin1Char('N'))), kStoredPage, &modifiable), 1);
    EXPECT_FALSE(modifiable);
    read = readLayout(db.get(), QStringLiteral("DEVIS"), 1);
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->modifiable);
    EXPECT_EQ(read->name, QString(50, QLatin1Char('N')));
    EXPECT_TRUE(ExisteParamEdition(db.get(), QStringLiteral("DEVIS"), 1));
    EXPECT_FALSE(ExisteParamEdition(db.get(), QStringLiteral("DEVIS"), 2));
}

TEST_F(LayoutStoreTest, ALargeLayoutPassesThroughTheDatabaseInPiecesIntact)
{
    QTemporaryDir pictures;
    const QString path = pictures.filePath(QStringLiteral("photo.bmp"));
    QByteArray bytes;
    // Steps of 7 run through all 256 byte values before repeating, zero included, so a transfer
    // that treated the picture as text would damage it visibly.
    for (int i = 0; i < 130000; ++i)
        bytes += char(i * 7);
    QFile picture(path);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(bytes);
    // Closing flushes the bytes, which must be on disk before the save reads the picture by its
    // file name.
    picture.close();
    Layout l = layoutNamed(QStringLiteral("DEVIS"), 1, QStringLiteral("Photo"));
    LayoutItem image;
    image.kind = kItemImage;
    image.rect = QRect(QPoint(0, 0), QPoint(200, 200));
    image.imageFile = path;
    l.items << image;
    l.sortOrder = QStringLiteral("Code");
    ASSERT_EQ(EnregistreParamEdition(db.get(), l, kStoredPage), 1);
    const auto read = readLayout(db.get(), QStringLiteral("DEVIS"), 1);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->items.size(), 2);
    QFile copy(read->items[1].imageFile);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE so that a mismatch does not print 130000 bytes. The layout in
    // read has to stay alive until here, as the temporary picture goes with the last copy of its
    // item.
    EXPECT_TRUE(copy.readAll() == bytes);
    EXPECT_EQ(read->sortOrder, QStringLiteral("Code"));
}

TEST_F(LayoutStoreTest, AnUnreadableBlockReadsAsNoLayout)
{
    ASSERT_EQ(save(QStringLiteral("DEVIS"), 1), 1);
    auto rs = db->OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
    rs->Edit();
    // The length 40 00 00 00 is little-endian for 64, but just 8 bytes of text follow it. Decoding
    // raises an error on such a block, and readLayout has to answer with no value instead of
    // passing the error on.
    rs->Fields(QStringLiteral("Data")).SetValue(QByteArray("\x40\x00\x00\x00Imprimer", 12));
    rs->Update();
    rs->Close();
    EXPECT_FALSE(readLayout(db.get(), QStringLiteral("DEVIS"), 1).has_value());
}

// Headings file of the limit tests: DEVIS holds at most 3 layouts.
QString headingsWithLimit(const QString& folder)
{
    QStringList faults;
    // The text form is parsed first and then compiled into the bytes that LitParamRubriques reads.
    // A parse fault or a file that cannot be opened gives an empty path, which the test rules out
    // before going on.
    const HeadingsSource source = parseHeadingsSource(
        QStringLiteral("[MENU]\n:DEVIS\n[TYPE]\nDEVIS\n[NOM]\nDevis\n[LIMIT]\n3\n"), faults);
    const QString path = folder + QStringLiteral("/ParamRub.Dat");
    QFile file(path);
    if (!faults.isEmpty() || !file.open(QIODevice::WriteOnly))
        return {};
    file.write(compileHeadings(source, faults));
    return path;
}

TEST_F(LayoutStoreTest, TheLimitIsAnsweredOnceTheTypeHoldsThatManyLayouts)
{
    const QString headings = headingsWithLimit(dir.path());
    ASSERT_FALSE(headings.isEmpty());
    ASSERT_EQ(save(QStringLiteral("DEVIS"), 1), 1);
    ASSERT_EQ(save(QStringLiteral("DEVIS"), 2), 2);
    // These two are near neighbours in name: DEVISX begins with DEVIS, and DEVIR sorts just before
    // it. If either were counted, the two DEVIS rows would already make 3 and the call below would
    // not answer 0.
    ASSERT_EQ(save(QStringLiteral("DEVISX"), 1), 1);
    ASSERT_EQ(save(QStringLiteral("DEVIR"), 1), 1);
    EXPECT_EQ(LitParamRubriques(db.get(), QStringLiteral("DEVIS"), headings), 0);
    // Number 7 is the third row of its type, so reaching the limit depends on how many layouts
    // exist, not on the highest number.
    ASSERT_EQ(save(QStringLiteral("DEVIS"), 7), 7);
    EXPECT_EQ(LitParamRubriques(db.get(), QStringLiteral("DEVIS"), headings), 3);
    // A type the file does not know may hold 99.
    EXPECT_EQ(LitParamRubriques(db.get(), QStringLiteral("DEVISX"), headings), 0);
}

TEST_F(LayoutStoreTest, TheDefaultLayoutIsTheWorkstationsChoiceElseTheTypesFirst)
{
    // The settings path is shared by the whole process, so it is set before the first lookup and
    // cleared at the end, because the file lies in a folder that goes with the test.
    setCompanySettingsPath(dir.filePath(QStringLiteral("Ste.ini")));
    EXPECT_EQ(LitParamDefaut(db.get(), QStringLiteral("DEVIS")), 0);
    ASSERT_EQ(save(QStringLiteral("DEVIR"), 1), 1);
    ASSERT_EQ(save(QStringLiteral("DEVIS"), 4), 4);
    ASSERT_EQ(save(QStringLiteral("DEVIS"), 6), 6);
    EXPECT_EQ(LitParamDefaut(db.get(), QStringLiteral("DEVIS")), 4);
    EcritParametreDossier(QStringLiteral("Poste : 01"), QStringLiteral("ParamDéfaut_DEVIS"), 6);
    EXPECT_EQ(LitParamDefaut(db.get(), QStringLiteral("DEVIS")), 6);
    EcritParametreDossier(QStringLiteral("Poste : 02"), QStringLiteral("ParamDéfaut_FACTURE"), 2);
    EXPECT_EQ(LitParamDefaut(db.get(), QStringLiteral("FACTURE")), 0) << "another workstation's choice";
    setCompanySettingsPath(QString());
}

} // namespace

// Copy from another company: the target's layouts are replaced wholesale.
class LayoutStoreCopyTest : public LayoutStoreTest {
protected:
    void SetUp() override
    {
        LayoutStoreTest::SetUp();
        const QString path = dir.filePath(QStringLiteral("Autre.mdb"));
        schema::writeDatabase(schema::layoutDatabase(), path);
        other = OuvreBase({path});
    }
    void TearDown() override
    {
        FermeBase(other);
        LayoutStoreTest::TearDown();
    }

    // A raw body past two chunks, zero bytes included, as the source's row.
    void addRaw(dao::Database& base, const QString& type, int number, const QByteArray& body)
    {
        auto rs = base.OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
        rs->AddNew();
        rs->Fields(QStringLiteral("TypParam")).SetValue(type);
        rs->Fields(QStringLiteral("NumParam")).SetValue(number);
        rs->Fields(QStringLiteral("NomParam")).SetValue(QStringLiteral("Grand"));
        rs->Fields(QStringLiteral("Version")).SetValue(3);
        rs->Fields(QStringLiteral("Modifiable")).SetValue(false);
        dao::Field data = rs->Fields(QStringLiteral("Data"));
        storeLayoutData(data, body);
        rs->Update();
    }

    std::shared_ptr<dao::Database> other;
};

TEST_F(LayoutStoreCopyTest, ABodyAboveOneChunkArrivesIdenticalAndTheFormerLayoutsGo)
{
    QByteArray body;
    // Two full chunks and 777 bytes more need a third, partly filled one, which covers the
    // remainder as well as the joins between chunks.
    for (int i = 0; i < 2 * kChunkBytes + 777; ++i)
        body += char(i * 13);
    addRaw(*other, QStringLiteral("FACTURE"), 2, body);
    ASSERT_EQ(save(QStringLiteral("DEVIS"), 1), 1);

    copyLayouts(*other, *db);

    auto rs = db->OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(QStringLiteral("TypParam")).Value().toString(), QStringLiteral("FACTURE"));
    EXPECT_EQ(rs->Fields(QStringLiteral("NumParam")).Value().toInt(), 2);
    EXPECT_EQ(rs->Fields(QStringLiteral("Version")).Value().toInt(), 3);
    EXPECT_FALSE(rs->Fields(QStringLiteral("Modifiable")).Value().toBool());
    EXPECT_TRUE(loadLayoutData(rs->Fields(QStringLiteral("Data"))) == body);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof()) << "the target's own layout was replaced";
}

TEST_F(LayoutStoreCopyTest, ACopyThatFailsLeavesTheTargetsLayouts)
{
    addRaw(*other, QStringLiteral("FACTURE"), 1, QByteArray(10, 'a'));
    addRaw(*other, QStringLiteral("FACTURE"), 2, QByteArray(10, 'b'));
    ASSERT_EQ(save(QStringLiteral("DEVIS"), 1), 1);
    const QStringList before = rows();
    {
        // The fault is tied to the target's file name and ends with this scope, so rows() below
        // runs without it. A copy replaces the target's rows wholesale, hence the old ones must
        // all be there again after the error.
        dao::faults::WriteFault fault(3, db->Name());
        EXPECT_THROW(copyLayouts(*other, *db), runtime::RuntimeError);
    }
    EXPECT_EQ(rows(), before);
}
