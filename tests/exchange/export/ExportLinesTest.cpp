/*
 * Checks how an export turns values into text, from one value up to a finished output. Columns
 * described by ExportFieldColumn go to the value and line functions, first alone and then through
 * exportToText, which runs the query built by requeteExport and writes to a buffer. Expected
 * results are compared byte for byte, so padding, separators and line ends are part of the
 * contract. The last group covers the checks on target names and the wording of the closing
 * messages. Those messages are still coded here, with a "!#" or "i#" prefix in front of the text.
 */
#include "exchange/export/ControlesExport.h"
#include "exchange/export/ExportTexte.h"

#include "platform/runtime/RuntimeError.h"

#include "support/SchemaCompany.h"

#include <QBuffer>
#include <QDate>

#include <gtest/gtest.h>

namespace {

// The name serves as both field name and caption, so a heading or an error message shows the same
// word. Text is read as Latin-1: an accented name in a UTF-8 source would come out garbled, so
// keep these names ASCII.
ExportFieldColumn colonne(const char* nom, int type, int longueur, const char* format = "")
{
    return {QString::fromLatin1(nom), QString::fromLatin1(nom), type, longueur, QString::fromLatin1(format)};
}

// Values for the type member of a column. Other tests of the exports write the same 7 and 10
// directly in their column lists.
constexpr int kDouble = 7;
constexpr int kDate = 8;
constexpr int kTexte = 10;

TEST(ExportLinesTest, FiscalValues)
{
    struct Case {
        QVariant value;
        ExportFieldColumn column;
        const char* written;
    };
    // Numbers take two decimals and are zero-filled to the column length, sign included: -12.5 in
    // 8 places is "-0012.50". The date comes out as year, month, day (240309) although its column
    // asks for another format. Text loses its leading blanks, then is padded or cut on the right,
    // so "ABCDEF" in 4 places is "ABCD".
    const Case cases[] = {
        {12.5, colonne("Pv", kDouble, 8), "00012.50"},
        {-12.5, colonne("Pv", kDouble, 8), "-0012.50"},
        {0, colonne("Pv", kDouble, 6), "000.00"},
        {QDate(2024, 3, 9), colonne("Date", kDate, 6, "JJ/MM/AAAA"), "240309"},
        // Capitals lose their accents, small letters keep them.
        {QString::fromUtf8("  Élément À"), colonne("Libelle", kTexte, 12), "Elément A   "},
        {QStringLiteral("ABCDEF"), colonne("Code", kTexte, 4), "ABCD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fiscalValue(c.value, c.column, 1), QString::fromUtf8(c.written)) << c.written;
}

TEST(ExportLinesTest, AFiscalNumberLongerThanItsColumnIsRefusedWithItsRowAndColumn)
{
    // With two decimals, 123456.5 becomes "123456.50", 9 characters for 8 places. -12345.5 has one
    // digit less but its sign brings it to 9 as well. Cutting a number would change its value, so
    // it is refused where a text would be shortened.
    for (double value : {123456.5, -12345.5}) {
        try {
            fiscalValue(value, colonne("Pv", kDouble, 8), 7);
            // Reached when nothing was thrown; without it a silent acceptance would pass the test.
            ADD_FAILURE() << value;
        } catch (const runtime::RuntimeError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("Pv"))) << e.description().toStdString();
            // The 7 is the row number given as the last argument, so the user can find the faulty
            // record.
            EXPECT_TRUE(e.description().contains(QStringLiteral("enregistrement 7"))) << e.description().toStdString();
        }
    }
}

// One record, "AB" and 12.5, goes through each layout, so the expected lines differ by layout and
// options alone.
TEST(ExportLinesTest, TheThreeLayoutsOfOneRecord)
{
    const QList<ExportFieldColumn> columns = {colonne("Code", kTexte, 5), colonne("Pv", kDouble, 8)};
    const QVector<QVariant> values = {QStringLiteral("AB"), 12.5};
    struct Case {
        OptionsTexte options;
        QByteArray line;
    };
    // The fiscal line closes each value with byte 0x0e and ends with a bare line feed, while the
    // others use a decimal comma and end with CR LF. The literal is split after \x0e because a hex
    // escape takes in every hex digit that follows, and "00012" would be swallowed. With the last
    // option true, values are not padded: "AB;12,5;" keeps a separator after the last value too.
    const Case cases[] = {
        {{DispositionExport::Fiscale, {}, false}, QByteArray("AB   \x0e" "00012.50\x0e\n")},
        {{DispositionExport::Pure, {}, false}, QByteArray("AB   12,5    \r\n")},
        // No separator: "','" between values and a quote at the end.
        {{DispositionExport::Delimitee, QStringLiteral(" "), false}, QByteArray("AB   ','12,5    '\r\n")},
        {{DispositionExport::Delimitee, QStringLiteral(";"), true}, QByteArray("AB;12,5;\r\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ligneExport(c.options, values, columns, 1), c.line) << c.line.toStdString();
    // Captions are not padded to the column length: "Code" stays at 4 characters in a column of 5.
    EXPECT_EQ(delimitedHeading({DispositionExport::Delimitee, {}, false}, columns), QByteArray("Code','Pv'\r\n"));
}

TEST(ExportLinesTest, ColumnFormats)
{
    // "*2" multiplies the number, 10.5 * 2 = 21, and a whole result is written without decimals.
    EXPECT_EQ(formattedValue(10.5, colonne("Pv", kDouble, 8, "*2")), QStringLiteral("21"));
    EXPECT_EQ(formattedValue(QDate(2024, 3, 9), colonne("Date", kDate, 6, "JJMMAA")), QStringLiteral("090324"));
    // On a text, "FR" acts as a prefix. The next check shows that a null value gives an empty
    // text, not a lone prefix.
    EXPECT_EQ(formattedValue(QStringLiteral("123"), colonne("Code", kTexte, 8, "FR")), QStringLiteral("FR123"));
    EXPECT_EQ(formattedValue(QVariant(), colonne("Code", kTexte, 8, "FR")), QString());
}

TEST(ExportLinesTest, SelectedColumnsAreStoredAndReadBack)
{
    const QList<ExportFieldColumn> columns = {{"", "Code article", kTexte, 15, ""}, {"", "Date", kDate, 6, "JJMMAA"}};
    const QString stored = listeChamps(columns);
    // Each column is its caption, a tab, the length in parentheses, a tab, then the format in
    // brackets if there is one; "}{" joins the columns. Names and types are not stored, so they
    // must be found again from the captions after reading.
    EXPECT_EQ(stored, QStringLiteral("Code article\t(15)\t}{Date\t(6)\t[JJMMAA]"));
    const QList<ExportFieldColumn> back = lisListeChamps(stored);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].libelle, QStringLiteral("Code article"));
    EXPECT_EQ(back[0].longueur, 15);
    EXPECT_EQ(back[1].format, QStringLiteral("JJMMAA"));
    // A date gets 6 places whatever its field size, a text gets its own size, and type 12 with
    // size 0 gets 255.
    EXPECT_EQ(longueurParDefaut(kDate, 8), 6);
    EXPECT_EQ(longueurParDefaut(kTexte, 30), 30);
    EXPECT_EQ(longueurParDefaut(12, 0), 255);
}

class ExportLinesRunTest : public SchemaCompanyTest {
protected:
    ExportLinesRunTest() : SchemaCompanyTest({"ElementArt"}) {}
};

// ART2 is added before ART1, so the output order proves that the sort of the query is followed.
TEST_F(ExportLinesRunTest, RowsOfTheQueryInTheLayoutAndNoneWhenTheFilterKeepsNone)
{
    add("ElementArt", {{"Code", "ART2"}, {"Libelle", "Boulon"}, {"Pv", 2.5}});
    add("ElementArt", {{"Code", "ART1"}, {"Libelle", "Vis"}, {"Pv", -12.5}});
    const QList<ExportFieldColumn> columns = {colonne("Code", kTexte, 5), colonne("Pv", kDouble, 8)};
    const QString sql = requeteExport(QStringLiteral("ElementArt"), columns, QString(), QStringLiteral("[ElementArt].[Code]"));
    // Compared as a whole string, double spaces included, so a harmless change of spacing in
    // requeteExport also fails here.
    EXPECT_EQ(sql, QStringLiteral("SELECT [ElementArt].[Code], [ElementArt].[Pv] FROM  [ElementArt]  ORDER BY "
                                  "[ElementArt].[Code] ;"));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    qint64 seen = 0;
    // The callback receives a running count, and its last value must agree with the number of rows
    // returned.
    const qint64 n = exportToText(*base, sql, {DispositionExport::Fiscale, {}, false}, false, columns, out,
                                  [&](qint64 k) { seen = k; });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(seen, 2);
    // The first \x0e needs no split literal because "-" is not a hex digit; the second is followed
    // by zeros and does.
    EXPECT_EQ(out.data(), QByteArray("ART1 \x0e-0012.50\x0e\nART2 \x0e" "00002.50\x0e\n"));

    QBuffer none;
    none.open(QIODevice::WriteOnly);
    const QString filtered = requeteExport(QStringLiteral("ElementArt"), columns, QStringLiteral("[ElementArt].[Pv] > 100"), QString());
    // The heading is asked for with the argument true, and is written even though no row has a
    // price above 100.
    EXPECT_EQ(exportToText(*base, filtered, {DispositionExport::Delimitee, {}, false}, true, columns, none), 0);
    EXPECT_EQ(none.data(), QByteArray("Code','Pv'\r\n"));
}

} // namespace

namespace {

TEST(ExportLinesChecksTest, TargetNamesAndTheLastWord)
{
    struct Case {
        const char* name;
        bool access;
        const char* message;
    };
    // The flag picks the rules: false for a file name, true for a table name. A name of one blank
    // counts as empty. Dots are counted in the last part of a path, so the one in EXPORT.DIR is
    // ignored and TARIFS.TXT passes, whereas a table name may hold no dot at all.
    const Case cases[] = {
        {"", false, "!#Vous devez renseigner le nom du fichier à exporter ."},
        {" ", true, "!#Vous devez renseigner le nom de la table à exporter ."},
        {"TARIFS.2024.TXT", false, "!#Un nom de fichier ne peut pas contenir plusieurs points ."},
        {"C:\\EXPORT.DIR\\TARIFS.TXT", false, ""},
        {"TAR*.TXT", false, "!#Le nom du fichier TAR*.TXT n'est pas valide."},
        {"TARIFS.2024", true, "!#Le nom de la table ne peut pas contenir le caractère '.' "},
        {"C:TARIFS", true, "!#Le nom de la table ne peut pas contenir le caractère ':' "},
        {"TARIFS", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkTargetName(QString::fromLatin1(c.name), c.access), QString::fromUtf8(c.message)) << c.name;

    // The dot of the folder is not taken for an extension, so .MDB is still added. A name that has
    // its own extension, like CIBLE.DB below, is left as it is.
    EXPECT_EQ(withExtension(QStringLiteral("C:\\EXPORT.DIR\\CIBLE"), QStringLiteral(".MDB")),
              QStringLiteral("C:\\EXPORT.DIR\\CIBLE.MDB"));
    EXPECT_EQ(withExtension(QStringLiteral("CIBLE.DB"), QStringLiteral(".MDB")), QStringLiteral("CIBLE.DB"));
    // No row gives a warning prefix "!#" instead of "i#", and the plural starts above one.
    EXPECT_EQ(exportEndMessage(0), QStringLiteral("!#Aucune donnée trouvée pour ces critères !"));
    EXPECT_EQ(exportEndMessage(1), QStringLiteral("i#1 enregistrement généré."));
    EXPECT_EQ(exportEndMessage(3), QStringLiteral("i#3 enregistrements générés."));
}

} // namespace
