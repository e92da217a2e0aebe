/*
 * Checks how a text file becomes rows and how one raw field becomes a typed value. The first tests
 * find a separator and cut lines with it; the fixture tests then read small files through
 * SourceFixe and SourceSeparee, including their encodings and blank records. The conversion tests
 * need no file: line() describes a target field, OneRow supplies the raw text and convert() passes
 * both to ConvertitValeurImport. Its result has three outcomes to keep apart: a value, a null
 * value for a blank field, and no value when the row is rejected.
 */
#include "exchange/import/Separateur.h"
#include "exchange/import/SourcesTexte.h"
#include "exchange/import/ImportValue.h"

#include "platform/runtime/RuntimeError.h"

#include <QDate>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ValueAndSourceSeparatorTest, Candidates)
{
    struct Case {
        const char* line;
        const char* found;
    };
    // One occurrence is not enough: "a;b" gives nothing while "a;b;c" gives the semicolon. The
    // highest count does not decide alone either, since the last line has five commas and six
    // semicolons and still yields the comma.
    for (const Case& c : {Case{"1.5;2.5;3.5", "."}, Case{"a\tb\tc", "TAB"}, Case{"\"a\",\"b\",\"c\"", "\",\""},
                          Case{"a;b;c", ";"}, Case{"abc", ""}, Case{"a;b", ""}, Case{"a-b-c-d-e-f,g,h", "-"},
                          Case{"a,b,c,d,e,f;g;h;i;j;k;l", ","}})
        EXPECT_EQ(ChercheSeparateur(QString::fromUtf8(c.line)), QString::fromUtf8(c.found)) << c.line;
}

TEST(ValueAndSourceSeparatorTest, QuotedFieldsLoseTheirQuotes)
{
    const QString line = QStringLiteral("\"a\",\"b\",\"c\"");
    // The separator includes the quotes between two fields, which leaves one quote before the
    // first field and one after the last; both have to be removed. Asking for a fourth field gives
    // an empty string.
    const QString sep = QStringLiteral("\",\"");
    EXPECT_EQ(champSepare(line, sep, 1), QStringLiteral("a"));
    EXPECT_EQ(champSepare(line, sep, 2), QStringLiteral("b"));
    EXPECT_EQ(champSepare(line, sep, 3), QStringLiteral("c"));
    EXPECT_EQ(champSepare(line, sep, 4), QString());
    // A tab is named TAB in a definition, and separateurReel turns that name into the character
    // before the line is cut.
    EXPECT_EQ(champSepare(QStringLiteral("x\ty"), separateurReel(QStringLiteral("TAB")), 2), QStringLiteral("y"));
}

// Fields are cut as QString::split would, and a line that stops before a
// field says so rather than give it empty.
TEST(ValueAndSourceSeparatorTest, FieldsAndMissingFields)
{
    struct Case {
        const char* line;
        const char* separator;
        int n;
        const char* field;
        bool missing;
    };
    // "a;b;" has an empty third field, whereas "a;b" has none. An empty line still counts as one
    // empty field. Lone or unclosed quotes are tolerated, and field 0 is empty without being
    // reported as missing.
    for (const Case& c : {Case{"a;b;", ";", 3, "", false}, Case{"a;b", ";", 3, "", true},
                          Case{"", ";", 1, "", false}, Case{"", ";", 2, "", true},
                          Case{"a;;c", ";", 2, "", false}, Case{"a;;c", ";", 3, "c", false},
                          Case{"\"\"", "\",\"", 1, "", false}, Case{"\"", "\",\"", 1, "", false},
                          Case{"\"a\",\"b", "\",\"", 2, "b", false}, Case{"\"a\",\"\"", "\",\"", 2, "", false},
                          Case{"a;b", ";", 0, "", false}}) {
        const LigneSeparee line(QString::fromUtf8(c.line), QString::fromUtf8(c.separator));
        EXPECT_EQ(line.champ(c.n), QString::fromUtf8(c.field)) << c.line << " " << c.n;
        EXPECT_EQ(line.manque(c.n), c.missing) << c.line << " " << c.n;
    }
}

