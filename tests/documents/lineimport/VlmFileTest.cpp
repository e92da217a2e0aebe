/*
 * Checks how a line file is decoded from bytes and how a section title then sets the unit and
 * scale of its quantities. readVlm() takes an optional marker line, a header in fixed columns, a
 * preamble up to the first section, then sections and elements; it returns quantities as written.
 * applyUnitRule() is a separate step that works from the title, a unit and the raw quantity. The
 * text builders below lay out the columns, so a change of width in the format has to be made in
 * them too.
 */
#include "documents/lineimport/UnitRule.h"
#include "documents/lineimport/VlmFile.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace lineimport;

namespace {

// An element line: code in 20 characters, designation in 60, then the
// quantity right-aligned in `field` characters.
QString vlmElementText(const QString& code, const QString& designation, const QString& quantite, int field = 8)
{
    return code.leftJustified(20) + designation.leftJustified(60) + quantite.rightJustified(field);
}

// The title starts at offset 59, so a header that has one passes the 50 characters that mark a
// first line as a header.
QString vlmHeaderText(const QString& date, const QString& auteur, const QString& titre)
{
    // The author field starts on the date field's last character, left blank.
    return date.leftJustified(30) + auteur.leftJustified(29) + titre;
}

QByteArray file(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"; }

} // namespace

TEST(VlmFileKindTest, MarkersGiveTheirKindAndAnythingElseIsTheMakersSoftware)
{
    const struct {
        const char* marker;
        char kind;
    } cases[] = {{"PIEUVRES", 'P'}, {"  plombier ", 'I'}, {"Surfaces", 'S'}, {"AUTRE", 'L'}, {"", 'L'}};
    // The marker is compared without its outer blanks and without regard to case, as "  plombier "
    // shows.
    for (const auto& c : cases)
        EXPECT_EQ(vlmKind(QString::fromLatin1(c.marker)), QLatin1Char(c.kind)) << c.marker;
}

TEST(VlmFileTest, AFirstLineOfFiftyCharactersIsTheHeaderAndTheKindIsL)
{
    const QString h = vlmHeaderText(QStringLiteral("12/03/2024"), QStringLiteral("Martin"), QStringLiteral("Plan du rez"));
    // Guards the premise of the test: 59 characters of columns and 11 of title make 70. A shorter
    // first line would be taken for a marker.
    ASSERT_GE(h.size(), 50);
    const auto f = readVlm(file({h, QStringLiteral("[Gaines]")}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, QLatin1Char('L'));
    EXPECT_EQ(f->header.date, QStringLiteral("12/03/2024"));
    EXPECT_EQ(f->header.auteur, QStringLiteral("Martin"));
    EXPECT_EQ(f->header.titre, QStringLiteral("Plan du rez"));
    ASSERT_EQ(f->lines.size(), 1u);
    EXPECT_TRUE(f->lines[0].section);
}

TEST(VlmFileTest, DateAndAuthorFieldsShareTheThirtiethCharacter)
{
    // 30 characters of date: its last one opens the author field too.
    const QString h = QStringLiteral("D").repeated(29) + QStringLiteral("XAuteur").leftJustified(30) + QStringLiteral("T");
    const auto f = readVlm(file({QStringLiteral("PLOMBIER"), h}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, QLatin1Char('I'));
    // Counting from 0, the date covers 29 characters plus the X at offset 29, and the author
    // starts on that same X; the title follows at 59.
    EXPECT_EQ(f->header.date, QStringLiteral("D").repeated(29) + QLatin1Char('X'));
    EXPECT_EQ(f->header.auteur, QStringLiteral("XAuteur"));
    EXPECT_EQ(f->header.titre, QStringLiteral("T"));
}

TEST(VlmFileTest, AnEmptyFileIsNotOffered)
{
    EXPECT_FALSE(readVlm(QByteArray()));
    // A marker alone is enough for a result, with its kind but no lines; only the empty input
    // above gives none.
    const auto marqueSeule = readVlm(file({QStringLiteral("SURFACES")}));
    ASSERT_TRUE(marqueSeule);
    EXPECT_EQ(marqueSeule->kind, QLatin1Char('S'));
    EXPECT_TRUE(marqueSeule->lines.empty());
}

TEST(VlmFileTest, BodyLinesAfterThePreambleAreSectionsAndElements)
{
    const auto f = readVlm(file({QStringLiteral("PIEUVRES"), vlmHeaderText(QString(), QString(), QStringLiteral("Titre")),
                                 QStringLiteral("court"), QStringLiteral("[Gaines]  "), QString(), QStringLiteral("   "),
                                 vlmElementText(QStringLiteral("GAI16"), QStringLiteral("Gaine ICTA 16"), QStringLiteral("12500")),
                                 vlmElementText(QStringLiteral("DIV"), QStringLiteral("Divers"), QStringLiteral("2.5")),
                                 QStringLiteral("[pas une section"), vlmElementText(QStringLiteral("X"), QString(), QStringLiteral("abc"))}));
    ASSERT_TRUE(f);
    // Ten lines go in and five come out: the marker, the header, the preamble line "court" and the
    // two blank lines are not body lines.
    ASSERT_EQ(f->lines.size(), 5u);
    EXPECT_TRUE(f->lines[0].section);
    EXPECT_EQ(f->lines[0].titre, QStringLiteral("Gaines"));
    EXPECT_EQ(f->lines[1].code, QStringLiteral("GAI16"));
    EXPECT_EQ(f->lines[1].designation, QStringLiteral("Gaine ICTA 16"));
    // Still the raw figure; the division by 1000 belongs to applyUnitRule().
    EXPECT_DOUBLE_EQ(f->lines[1].quantite, 12500);
    EXPECT_DOUBLE_EQ(f->lines[2].quantite, 2.5);
    EXPECT_FALSE(f->lines[3].section);
    // Without its closing bracket the line is an element, and its 16 characters all fit in the
    // code column.
    EXPECT_EQ(f->lines[3].code, QStringLiteral("[pas une section"));
    EXPECT_DOUBLE_EQ(f->lines[4].quantite, 0) << "a quantity that is no number reads 0";
}

TEST(VlmFileTest, ALongPreambleLineWidensTheQuantityField)
{
    // The number has 12 characters, right-aligned in 16, so a field of 8 cuts off its start.
    const QString large = vlmElementText(QStringLiteral("A"), QStringLiteral("Large"), QStringLiteral("1234567890.5"), 16);
    const QStringList corps{QStringLiteral("[S]"), large};
    const auto etroit = readVlm(file(QStringList{QStringLiteral("X"), vlmHeaderText("", "", "T"), QStringLiteral("14 caracteres.")} + corps));
    const auto wide =
        readVlm(file(QStringList{QStringLiteral("X"), vlmHeaderText("", "", "T"), QStringLiteral("quinze caracter")} + corps));
    ASSERT_TRUE(etroit && wide);
    // After a preamble line of 14 characters only the last 8 are read, "567890.5". One of 15
    // characters widens the field enough for the whole number.
    EXPECT_DOUBLE_EQ(etroit->lines[1].quantite, 567890.5);
    EXPECT_DOUBLE_EQ(wide->lines[1].quantite, 1234567890.5);
}

TEST(VlmFileTest, ALineShorterThanTheQuantityFieldHasNoQuantityAndTheFileGoesOn)
{
    const auto f = readVlm(file({QStringLiteral("X"), vlmHeaderText("", "", "T"), QStringLiteral("[S]"), QStringLiteral("AB 12"),
                                 vlmElementText(QStringLiteral("SUITE"), QString(), QStringLiteral("3"))}));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->lines.size(), 3u);
    // With 5 characters against a field of 8, the whole line is the code and its "12" is not taken
    // for a quantity.
    EXPECT_EQ(f->lines[1].code, QStringLiteral("AB 12"));
    EXPECT_DOUBLE_EQ(f->lines[1].quantite, 0);
    EXPECT_EQ(f->lines[2].code, QStringLiteral("SUITE"));
    EXPECT_DOUBLE_EQ(f->lines[2].quantite, 3);
}

TEST(VlmFileTest, ReadsTheWindowsCodePage)
{
    // 59 blanks bring the title to its column. The literal is split after \xe8 because the c and e
    // that follow are hexadecimal digits and would be read as part of the escape.
    QByteArray bytes = "X\r\n" + QByteArray(59, ' ') + "Pi\xe8" "ces\r\n";
    const auto f = readVlm(bytes);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->header.titre, QStringLiteral("Pièces"));
}

TEST(VlmFileDescriptionTest, TitleElseAuthorAndDate)
{
    // Fields are given as date, author, title. The title wins over the others; without it, an
    // empty field takes its own words out of the sentence.
    EXPECT_EQ(vlmDescription({"01 janvier 2024", "Martin", "Plan"}), QStringLiteral("Plan"));
    EXPECT_EQ(vlmDescription({"01 janvier 2024", "Martin", ""}), QStringLiteral("Fichier de Martin du 01 janvier 2024"));
    EXPECT_EQ(vlmDescription({"", "Martin", ""}), QStringLiteral("Fichier de Martin"));
    EXPECT_EQ(vlmDescription({"01 janvier 2024", "", ""}), QStringLiteral("Fichier du 01 janvier 2024"));
    EXPECT_EQ(vlmDescription({}), QStringLiteral("Fichier non défini"));
}

TEST(VlmFileUnitRuleTest, SectionTitlesChooseScaleAndUnit)
{
    // GAINES, FILS and CONDUITS divide by 1000 and keep a unit that starts with M, else give M.
    // The title must match as a whole: GAINES ET FILS falls back to U with the quantity untouched,
    // as does an empty title. Surfaces and perimeters also divide by 1000, so 2000 gives 2 M2.
    const struct {
        const char* titre;
        const char* unite;
        double quantite;
        const char* uniteAttendue;
        double attendue;
    } cases[] = {
        {"GAINES", "", 12500, "M", 12.5},
        {"GAINES", "ML", 12500, "ML", 12.5},
        {"FILS", "U", 3000, "M", 3},
        {"CONDUITS", "M", 1500, "M", 1.5},
        {"GAINES ET FILS", "", 12500, "U", 12500},
        {"APPAREILLAGE", "ML", 7, "U", 7},
        {"CALCUL DES SURFACES", "U", 2000, "M2", 2},
        {"PÉRIMÈTRES", "", 4000, "M", 4},
        {"", "M", 5, "U", 5},
    };
    for (const auto& c : cases) {
        // The titles are decoded as UTF-8 because of the accents in PÉRIMÈTRES; the units are
        // plain ASCII.
        const UnitAndQuantity r =
            applyUnitRule(QString::fromUtf8(c.titre), QString::fromLatin1(c.unite), c.quantite);
        EXPECT_EQ(r.unite, QString::fromLatin1(c.uniteAttendue)) << c.titre;
        EXPECT_DOUBLE_EQ(r.quantite, c.attendue) << c.titre;
    }
}
