/*
 * Adds and edits Article rows one after another and reads them back with separate queries, so that
 * a value carried over from an earlier row would show. The first tests run twice, on a table
 * recordset and on a dynaset, through the Kind parameter. The later ones need a table recordset:
 * they find rows with Seek, let several recordsets change the same columns in turn, and check when
 * changed defaults are taken up.
 */
#include "Fixture.h"

#include "platform/dao/Transaction.h"

#include <QDateTime>

// One recordset writing row after row keeps its statements and buffers
// between the rows: nothing of a row may reach the next.
using namespace dao;

namespace {

// source goes with type: a table name for a table recordset, a SELECT for a dynaset. name ends up
// in the name of the test, where GoogleTest allows only letters, digits and underscores and no
// duplicates.
struct Kind {
    const char* name;
    int type;
    const char* source;
};

const Kind kKinds[] = {
    {"table", dbOpenTable, "Article"},
    {"dynaset", dbOpenDynaset, "SELECT * FROM Article"},
};

class RunsOfWritesTest : public DaoTest, public ::testing::WithParamInterface<Kind> {
protected:
    std::unique_ptr<Recordset> open() { return db->OpenRecordset(QString::fromLatin1(GetParam().source), GetParam().type); }

    // The row of `code` as a fresh read gives it.
    std::unique_ptr<Recordset> row(const char* code)
    {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Article WHERE Code = '%1'").arg(QLatin1String(code)),
                                    dbOpenSnapshot);
        EXPECT_FALSE(rs->Eof()) << code;
        return rs;
    }
};

} // namespace

// Row A fills nearly every column and sets Actif against its default; row B sets its Code and
// nothing else. Any value of A that stayed in the buffers would therefore be seen in B.
TEST_P(RunsOfWritesTest, EachAddedRowHoldsOnlyItsOwnValuesAndTheDefaults)
{
    auto rs = open();
    rs->AddNew();
    rs->Fields("Code").SetValue(QStringLiteral("A"));
    rs->Fields("Libelle").SetValue(QStringLiteral("Premier"));
    rs->Fields("Famille").SetValue(QStringLiteral("F"));
    rs->Fields("Prix").SetValue(2.5);
    rs->Fields("Actif").SetValue(false);
    rs->Fields("Creation").SetValue(QDateTime(QDate(2004, 5, 6), QTime(0, 0)));
    rs->Fields("Photo").SetValue(QByteArray("\x01\x02", 2));
    rs->Update();
    rs->AddNew();
    // Read before anything is set: AddNew itself must put the default True back over A's False and
    // clear A's Libelle.
    EXPECT_EQ(rs->Fields("Actif").Value(), QVariant(true));
    EXPECT_TRUE(rs->Fields("Libelle").Value().isNull());
    rs->Fields("Code").SetValue(QStringLiteral("B"));
    rs->Update();

    auto b = row("B");
    for (const char* name : {"Libelle", "Famille", "Prix", "Creation", "Photo", "Qte"})
        EXPECT_TRUE(b->Fields(name).Value().isNull()) << name;
    EXPECT_EQ(b->Fields("Actif").Value(), QVariant(true));
    // The other direction: adding B must not have changed the row stored before it.
    EXPECT_EQ(row("A")->Fields("Actif").Value(), QVariant(false));
}

// Texts of each length and kind in turn: longer, shorter, empty, accented.
TEST_P(RunsOfWritesTest, EachRowKeepsItsOwnTextWhateverTheTextsBeforeIt)
{
    // QString("") is empty but not null, so it must be stored as a text of length zero. "Été" has
    // three characters but five bytes in UTF-8, so a length counted in the wrong unit would show.
    const QString texts[] = {QStringLiteral("un libellé assez long"), QStringLiteral("abc"), QString(""),
                             QStringLiteral("Été"), QStringLiteral("xyz"), QStringLiteral("a")};
    auto rs = open();
    int n = 0;
    for (const QString& text : texts) {
        rs->AddNew();
        // The digit in the code is the index of the text, T0 to T5; both loops below rely on it.
        rs->Fields("Code").SetValue(QStringLiteral("T%1").arg(n++));
        rs->Fields("Libelle").SetValue(text);
        rs->Update();
    }
    // The same texts again, through Edit, in the reverse order.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        rs->Edit();
        // The index is read from the code because the walk need not follow the order of writing:
        // "T4" without its first letter gives 4.
        const int i = rs->Fields("Code").Value().toString().mid(1).toInt();
        // Takes the text from the other end of the list, cut to ten characters: T5 gets texts[0]
        // as "un libellé", T0 gets texts[5], "a".
        rs->Fields("Famille").SetValue(texts[std::size(texts) - 1 - i].left(10));
        rs->Update();
    }
    n = 0;
    for (const QString& text : texts) {
        SCOPED_TRACE(n);
        auto written = row(QStringLiteral("T%1").arg(n).toUtf8().constData());
        // Matters for T2: its empty text must come back empty and not as Null, which toString
        // alone would not tell apart.
        EXPECT_FALSE(written->Fields("Libelle").Value().isNull());
        EXPECT_EQ(written->Fields("Libelle").Value().toString(), text);
        EXPECT_EQ(written->Fields("Famille").Value().toString(), texts[std::size(texts) - 1 - n].left(10));
        ++n;
    }
}