class ValueAndSourceTextFilesTest : public ::testing::Test {
protected:
    // Each call overwrites the same f.txt, so a test can have just one file content at a time. The
    // QFile closes when the function returns, which flushes the bytes before a reader opens the
    // path.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ValueAndSourceTextFilesTest, GuessFromTheSecondLine)
{
    TypeFichier type = TypeFichier::Fixe;
    // The header has no separator: the second line gives it.
    EXPECT_EQ(devineLongueurOuSeparateur(write("Code Libelle Prix\r\nA1;Vis;1,5\r\n"), type), QStringLiteral(";"));
    EXPECT_EQ(type, TypeFichier::Separe);
    // Put back by hand, so the type expected next holds whether the call sets it or leaves it
    // alone.
    type = TypeFichier::Fixe;
    // Without a separator, two lines of equal length give that length, here 6. Lengths of 6 and 3
    // below give no answer.
    EXPECT_EQ(devineLongueurOuSeparateur(write("ABCDEF\r\nGHIJKL\r\n"), type), QStringLiteral("6"));
    EXPECT_EQ(type, TypeFichier::Fixe);
    EXPECT_EQ(devineLongueurOuSeparateur(write("ABCDEF\r\nGHI\r\n"), type), QString());
}

TEST_F(ValueAndSourceTextFilesTest, FixedWidthRecordsWithOffsetSkipBlankOnes)
{
    // Records of 4 characters with 2 skipped after each, the line end, start at 0, 6, 12 and 18.
    // The second is blank and the last has just two characters, so neither is returned.
    SourceFixe s(write("AB12\r\n    \r\nCD34\r\nEF"), 4, 2, false);
    QStringList read;
    // The position is a start column counted from 1 and the second argument a width: 1 and 3, two
    // wide, split AB12 into AB and 12.
    while (s.suivante())
        read << s.valeur(QStringLiteral("1"), 2).toString() + s.valeur(QStringLiteral("3"), 2).toString();
    EXPECT_EQ(read, (QStringList{"AB12", "CD34"}));
}

// An offset that goes back would read a record again, or the same one for
// ever: it is refused before anything is read.
TEST_F(ValueAndSourceTextFilesTest, ANegativeOffsetIsRefused)
{
    const QString path = write("AB12\r\n    \r\nCD34\r\n");
    // With records of 4 the step would be 3, 0 or -2: overlapping records, the same record again,
    // or a move backwards.
    for (const int decalage : {-1, -4, -6}) {
        try {
            SourceFixe s(path, 4, decalage, false);
            ADD_FAILURE() << decalage << " taken";
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("!#Le décalage entre deux enregistrements ne peut être "
                                                      "négatif : il doit être compris entre 0 et 9."))
                << decalage;
        }
    }
}

TEST_F(ValueAndSourceTextFilesTest, SeparatedRowsSkipBlankLinesAndReadWindows1252)
{
    // The byte e9 before a line end is not valid UTF-8, so the file has to be read as
    // Windows-1252. The two rows also end differently, one with CR LF and one with LF alone.
    SourceSeparee s(write("A;caf\xe9\r\n\r\nB;th\xe9\n"), QStringLiteral(";"), false);
    ASSERT_TRUE(s.suivante());
    EXPECT_EQ(s.valeur(QStringLiteral("2"), 0).toString(), QStringLiteral("café"));
    ASSERT_TRUE(s.suivante());
    EXPECT_EQ(s.valeur(QStringLiteral("1"), 0).toString(), QStringLiteral("B"));
    EXPECT_FALSE(s.suivante());
}

