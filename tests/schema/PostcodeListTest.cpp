/*
 * Feeds small JSON lists of communes to postcodeRows and checks the rows of postcode and town that
 * come out: cleaned, cut to a given width, sorted and free of duplicates. The helpers build the
 * JSON and flatten the rows to short texts, so a whole result compares in one line. Bad content
 * and a missing file must both raise RuntimeError, with different numbers.
 */
#include "platform/runtime/RuntimeError.h"
#include "schema/postcodes/PostcodeList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace schema::postcodes;

namespace {

// "CP Ville" of each row, in the order given.
QStringList pairsOf(const QList<schema::Row>& rows)
{
    QStringList out;
    for (const schema::Row& row : rows)
        out << row.value(QStringLiteral("CP")).toString() + QLatin1Char(' ') + row.value(QStringLiteral("Ville")).toString();
    return out;
}

// Code and town go into the JSON unescaped, so they must hold no quote or backslash. The other two
// members stay constant; no expected row shows them.
QByteArray entry(const char* code, const char* town)
{
    return QByteArray(R"({"codePostal":")") + code + R"(","codeCommune":"00000","nomCommune":")" + town
           + R"(","libelleAcheminement":"X"})";
}

QByteArray list(std::initializer_list<QByteArray> entries)
{
    QByteArrayList all(entries);
    return '[' + all.join(',') + ']';
}

TEST(PostcodeListTest, ArrondissementsAreAddressedToTheirTown)
{
    // Five entries make four rows: both Marseille districts shrink to the same town under 13008
    // and merge. The last entry has no town before the word, so it stays as it is.
    const QList<schema::Row> rows = postcodeRows(list({entry("75001", "Paris 1er Arrondissement"),
                                                      entry("69002", "Lyon 2e Arrondissement"),
                                                      entry("13008", "Marseille 8e Arrondissement"),
                                                      entry("13008", "Marseille 9e Arrondissement"),
                                                      entry("12345", "Arrondissement")}),
                                                 30);
    EXPECT_EQ(pairsOf(rows), QStringList({"12345 Arrondissement", "13008 Marseille", "69002 Lyon", "75001 Paris"}))
        << "one row per pair, in postcode order";
}

TEST(PostcodeListTest, LongNamesAreCutToTheTownField)
{
    // Cutting has to come before duplicates are removed. The two 51300 names differ only in their
    // last word, far past character 25, so comparing the full names would leave two identical
    // rows.
    const QList<schema::Row> rows =
        postcodeRows(list({entry("51300", "Saint-Remy-en-Bouzemont-Saint-Genest-et-Isson"),
                           entry("51300", "Saint-Remy-en-Bouzemont-Saint-Genest-et-Autre"),
                           entry("21610", "Montigny-Mornay-Villeneuve-sur-Vingeanne"),
                           entry("49300", "Cholet")}),
                     25);
    EXPECT_EQ(pairsOf(rows), QStringList({"21610 Montigny-Mornay-Villeneuv", "49300 Cholet",
                                          "51300 Saint-Remy-en-Bouzemont-S"}))
        << "cut as a field of 25 characters cuts a typed name; two names alike once cut make one row";
}

TEST(PostcodeListTest, DuplicatesComeOnceAndTownsOfOnePostcodeInOrder)
{
    // Postcode sorts first, then town within it, whatever the order of the input: 01000 comes
    // before 49300 although Cholet is given first and again last.
    const QList<schema::Row> rows = postcodeRows(list({entry("49300", "Cholet"), entry("01000", "Saint-Denis-lès-Bourg"),
                                                      entry("01000", "Bourg-en-Bresse"), entry("49300", "Cholet")}),
                                                 30);
    EXPECT_EQ(pairsOf(rows), QStringList({"01000 Bourg-en-Bresse", "01000 Saint-Denis-lès-Bourg", "49300 Cholet"}));
}

TEST(PostcodeListTest, AnythingButSuchAListIsRefused)
{
    // Each case has one defect. The second is a well-formed entry that merely lacks the array
    // around it, and 2A000 has the right length, so counting characters is not enough to refuse
    // it.
    const struct {
        const char* why;
        QByteArray json;
    } cases[] = {
        {"not JSON", "[{"},
        {"not an array", R"({"codePostal":"49300","nomCommune":"Cholet"})"},
        {"an entry that is no object", "[1]"},
        {"no postcode", R"([{"nomCommune":"Cholet"}])"},
        {"a postcode of four digits", list({entry("4930", "Cholet")})},
        {"a postcode with a letter", list({entry("2A000", "Ajaccio")})},
        {"no town", R"([{"codePostal":"49300"}])"},
        {"a blank town", list({entry("49300", "  ")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            postcodeRows(c.json, 30);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), 3001);
        }
    }
}

TEST(PostcodeListTest, AFileIsReadWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("codes-postaux.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(list({entry("49300", "Cholet")}));
    // Closing flushes the buffered bytes; the reader opens the path on its own and could otherwise
    // find the file empty.
    file.close();
    EXPECT_EQ(pairsOf(readPostcodeList(path, 30)), QStringList({"49300 Cholet"}));
    try {
        readPostcodeList(dir.filePath("missing.json"), 30);
        ADD_FAILURE() << "a missing file read";
    } catch (const runtime::RuntimeError& e) {
        // A file that cannot be found is told apart from refused content, which gives 3001.
        EXPECT_EQ(e.number(), 53);
    }
}

} // namespace