TEST_P(RunsOfWritesTest, EachEditedRowGetsOnlyItsOwnChanges)
{
    addArticles({{"A", "Un", "F", 1}, {"B", "Deux", nullptr, 2}});
    auto rs = open();
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        rs->Edit();
        // The two edits change different sets of columns, Libelle and Prix for A but Prix alone
        // for B. If A's Null stayed bound, B would lose "Deux".
        if (rs->Fields("Code").Value().toString() == QLatin1String("A"))
            rs->Fields("Libelle").SetValue(QVariant());
        // The new price is worked out from the current row, so 1 becomes 10 and 2 becomes 20; a
        // value kept from A would give B the wrong product.
        rs->Fields("Prix").SetValue(rs->Fields("Prix").Value().toDouble() * 10);
        rs->Update();
    }
    auto a = row("A");
    auto b = row("B");
    EXPECT_TRUE(a->Fields("Libelle").Value().isNull());
    EXPECT_EQ(b->Fields("Libelle").Value().toString(), QStringLiteral("Deux"));
    EXPECT_EQ(a->Fields("Prix").Value().toDouble(), 10.0);
    EXPECT_EQ(b->Fields("Prix").Value().toDouble(), 20.0);
    EXPECT_TRUE(b->Fields("Famille").Value().isNull());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RunsOfWritesTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Recordsets changing the same columns of a table share one prepared
// update, held by one while it lives and handed on after: each writes its
// own row, Null included, and a rolled-back write leaves nothing bound.
using RunsOfWritesDaoTest = DaoTest;

TEST_F(RunsOfWritesDaoTest, RecordsetsChangingTheSameColumnsEachWriteTheirOwnRow)
{
    addArticles({{"A", "Un", "F", 1}, {"B", "Deux", "F", 2}, {"C", "Trois", "F", 3}, {"D", "Quatre", "F", 4}});
    // Finds the row by Seek, so the recordset must already have its index set, as open does. A
    // failed ASSERT returns from this lambda and not from the test, which is why the lambda
    // returns nothing.
    auto edit = [](Recordset& rs, const char* code, const QVariant& libelle, double prix) {
        rs.Seek(QStringLiteral("="), {QString::fromLatin1(code)});
        ASSERT_FALSE(rs.NoMatch()) << code;
        rs.Edit();
        rs.Fields("libelle").SetValue(libelle);
        rs.Fields("Prix").SetValue(prix);
        rs.Update();
    };
    auto open = [&] {
        auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        rs->SetIndex(QStringLiteral("PrimaryKey"));
        return rs;
    };
    {
        auto first = open();
        auto second = open();
        // The recordsets take turns while both live: first writes A, second writes B, then first
        // writes C. A's Libelle is Null and the next two are texts, so a Null left bound would
        // show in B or C.
        edit(*first, "A", QVariant(), 10);
        edit(*second, "B", QStringLiteral("Deux bis"), 20);
        edit(*first, "C", QStringLiteral("Trois bis"), 30);
    }
    {
        // Declared before the recordset, so the recordset is gone when the transaction ends.
        // Nothing commits it, and the change to D is undone.
        Transaction tx(*db);
        auto rs = open();
        edit(*rs, "D", QStringLiteral("Annulé"), 99);
    }
    // The recordset lives until the end of this statement. D gets Null and 40, so neither "Annulé"
    // nor 99 may come back from the write that was undone.
    edit(*open(), "D", QVariant(), 40);

    struct Expected {
        const char* code;
        const char* libelle; // null: Null
        double prix;
    };
    const Expected rows[] = {{"A", nullptr, 10}, {"B", "Deux bis", 20}, {"C", "Trois bis", 30}, {"D", nullptr, 40}};
    auto check = db->OpenRecordset(QStringLiteral("SELECT Code, Libelle, Prix, Famille FROM Article ORDER BY Code"),
                                   dbOpenSnapshot);
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.code);
        ASSERT_FALSE(check->Eof());
        EXPECT_EQ(check->Fields("Code").Value().toString(), QLatin1String(e.code));
        if (e.libelle)
            EXPECT_EQ(check->Fields("Libelle").Value().toString(), QString::fromUtf8(e.libelle));
        else
            EXPECT_TRUE(check->Fields("Libelle").Value().isNull());
        EXPECT_EQ(check->Fields("Prix").Value().toDouble(), e.prix);
        // No edit sets Famille, so it must still hold the value from the start in all four rows.
        EXPECT_EQ(check->Fields("Famille").Value().toString(), QStringLiteral("F"));
        check->MoveNext();
    }
}

// The defaults are found once for the recordset's columns: a change of
// them is seen once the table recordset reads its table again.
TEST_F(RunsOfWritesDaoTest, AddNewTakesTheDefaultsAsTheyStandAtTheLastRequery)
{
    auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
    rs->AddNew();
    // Reading the default once before it changes makes sure that the recordset has already found
    // it, so the later False cannot come from a first lookup.
    EXPECT_EQ(rs->Fields("Actif").Value(), QVariant(true));
    rs->CancelUpdate();

    Fields fields = db->TableDefs()[QStringLiteral("Article")].Fields();
    fields["Actif"].SetDefaultValue(QStringLiteral("False"));
    fields["Creation"].SetDefaultValue(QStringLiteral("=Date()"));
    // The step that makes the open recordset take up the new defaults.
    rs->Requery();
    // Two rows, so that the new defaults are shown to hold beyond the first AddNew after the
    // Requery; the query below reads the second, C1.
    for (int i = 0; i < 2; ++i) {
        rs->AddNew();
        EXPECT_EQ(rs->Fields("Actif").Value(), QVariant(false));
        // The default is an expression written with a leading equals sign: the row gets its
        // result, today at midnight, and not its text.
        EXPECT_EQ(rs->Fields("Creation").Value().toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
        rs->Fields("Code").SetValue(QStringLiteral("C%1").arg(i));
        rs->Update();
    }
    auto written = db->OpenRecordset(QStringLiteral("SELECT Actif FROM Article WHERE Code = 'C1'"), dbOpenSnapshot);
    EXPECT_EQ(written->Fields("Actif").Value(), QVariant(false));
}