// Files written on Linux or by today's spreadsheets are UTF-8, with or
// without their byte order mark; fixed-width records of such a file count
// characters, not bytes.
TEST_F(ValueAndSourceTextFilesTest, Utf8FilesAreReadAsUtf8)
{
    // The mark is a separate literal because the A after it would otherwise be taken as another
    // digit of the hexadecimal escape. If the mark were left in the text, the first field would
    // not equal "A".
    for (const QByteArray& bytes : {QByteArray("A;pl\xc3\xa2tre\r\n"), QByteArray("\xEF\xBB\xBF" "A;pl\xc3\xa2tre\n")}) {
        SourceSeparee s(write(bytes), QStringLiteral(";"), false);
        ASSERT_TRUE(s.suivante());
        EXPECT_EQ(s.valeur(QStringLiteral("1"), 0).toString(), QStringLiteral("A"));
        EXPECT_EQ(s.valeur(QStringLiteral("2"), 0).toString(), QStringLiteral("plâtre"));
    }
    // "A1café" is 6 characters but 7 bytes, so a count in bytes would cut the é and shift the next
    // record. The trailing space of the second record is part of its field and is kept.
    SourceFixe f(write("\xEF\xBB\xBF" "A1caf\xc3\xa9\nB2th\xc3\xa9 \n"), 6, 1, false);
    QStringList read;
    while (f.suivante())
        read << f.valeur(QStringLiteral("1"), 2).toString() + QLatin1Char('|') + f.valeur(QStringLiteral("3"), 4).toString();
    EXPECT_EQ(read, (QStringList{QStringLiteral("A1|café"), QStringLiteral("B2|thé ")}));
    TypeFichier type = TypeFichier::Fixe;
    // Both lines are 4 characters and 5 bytes long, so the answer shows which of the two is
    // counted.
    EXPECT_EQ(devineLongueurOuSeparateur(write("caf\xc3\xa9\nth\xc3\xa9s\n"), type), QStringLiteral("4"));
}

// One row whose fields are the values given.
class OneRow : public SourceImport {
public:
    explicit OneRow(QStringList v) : values(std::move(v)) {}
    bool suivante() override { return false; }
    // Positions count from 1. An empty or out-of-range position gives an empty string, as
    // QStringList::value does for a bad index.
    QVariant valeur(const QString& position, int) const override { return values.value(position.toInt() - 1); }
    void recommence() override {}
    QStringList values;
};

// The bounds and the names used in messages keep their defaults; tests that need them set them on
// the returned line. In these tests type 7 converts to a number, 8 to a date and 10 to text.
LigneImport line(int type, const QString& formule = {}, const QString& format = {}, int taille = 20)
{
    LigneImport l;
    l.position = QStringLiteral("1");
    l.type = type;
    l.taille = taille;
    l.formule = formule;
    l.format = format;
    return l;
}

// An empty optional means the row is not to be imported. The text in refus then tells a refused
// value from one that merely lies outside the bounds.
std::optional<QVariant> convert(const LigneImport& l, const QString& raw, const QHash<QString, QString>* t = nullptr,
                                QString* refus = nullptr, bool code = false)
{
    ContexteValeur c;
    c.correspondances = t;
    c.refus = refus;
    c.code = code;
    return ConvertitValeurImport(l, OneRow({raw}), c);
}

