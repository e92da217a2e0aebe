/*
 * Checks the example company by querying its database: row counts, links between tables, account
 * numbers and the form of postcodes and phones. These tests only read, through the helpers count,
 * rows, text and num, and don't depend on one another. Their loops use EXPECT with a trace, so one
 * run reports each failing query or row instead of stopping at the first. The last test stands
 * apart: it writes an example of its own and looks at raw file bytes, along with those of the
 * built templates.
 */
#include "ExampleFixture.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "parties/records/CompteTiers.h"

using ContentExampleTest = ExampleTest;

TEST_F(ContentExampleTest, HoldsTheRowsOfAWorkingContractor)
{
    // Both bounds are included, and equal bounds ask for an exact count. For ElementArt, 190 to
    // 220 lets 190 pass and 189 fail, so articles can be added to the example without touching the
    // test until 220 is passed.
    const struct {
        const char* sql;
        long long low, high;
    } cases[] = {
        {"SELECT Count(*) FROM Tva", 4, 4},
        {"SELECT Count(*) FROM FinancModeReg", 5, 5},
        {"SELECT Count(*) FROM FamilleArticle WHERE Niveau = 1", 3, 3},
        {"SELECT Count(*) FROM Fournisseur", 6, 6},
        {"SELECT Count(*) FROM ElementArt", 190, 220},
        {"SELECT Count(*) FROM ElementArt WHERE Type = 'M'", 5, 30},
        {"SELECT Count(*) FROM ElementArt WHERE Type = 'A'", 5, 30},
        {"SELECT Count(*) FROM ElementPrixAchat", 150, 400},
        {"SELECT Count(*) FROM ElementOuv", 30, 30},
        {"SELECT Count(*) FROM Client", 20, 20},
        {"SELECT Count(*) FROM Salarie", 5, 5},
        // The preferences hold a works price mode: the work form can check its fields.
        {"SELECT Count(*) FROM DefSte WHERE ModeCalcPVOuv = 'S'", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const long long n = count(QString::fromLatin1(c.sql));
        EXPECT_GE(n, c.low);
        EXPECT_LE(n, c.high);
    }
}

// Every code a row names is a row of its table: a broken link shows as an
// empty cell or a failed search in the forms.
TEST_F(ContentExampleTest, EveryCodeNamedExists)
{
    // Each query lists the offending rows, so an empty result is the success. A component may be
    // an article or a work and is reported only if neither table has it; a purchase price is
    // reported as soon as its supplier or its article is missing.
    const char* orphans[] = {
        "SELECT CodeCompo FROM ElementCompo WHERE CodeCompo NOT IN (SELECT Code FROM ElementArt)"
        " AND CodeCompo NOT IN (SELECT Code FROM ElementOuv)",
        "SELECT Code FROM ElementArt WHERE CodeFour <> '' AND CodeFour NOT IN (SELECT Code FROM Fournisseur)",
        "SELECT CodeElem FROM ElementPrixAchat WHERE CodeFour NOT IN (SELECT Code FROM Fournisseur)"
        " OR CodeElem NOT IN (SELECT Code FROM ElementArt)",
        "SELECT Code FROM ElementArt WHERE Famille NOT IN (SELECT Code FROM FamilleArticle)",
        "SELECT Code FROM ElementOuv WHERE Famille NOT IN (SELECT Code FROM FamilleOuvrage)",
        "SELECT Code FROM ElementArt WHERE CodeTva NOT IN (SELECT Code FROM Tva)",
        "SELECT Code FROM Client WHERE ModeReg NOT IN (SELECT Code FROM FinancModeReg)",
        "SELECT Code FROM Fournisseur WHERE ModeReg NOT IN (SELECT Code FROM FinancModeReg)",
    };
    for (const char* sql : orphans) {
        SCOPED_TRACE(sql);
        auto rs = rows(QString::fromLatin1(sql));
        // The streamed part is evaluated only when the check fails, so the field is read only when
        // there is a current row; it names the first orphan.
        EXPECT_TRUE(rs->Eof()) << rs->Fields(0).Value().toString().toStdString();
    }
}

TEST_F(ContentExampleTest, WorksHoldThreeToEightComponentsAndSomeASubWork)
{
    // Grouping gives one row per work that has components, with their number as n; a work without
    // components does not appear here.
    auto rs = rows(QStringLiteral("SELECT CodeOuv, Count(*) AS n FROM ElementCompo GROUP BY CodeOuv"));
    for (; !rs->Eof(); rs->MoveNext()) {
        SCOPED_TRACE(text(*rs, "CodeOuv").toStdString());
        EXPECT_GE(num(*rs, "n"), 3);
        EXPECT_LE(num(*rs, "n"), 8);
    }
    // Counts component rows that name a work, not the works holding them: three such rows within
    // one work are enough.
    EXPECT_GE(count(QStringLiteral("SELECT Count(*) FROM ElementCompo WHERE CodeCompo IN (SELECT Code FROM ElementOuv)")), 3);
}

TEST_F(ContentExampleTest, AccountsAreTheOnesTheFormsPropose)
{
    // The expected account is computed by CompteTiers from the root and the party's code, not
    // written out here. If that rule changes, the accounts stored in the example must change with
    // it.
    const struct { const char* table; const char* racine; } parties[] = {{"Client", "411"}, {"Fournisseur", "401"}};
    for (const auto& p : parties) {
        auto rs = rows(QStringLiteral("SELECT Code, Compte FROM ") + QString::fromLatin1(p.table));
        for (; !rs->Eof(); rs->MoveNext())
            EXPECT_EQ(text(*rs, "Compte"), CompteTiers(QString::fromLatin1(p.racine), text(*rs, "Code")))
                << text(*rs, "Code").toStdString();
    }
}

TEST_F(ContentExampleTest, PostcodesAndPhonesArePlausible)
{
    // Anchored at both ends, so "01000" passes and "1000", having lost its leading zero, fails. An
    // empty field fails too.
    const QRegularExpression cp(QStringLiteral("^\\d{5}$"));
    // Ten digits in pairs parted by single spaces, the first being 0: "01 99 00 12 34" passes,
    // "0199001234" does not.
    const QRegularExpression tel(QStringLiteral("^0\\d( \\d\\d){4}$"));
    for (const char* table : {"Client", "Fournisseur", "Salarie"}) {
        auto rs = rows(QStringLiteral("SELECT Nom, CP, Tel FROM ") + QString::fromLatin1(table));
        for (; !rs->Eof(); rs->MoveNext()) {
            SCOPED_TRACE(text(*rs, "Nom").toStdString());
            EXPECT_TRUE(cp.match(text(*rs, "CP")).hasMatch());
            EXPECT_TRUE(tel.match(text(*rs, "Tel")).hasMatch());
        }
    }
}

// What the build delivers, the example and every template, is on the
// rollback journal: a data directory or program folder on a share reads
// them as they are, and a local opening moves them to WAL by itself.
TEST(ContentDeliveredFilesTest, AreOnTheRollbackJournal)
{
    QTemporaryDir dir;
    const QString example = dir.filePath(QStringLiteral("RefExemple/Pradel.mdb"));
    // The macro and the file name are adjacent literals joined by the compiler, so BUILT_TEMPLATES
    // must be a string literal ending with a separator.
    example::writeExampleCompany(QStringLiteral(BUILT_TEMPLATES "Pradel.mdb"), example);
    QStringList files{example};
    QDirIterator it(QStringLiteral(BUILT_TEMPLATES), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
            files << file;
    }
    // The list already holds the example, so at least six templates must be found; an empty or
    // misplaced template folder fails here instead of passing unnoticed.
    EXPECT_GE(files.size(), 7);
    for (const QString& file : files) {
        // Read as a plain file, because opening it as a database could itself change the journal
        // mode under test.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray header = f.read(20);
        // Must hold before the two reads below, whose offsets 18 and 19 are the last of the 20
        // bytes.
        ASSERT_EQ(header.size(), 20) << file.toStdString();
        // In an SQLite header these two bytes are the write and read versions: 1 means rollback
        // journal, 2 means WAL.
        EXPECT_EQ(header.at(18), 1) << file.toStdString();
        EXPECT_EQ(header.at(19), 1) << file.toStdString();
    }
}
