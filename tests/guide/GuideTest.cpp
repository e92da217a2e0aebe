/*
 * Tests the reading of backticked references out of Markdown and their lookup in a source tree,
 * first on small texts and temporary trees, then on the repository's own guides. The parser tests
 * compare whole Reference lists, built with short helpers, so kind, text, line and test file must
 * all agree. The tree tests write their files before building a SourceTree, because its
 * constructor reads the words and file names once. The last test puts both halves together through
 * staleIn and also checks that the guides gave it something to look up.
 */
#include "GuideReferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace guide {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Reference. A failed comparison then prints a test name as "test ATest.First @1 in
// tests/a/ATest.cpp".
void PrintTo(const Reference& r, std::ostream* out)
{
    // Indexed by the value of the kind, so the order must follow the enumerators of ReferenceKind,
    // and a new kind needs its entry here.
    static const char* const kinds[] = {"path", "file", "name", "test"};
    *out << kinds[int(r.kind)] << " " << r.text.toStdString() << " @" << r.line;
    if (!r.testFile.isEmpty())
        *out << " in " << r.testFile.toStdString();
}

} // namespace guide

using guide::Reference;
using guide::ReferenceKind;
using guide::SourceTree;

namespace {

// An unreadable file and an empty one both give an empty string, so the caller has to treat them
// alike.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Creates the parent folders first, since opening a file for writing does not make them. The file
// is closed on return, so a SourceTree built afterwards reads the whole text.
void writeFile(const QString& root, const QString& path, const QByteArray& text)
{
    const QString full = QDir(root).filePath(path);
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    // ASSERT_TRUE needs a function returning void, and it leaves only this helper: the calling
    // test records the failure and goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The line defaults to 1 because most cases are one-line texts, and testFile stays empty, as the
// parser leaves it for all kinds but test names.
Reference path(const char* text, int line = 1) { return {ReferenceKind::Path, QString::fromUtf8(text), line}; }
Reference file(const char* text, int line = 1) { return {ReferenceKind::FileName, QString::fromUtf8(text), line}; }
Reference name(const char* text, int line = 1) { return {ReferenceKind::CodeName, QString::fromUtf8(text), line}; }
// An empty testFile stands for a test name with no test file before it; it compares equal to the
// default value of the field.
Reference test(const char* text, const char* testFile, int line = 1)
{
    return {ReferenceKind::TestName, QString::fromUtf8(text), line, QString::fromUtf8(testFile)};
}

struct ParseCase {
    const char* markdown;
    QList<Reference> expected;
};

} // namespace

TEST(GuideReferencesTest, SortsEachSpanIntoPathFileNameOrCodeName)
{
    // Some skips hang on small details. "SCHEMA_TABLE(Name)" loses its call and is left without a
    // lowercase letter; "TacheRes.Dat" has only three characters after the dot, where a test name
    // needs four; "window.action" keeps a dot, so it is no identifier. "src/b/B.cpp" is a path but
    // not under tests/, so it does not replace the test file remembered.
    const ParseCase cases[] = {
        {"in `documents/engine/Totaux.h` and `printing/engine/`", {path("documents/engine/Totaux.h"), path("printing/engine/")}},
        {"`tests/support/WaitUntil.h`, `.ci/run`, `frmDFCorps*.cpp`",
         {path("tests/support/WaitUntil.h"), path(".ci/run"), file("frmDFCorps*.cpp")}},
        {"`CalculeTotauxDocument` then `dao::TransactionGuard`", {name("CalculeTotauxDocument"), name("dao::TransactionGuard")}},
        {"`Recordset::LockEdits()`, `SetLockEdits(false)`, `frmMenu::action(array, index)`",
         {name("Recordset::LockEdits"), name("SetLockEdits"), name("frmMenu::action")}},
        {"`app_module(<name> LOGIC ...)` and `WaitUntil.h`", {name("app_module"), file("WaitUntil.h")}},
        // Neither paths nor names: the system's files, commands, flags,
        // assignments, SQL, placeholders, quoted texts and call chains.
        {"`/proc/self/mountinfo` `build/demo-data/` `third_party/npm/node_modules/` `D=5;/media/cdrom`", {}},
        {"`Pradel.mdb` `TYPE-number.txt` `make test` `-g1` `JOBS=N` `DELETE` `SCHEMA_TABLE(Name)`", {}},
        {"`frmXxx` `<binary>_rollback_journal` `\"!#texte@suite\"` `window.action(\"QuotFac\", 0)->trigger()`", {}},
        {"`ctest --test-dir build -R documents_header_tests`", {}},
        // A test is looked for in the nearest test file named before it;
        // the program's files with a capital extension, a member and the
        // placeholder are no tests.
        {"`FooterAndVat.NoFooterLine` `tests/a/ATest.cpp`: `ATest.First`, `frmDicoTest.Second`; `src/b/B.cpp` "
         "`tests/c/CTest.cpp` `C.Third`",
         {test("FooterAndVat.NoFooterLine", ""), path("tests/a/ATest.cpp"), test("ATest.First", "tests/a/ATest.cpp"),
          test("frmDicoTest.Second", "tests/a/ATest.cpp"), path("src/b/B.cpp"), path("tests/c/CTest.cpp"),
          test("C.Third", "tests/c/CTest.cpp")}},
        {"`TacheRes.Dat` `ParamDef.Mdb` `Cedex.MDB` `b.window` `Suite.Name` `Suite.*`", {}},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(guide::referencesIn(QString::fromUtf8(c.markdown)), c.expected) << c.markdown;
}

TEST(GuideReferencesTest, SkipsFencedBlocksAndKeepsLineNumbersAcrossWrappedSpans)
{
    const QString markdown = QStringLiteral("first `core/`\n"
                                            "```mermaid\n"
                                            "app[\"`not/a/path`\"]\n"
                                            "```\n"
                                            "a span `tables::installLockWaitNotice\n"
                                            "` wraps; `schema/Table.h`\n");
    // The parentheses around the list keep the macro from splitting it at the commas inside the
    // braces.
    EXPECT_EQ(guide::referencesIn(markdown),
              (QList<Reference>{path("core/", 1), name("tables::installLockWaitNotice", 5), path("schema/Table.h", 6)}));
}

TEST(GuideReferencesTest, FindsWhatTheTreeHoldsAndNothingElse)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeFile(root.path(), QStringLiteral("src/documents/engine/Totaux.h"), "namespace dao { struct TransactionGuard; }\n");
    writeFile(root.path(), QStringLiteral("src/documents/bodywindow/frmDFCorpsKeys.cpp"), "void frmDFCorps::keys() {}\n");
    writeFile(root.path(), QStringLiteral("tests/support/WaitUntil.h"), "// waitUntil(CalculeTotauxDocument)\n");
    writeFile(root.path(), QStringLiteral("tests/guide/Table.cpp"), "OnlyInTheGuideTest\n");
    writeFile(root.path(), QStringLiteral("tests/guide/CMakeLists.txt"), "app_tests(guide_tests)\n");
    writeFile(root.path(), QStringLiteral("Makefile"), "test: build\n");
    // Built only once every file is written: a word added later would not be found, though paths
    // are looked up on disk at each call.
    const SourceTree tree(root.path(), QStringLiteral("tests/guide"));

    struct Case {
        Reference reference;
        bool held;
    };
    // "documents" is no folder of the root, so those paths are tried under src/, while "tests" and
    // "src" are taken from the root. CalculeTotauxDocument occurs only in a comment, which counts,
    // as the word search does not tell comments from code. For "frmDFCorps::save" the first piece
    // is found but "save" is not, and one missing piece is enough.
    const Case cases[] = {
        {path("documents/engine/Totaux.h"), true},
        {path("src/documents/engine/Totaux.h"), true},
        {path("documents/engine/"), true},
        {path("documents/engine"), true},
        {path("documents/engine/Totaux.h/"), false},
        {path("documents/engine/Gone.h"), false},
        {path("tests/support/WaitUntil.h"), true},
        {path("support/WaitUntil.h"), false}, // not under src/
        {path("documents/bodywindow/frmDFCorps*.cpp"), true},
        {path("documents/bodywindow/frmDFPied*.cpp"), false},
        {file("frmDFCorps*.cpp"), true},
        {file("WaitUntil.h"), true},
        {file("Table.cpp"), false}, // the guide test's own folder is left out
        {name("CalculeTotauxDocument"), true},
        {name("dao::TransactionGuard"), true},
        {name("frmDFCorps::keys"), true},
        {name("frmDFCorps::save"), false},
        {name("TransactionGuar"), false}, // a word, not a part of one
        {name("OnlyInTheGuideTest"), false}, // only its sources are left out
        {name("guide_tests"), true},
        {name("build"), true}, // the top-level Makefile is searched
    };
    for (const Case& c : cases)
        EXPECT_EQ(tree.holds(c.reference), c.held) << c.reference.text.toStdString();
}

TEST(GuideReferencesTest, ReadsTheTestsASourceDeclares)
{
    // The whitespace allowed between the parts includes a line break, hence Fixture.Two. MY_TEST
    // fails because the underscore before TEST leaves no word boundary, and TESTS because an "S"
    // stands where the parenthesis should.
    const QString source = QStringLiteral("TEST(Plain, One) {}\n"
                                          "TEST_F( Fixture ,\n    Two ) {}\n"
                                          "TEST_P(Param, Three) {}\n"
                                          "TYPED_TEST(Typed, Four) {}\n"
                                          "MY_TEST(Other, Five) {}\n"
                                          "// TESTS(Not, Six)\n");
    EXPECT_EQ(guide::testsDeclaredIn(source),
              (QStringList{"Plain.One", "Fixture.Two", "Param.Three", "Typed.Four"}));
}

// A test renamed leaves its guide naming it, and the line that does.
TEST(GuideReferencesTest, ATestNameTheFileNoLongerDeclaresIsStaleWithItsLine)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeFile(root.path(), QStringLiteral("tests/documents/engine/TotalsTest.cpp"),
              "TEST(FooterAndVat, ForcedTotalIsKeptWithinFiveCents) {}\n"
              "TEST_F(StoredTotals, CreditNoteLowersTheCustomer) {}\n");
    // RoundsPerCode exists in the tree, but in another file than the one named first, so the
    // lookup must depend on the file and not just on the name.
    writeFile(root.path(), QStringLiteral("tests/other/OtherTest.cpp"), "TEST(FooterAndVat, RoundsPerCode) {}\n");
    const SourceTree tree(root.path(), QStringLiteral("tests/guide"));
    const QString markdown = QStringLiteral(
        "| **Rule.** | kept | `tests/documents/engine/TotalsTest.cpp`: `FooterAndVat.ForcedTotalIsKeptWithinFiveCents`,\n"
        "`StoredTotals.CreditNoteLowersTheCustomer`, `FooterAndVat.RoundsPerCode` |\n"
        "`StoredTotals.CreditNoteLowersTheCustomerAndGetsOneDueDate`\n"
        "`tests/other/OtherTest.cpp`: `FooterAndVat.RoundsPerCode`\n");
    EXPECT_EQ(tree.staleIn(QStringLiteral("docs/money.md"), markdown),
              (QStringList{"docs/money.md:2: FooterAndVat.RoundsPerCode (not declared in "
                           "tests/documents/engine/TotalsTest.cpp)",
                           "docs/money.md:3: StoredTotals.CreditNoteLowersTheCustomerAndGetsOneDueDate (not declared in "
                           "tests/documents/engine/TotalsTest.cpp)"}));
    EXPECT_EQ(tree.staleIn(QStringLiteral("guide.md"), QStringLiteral("\n`FooterAndVat.RoundsPerCode`")),
              QStringList{"guide.md:2: FooterAndVat.RoundsPerCode (no test file named before it)"});
}