TEST(ValueAndSourceImportValueTest, FormulasPrefixesAndCodes)
{
    // On a number the formula is applied as arithmetic: 10.5 * 1.2 = 12.6. The text ABC in the
    // same place leaves the number unchanged, while on a text field the formula is put in front of
    // the value.
    EXPECT_DOUBLE_EQ(convert(line(7, "*1.2"), "10,5")->toDouble(), 12.6);
    EXPECT_DOUBLE_EQ(convert(line(7, "ABC"), "10,5")->toDouble(), 10.5);
    EXPECT_DOUBLE_EQ(convert(line(7), "10.5")->toDouble(), 10.5);
    EXPECT_EQ(convert(line(10, "FR"), "123")->toString(), QStringLiteral("FR123"));
    EXPECT_EQ(convert(line(10, {}, "M"), "vis inox")->toString(), QStringLiteral("VIS INOX"));
    EXPECT_EQ(convert(line(10, {}, "m"), "vis inox")->toString(), QStringLiteral("Vis inox"));
    // The cut comes before the trim: the first three characters are two spaces and an a. Trimming
    // first would have given "abc".
    EXPECT_EQ(convert(line(10, {}, {}, 3), "  abcdef")->toString(), QStringLiteral("a"));
    // CPT fills the digits with zeros on the right up to nine. A letter rejects the row, but an
    // empty field passes as empty.
    EXPECT_EQ(convert(line(10, {}, "CPT"), "411")->toString(), QStringLiteral("411000000"));
    EXPECT_FALSE(convert(line(10, {}, "CPT"), "A11").has_value());
    EXPECT_EQ(convert(line(10, {}, "CPT"), "")->toString(), QString());
    EXPECT_DOUBLE_EQ(convert(line(7, {}, "p"), "1,23456")->toDouble(), 1.23);
    EXPECT_TRUE(convert(line(10, {}, "SCHECK"), "x").has_value());
    // A constant: a line with no position takes its formula.
    LigneImport constant = line(10, "CONST");
    constant.position.clear();
    EXPECT_EQ(convert(constant, "ignored")->toString(), QStringLiteral("CONST"));
}

// A number the file does not write as a number, or a code too long for its
// field, refuses the row and says why; stored, it would be 0 or another
// record's code. Numbers as files write them go through.
TEST(ValueAndSourceImportValueTest, ValuesThatDoNotFitTheirFieldAreRefusedWithTheirReason)
{
    struct Case {
        const char* raw;
        double number;
    };
    // Spaces between digits, including the no-break space, are dropped, and either a comma or a
    // point marks the decimals. The last literal is split so that the zeros do not extend the
    // hexadecimal escape.
    for (const Case& c : {Case{"1 250,5", 1250.5}, Case{"-3.25", -3.25}, Case{"+7", 7}, Case{",5", 0.5},
                          Case{"1e3", 1000}, Case{"12\xc2\xa0" "000", 12000}}) {
        QString why;
        const std::optional<QVariant> v = convert(line(7), QString::fromUtf8(c.raw), nullptr, &why);
        ASSERT_TRUE(v.has_value()) << c.raw;
        EXPECT_DOUBLE_EQ(v->toDouble(), c.number) << c.raw;
        EXPECT_TRUE(why.isEmpty()) << c.raw;
    }
    // Named as the definition's grid shows it, not by its column.
    LigneImport price = line(7);
    price.nom = QStringLiteral("Pv");
    price.designation = QStringLiteral("Prix de vente");
    // The whole field must be a number: a unit after the digits, a lone sign, or a point and a
    // comma together are refused. The message quotes the raw text as the file has it.
    for (const char* raw : {"abc", "12 kg", "1.234,50", "12abc", "-", "1,2,3"}) {
        QString why;
        EXPECT_FALSE(convert(price, QString::fromUtf8(raw), nullptr, &why).has_value()) << raw;
        EXPECT_EQ(why, QStringLiteral("« ") + QString::fromUtf8(raw) + QStringLiteral(" » n'est pas un nombre dans 'Prix de vente'"))
            << raw;
    }
    // A blank field is neither a refusal nor zero: it comes back as a null value.
    EXPECT_TRUE(convert(price, "  ")->isNull());

    LigneImport code = line(10, {}, "M", 8);
    code.nom = QStringLiteral("Code");
    code.designation = QStringLiteral("Code article");
    QString why;
    // The last argument marks the value as a code. Its 17 characters exceed the 8 of the field,
    // and cutting it could make it match another record.
    EXPECT_FALSE(convert(code, "IMPCLIENT-DUPONT1", nullptr, &why, true).has_value());
    EXPECT_EQ(why, QStringLiteral("code de 17 caractères pour 8 dans 'Code article'"));
    why.clear();
    // Nine characters with its spaces, seven without: the length is judged after trimming, so this
    // code is accepted.
    EXPECT_EQ(convert(code, " dupont1 ", nullptr, &why, true)->toString(), QStringLiteral("DUPONT1"));
    EXPECT_TRUE(why.isEmpty());
    // A text that names no record is cut to its field, as before.
    EXPECT_EQ(convert(code, "IMPCLIENT-DUPONT1", nullptr, &why)->toString(), QStringLiteral("IMPCLIEN"));
    // A row the selection leaves is no refusal.
    LigneImport bounded = line(7);
    bounded.debut = QStringLiteral("10");
    // The bound compares numbers by value. As text, "5" would sort after "10" and the row would
    // pass.
    EXPECT_FALSE(convert(bounded, "5", nullptr, &why).has_value());
    EXPECT_TRUE(why.isEmpty());
}

