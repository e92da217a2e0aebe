/*
 * Checks the headings file built from a source in bracketed sections. The text is parsed, then
 * compiled to bytes, and both steps add to a list of faults instead of stopping at a dialog. The
 * fixture writes the compiled bytes to a temporary file, and its tests read the menu, the index
 * and the type records back from there. Separate tests feed faulty sources to the parser or the
 * compiler. The last one compares the file made by the build with the source it came from.
 */
#include "platform/files/TextCodec.h"
#include "printing/layouts/HeadingsSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printing;

namespace {

// Leading blanks in the menu give the depth of an entry. The yes and no settings are written in
// several ways on purpose: M, O, oui and 1 all read as yes, NON as no. The script holds a blank
// line and a line starting with ";", which elsewhere would be a remark.
const QString kSource = QStringLiteral(
    "; sales documents\n"
    "[MENU]\n"
    "+Documents\n"
    " Ventes\n"
    "  :DEVCLI\n"
    "  :FACCLI\n"
    " :ETIQCLI\n"
    "\n"
    "[TYPE]\n"
    "DEVCLI\n"
    "[NOM]\n"
    "Devis\n"
    "[EXEC]\n"
    "M\n"
    "[ECRAN]\n"
    "NON\n"
    "[LIMIT]\n"
    "0\n"
    "[TABLE]\n"
    "Devis\n"
    "[SCRIPT]\n"
    "Imprimer Entête\n"
    "\n"
    "; kept: a script line\n"
    "Imprimer Pied\n"
    "\n"
    "[APERCU]\n"
    "Aperçu du devis\n"
    "[RUBRIQ]\n"
    "1:Code du devis:A:8:le code:Devis\n"
    "2:Montant TTC:N:12.T::Devis;Client:{LETTRES};'0,N:Non;:Oui\n"
    "3:Logo:I::::\n"
    "\n"
    "[TYPE]\n"
    "facCli\n"
    "[NOM]\n"
    "Factures\n"
    "[ECRAN]\n"
    "oui\n"
    "[LIMIT]\n"
    "12\n"
    "\n"
    "[TYPE]\n"
    "ETIQCLI\n"
    "[NOM]\n"
    "Étiquettes clients\n"
    "[ETIQ]\n"
    "O\n"
    "[PAYSAG]\n"
    "1\n");

class HeadingsFileTest : public ::testing::Test {
protected:
    // Any fault here is fatal, and a fatal failure in setup keeps the test body from running on a
    // missing or partial file. The QFile closes at the end of this method, so the bytes are on
    // disk before a test reads them.
    void SetUp() override
    {
        QStringList faults;
        source = parseHeadingsSource(kSource, faults);
        ASSERT_EQ(faults, QStringList());
        const QByteArray bytes = compileHeadings(source, faults);
        ASSERT_EQ(faults, QStringList());
        path = dir.filePath(QStringLiteral("ParamRub.Dat"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir;
    HeadingsSource source;
    QString path;
};

TEST_F(HeadingsFileTest, TheOutlineKeepsTheDepthOfEachEntry)
{
    QStringList read;
    // One dot for each level makes the depth visible in the compared text.
    for (const OutlineEntry& e : readOutline(path))
        read << QString(e.depth, QLatin1Char('.')) + e.text;
    EXPECT_EQ(read, QStringList({"+Documents", ".Ventes", "..:DEVCLI", "..:FACCLI", ".:ETIQCLI"}));
}

TEST_F(HeadingsFileTest, TheDirectoryFindsEachTypeWhateverItsCase)
{
    // The code is found in either case, also when the source itself mixes them, as facCli does.
    EXPECT_EQ(lookupEditionType(path, QStringLiteral("devcli")).label, QStringLiteral("Devis"));
    EXPECT_EQ(lookupEditionType(path, QStringLiteral("DEVCLI")).position, 13001);
    EXPECT_EQ(lookupEditionType(path, QStringLiteral("FACCLI")).label, QStringLiteral("Factures"));
    // Records are laid out in the order of the source, so a later type has a higher position.
    EXPECT_GT(lookupEditionType(path, QStringLiteral("ETIQCLI")).position, lookupEditionType(path, QStringLiteral("FACCLI")).position);
    // The start of a code is no match. Position 0 means not found, since the first record is at
    // 13001.
    EXPECT_EQ(lookupEditionType(path, QStringLiteral("DEV")).position, 0);
    EXPECT_FALSE(readEditionType(path, QStringLiteral("DEV")).has_value());
    EXPECT_FALSE(readEditionType(dir.filePath(QStringLiteral("absent.dat")), QStringLiteral("DEVCLI")).has_value());
}

TEST_F(HeadingsFileTest, TypeRecordsReadBackWithTheirHeadings)
{
    const auto devis = readEditionType(path, QStringLiteral("DEVCLI"));
    ASSERT_TRUE(devis.has_value());
    EXPECT_EQ(devis->limit, 99) << "0 reads as 99";
    EXPECT_TRUE(devis->execution);
    EXPECT_FALSE(devis->screen);
    EXPECT_EQ(devis->table, QStringLiteral("Devis"));
    // Inside a script the blank line and the ";" line belong to the text. The blank lines at its
    // end are dropped.
    EXPECT_EQ(devis->defaultScript, QStringLiteral("Imprimer Entête\r\n\r\n; kept: a script line\r\nImprimer Pied"));
    EXPECT_EQ(devis->previewText, QStringLiteral("Aperçu du devis"));
    ASSERT_EQ(devis->headings.size(), 3);
    const Heading& amount = devis->headings[1];
    EXPECT_EQ(amount.number, 2);
    EXPECT_EQ(amount.kind, 205);
    EXPECT_EQ(amount.name, QStringLiteral("Montant TTC"));
    EXPECT_EQ(amount.type, QLatin1Char('N'));
    EXPECT_EQ(amount.format, QStringLiteral("12.T"));
    EXPECT_TRUE(amount.remark.isEmpty());
    // The sixth field is the table list and everything after its colon is the default formats. The
    // later colons in '0,N:Non;:Oui therefore do not split the line any further.
    EXPECT_EQ(amount.table, QStringLiteral("Devis;Client"));
    EXPECT_EQ(amount.defaultFormats, QStringLiteral("{LETTRES};'0,N:Non;:Oui"));
    // Compares the headings read from the file with those parsed from the source, which covers the
    // fields not checked one by one above.
    EXPECT_EQ(devis->headings, source.types[0].record.headings);

    const auto factures = readEditionType(path, QStringLiteral("FACCLI"));
    ASSERT_TRUE(factures.has_value());
    EXPECT_EQ(factures->limit, 12);
    EXPECT_TRUE(factures->screen);
    EXPECT_TRUE(factures->headings.isEmpty());
    const auto labels = readEditionType(path, QStringLiteral("ETIQCLI"));
    ASSERT_TRUE(labels.has_value());
    EXPECT_TRUE(labels->labels);
    EXPECT_TRUE(labels->landscape);
}

TEST_F(HeadingsFileTest, ArchivesLabelATypeWithItsGroups)
{
    // The label is made of the groups above the type in the menu, joined by "@", then its own
    // label. The "+" before Documents is not part of it. ETIQCLI stands one level higher than
    // FACCLI, so it has one group less.
    EXPECT_EQ(archivedTypeLabel(path, QStringLiteral("FACCLI")), QStringLiteral("Documents@Ventes@Factures"));
    EXPECT_EQ(archivedTypeLabel(path, QStringLiteral("ETIQCLI")), QStringLiteral("Documents@Étiquettes clients"));
    EXPECT_EQ(archivedTypeLabel(path, QStringLiteral("AUTRE")), QStringLiteral("< Non répertorié >"));
}

TEST(HeadingsSourceTest, FaultsNameTheirLine)
{
    struct Case {
        QString text;
        QString fault;
    };
    const QList<Case> cases = {
        {"[NOM]\nDevis\n", "line 2: [NOM] before any [TYPE]"},
        {"[TYPE]\nDEVCLI\n[LIMIT]\n100\n", "line 4: limit \"100\" is not 0 to 99"},
        {"[TYPE]\nDEVCLI\n[RUBRIQ]\n1:Code:A:8\n", "line 4: a heading needs number:name:type:format:remark:table[:default formats]"},
        {"[TYPE]\nDEVCLI\n[RUBRIQ]\n0:Code:A:8::Devis\n", "line 4: heading number \"0\" is not 1 to 255"},
        {"[MENU]\n:DEVCLI\n", "the outline names :DEVCLI, which has no [TYPE]"},
        {"[TYPE]\nDEVISCLIENTS\n", "type \"DEVISCLIENTS\": a code of 1 to 10 characters"},
        {"[TYPE]\nA\n[TYPE]\na\n", "type A given twice"},
        {"Devis\n", "line 1: text outside any section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList faults;
        parseHeadingsSource(c.text, faults);
        // Exactly one fault is expected, so a first fault must not set off others.
        EXPECT_EQ(faults, QStringList({c.fault}));
    }
}

TEST(HeadingsSourceTest, AnOutlineThatDoesNotFitItsPlaceIsRefused)
{
    HeadingsSource source;
    // The text of the 400 entries alone comes to 80 + 810 + 3000 = 3890 characters, without their
    // leading blanks.
    for (int i = 0; i < 400; ++i)
        source.outline << QStringLiteral(" Groupe %1").arg(i);
    QStringList faults;
    // Refusal means no bytes at all together with a single fault, so a caller cannot write a
    // truncated file.
    EXPECT_TRUE(compileHeadings(source, faults).isEmpty());
    EXPECT_EQ(faults.size(), 1);
}

// The file the build wrote from the program's own source.
TEST(HeadingsBuiltHeadingsFileTest, HoldsEveryTypeOfTheSourceWithItsHeadings)
{
    // PRINTING_DATA is joined directly to the file name as a string literal, so it has to end with
    // a separator. The same goes for BUILT_TEMPLATES below.
    QFile file(QStringLiteral(PRINTING_DATA "ParamRub.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList faults;
    const HeadingsSource source = parseHeadingsSource(files::decodeOwnText(file.readAll()), faults);
    ASSERT_EQ(faults, QStringList());
    const QString built = QStringLiteral(BUILT_TEMPLATES "ParamRub.Dat");
    QStringList outline;
    for (const OutlineEntry& e : readOutline(built))
        outline << QString(e.depth, QLatin1Char(' ')) + e.text;
    EXPECT_EQ(outline, source.outline);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(source.types.isEmpty());
    for (const SourceType& t : source.types) {
        SCOPED_TRACE(t.code.toStdString());
        EXPECT_EQ(lookupEditionType(built, t.code).label, t.label);
        const auto record = readEditionType(built, t.code);
        ASSERT_TRUE(record.has_value());
        // A limit of 0 in the source reads back as 99; other values come back unchanged.
        EXPECT_EQ(record->limit, t.record.limit == 0 ? 99 : t.record.limit);
        EXPECT_EQ(record->defaultScript, t.record.defaultScript);
        EXPECT_EQ(record->table, t.record.table);
        EXPECT_EQ(record->headings, t.record.headings);
    }
}

} // namespace