// The guides name the tree as it is: a path moved or a name changed fails
// here, naming each, until the guide follows.
TEST(GuideTest, EveryPathAndCodeNameItGivesExists)
{
    // SOURCE_ROOT must expand to a string literal, as QStringLiteral takes nothing else.
    const QString root = QStringLiteral(SOURCE_ROOT);
    const SourceTree tree(root, QStringLiteral("tests/guide"));
    bool architectureRead = false;
    bool testNamesRead = false;
    for (const QString& guidePath : {QStringLiteral("docs/architecture.md"), QStringLiteral("docs/money.md")}) {
        const QString text = readText(QDir(root).filePath(guidePath));
        // A guide that gives no text is passed over here; the two flags checked after the loop
        // make the test fail if architecture.md was not read or no test name was seen.
        if (text.isEmpty())
            continue;
        architectureRead = architectureRead || guidePath.endsWith(QLatin1String("architecture.md"));
        const QStringList stale = tree.staleIn(guidePath, text);
        // EXPECT rather than ASSERT, so that stale names in the first guide do not hide those of
        // the second.
        EXPECT_TRUE(stale.isEmpty()) << "no longer in the tree:\n" << stale.join(QLatin1Char('\n')).toStdString();
        // A parser that found nothing would pass whatever the guide says.
        bool kinds[4] = {};
        // Indexed by kind like the names in PrintTo, so the array needs one entry for each
        // enumerator.
        for (const Reference& r : guide::referencesIn(text))
            kinds[int(r.kind)] = true;
        // Paths and code names are required of each guide read, whereas test names need only occur
        // in one of them.
        EXPECT_TRUE(kinds[int(ReferenceKind::Path)] && kinds[int(ReferenceKind::CodeName)]) << guidePath.toStdString();
        testNamesRead = testNamesRead || kinds[int(ReferenceKind::TestName)];
    }
    EXPECT_TRUE(architectureRead) << "docs/architecture.md not read under " << root.toStdString();
    EXPECT_TRUE(testNamesRead) << "no test name found in the guides";
}