TEST(ValueAndSourceImportValueTest, Dates)
{
    struct Case {
        const char* raw;
        const char* pattern;
        const char* format;
        QDate date;
    };
    // The pattern can arrive in the formula or in the format of the line. Of the two-digit years
    // tried here, 99 becomes 1999 and 24 becomes 2024.
    for (const Case& c : {Case{"311299", "", "JJMMAA", QDate(1999, 12, 31)},
                          // Eight digits are day, month, year: month 12, not "22".
                          Case{"31122024", "", "JJMMAAAA", QDate(2024, 12, 31)},
                          Case{"31.12.99", "", "DS", QDate(1999, 12, 31)},
                          Case{"20241231", "AAAAMMJJ", "", QDate(2024, 12, 31)},
                          Case{"12/31/24", "MM/JJ/AA", "", QDate(2024, 12, 31)}}) {
        const std::optional<QVariant> v = convert(line(8, QString::fromUtf8(c.pattern), QString::fromUtf8(c.format)),
                                                  QString::fromUtf8(c.raw));
        ASSERT_TRUE(v.has_value()) << c.raw;
        EXPECT_EQ(v->toDate(), c.date) << c.raw;
    }
    EXPECT_TRUE(convert(line(8), "")->isNull());
}

TEST(ValueAndSourceImportValueTest, BoundsRejectAndTranslationsReplace)
{
    LigneImport n = line(7);
    n.debut = QStringLiteral("10");
    n.fin = QStringLiteral("20");
    // One value below, one inside and one above the range 10 to 20. The text line below sets a
    // lower bound alone, which leaves its upper end open.
    EXPECT_FALSE(convert(n, "9,5").has_value());
    EXPECT_TRUE(convert(n, "15").has_value());
    EXPECT_FALSE(convert(n, "20,5").has_value());
    LigneImport t = line(10);
    t.debut = QStringLiteral("B");
    EXPECT_FALSE(convert(t, "A1").has_value());
    EXPECT_TRUE(convert(t, "b2").has_value());
    const QHash<QString, QString> table{{QStringLiteral("X"), QStringLiteral("F")}};
    // A value found in the table is replaced; one that is absent, such as Y, goes through
    // unchanged instead of rejecting the row.
    EXPECT_EQ(convert(line(10), "X", &table)->toString(), QStringLiteral("F"));
    EXPECT_EQ(convert(line(10), "Y", &table)->toString(), QStringLiteral("Y"));
}

TEST(ValueAndSourceImportValueTest, TooLongFormulaIsRefused)
{
    QString formula;
    // Builds 75 characters with 25 parentheses that are never closed. Such a formula throws,
    // whereas a bad value comes back as an empty optional: the fault lies in the definition, not
    // in one row.
    for (int i = 0; i < 25; ++i)
        formula += QStringLiteral("+(1");
    EXPECT_THROW(convert(line(7, formula), "1"), runtime::RuntimeError);
}

} // namespace
