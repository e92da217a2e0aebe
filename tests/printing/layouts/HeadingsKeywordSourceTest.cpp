/*
 * Checks the conversion of a keyword source, with keywords in the first columns, into the binary
 * headings file, and reads that file back with the functions the program uses. One test compares
 * bytes at fixed places: menu first, then the index of types, then their records. Others cover the
 * parsing of limits and quoted values. The last ones make the conversion fail and check the
 * message shown and the state of the target file.
 */
#include "platform/files/TextCodec.h"
#include "printing/layouts/ConvertitRubriques.h"
#include "printing/layouts/HeadingsFile.h"
#include "printing/layouts/HeadingsKeywordSource.h"

#include "support/MessageRecorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printing;

namespace {

// Keywords in columns 1 to 7, values from column 8.
const QString kKeywordSource = QStringLiteral(
    "' the makers' dictionary\n"
    "MENU   +Documents\n"
    "        Ventes\n"
    "         :DEVCLI\n"
    "TYPE   DEVCLI\n"
    "NOM    Devis\n"
    "EXEC   manuel\n"
    "ECRAN  Visu\n"
    "ETIQ   non\n"
    "PAYSAG Oui\n"
    "LIMIT  12,4\n"
    "SCRIPT Imprimer Entête\n"
    "       ' not part of the script\n"
    "       Imprimer Pied\n"
    "\n"
    "APERCU Aperçu\n"
    "       du devis\n"
    "TABLE  Devis\n"
    "RUBRIQ 1:Code du devis:A:8:le code:Devis\n"
    "       2 : Montant TTC : N : 12.T : \"total: TTC\" : Devis : {LETTRES}\n"
    "       0:Perdue:A::::\n"
    "\n"
    "TYPE   SANSNOM\n"
    "LIMIT  5\n"
    "TYPE   FACCLI\n"
    "NOM    Factures\n");

class HeadingsKeywordSourceTest : public ::testing::Test {
protected:
    // Written in Windows-1252, where each accented letter takes one byte. Writing the same name
    // again replaces the earlier text.
    QString write(const QString& name, const QString& text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(files::toWindows1252(text));
        return path;
    }
    // An unreadable file gives an empty array, so callers see it as a size or content mismatch.
    QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// The flags at the start of a record are 16-bit values in which yes is ffff and no is 0000. The
// limit "12,4" is rounded to 12 and stored as 0c00, low byte first.
TEST_F(HeadingsKeywordSourceTest, TheFileHoldsTheMenuTheIndexAndTheRecordsAtTheirPlaces)
{
    const QString dat = dir.filePath(QStringLiteral("ParamRub.Dat"));
    QStringList nulles;
    ASSERT_TRUE(ConvertitRubriques(write(QStringLiteral("ParamRub.txt"), kKeywordSource), dat,
                                   [&](const QString& type) { nulles << type; }));
    EXPECT_EQ(nulles, QStringList{"DEVCLI"}) << "the heading numbered 0 is told and left out";
    const QByteArray b = bytes(dat);
    ASSERT_GT(b.size(), 13000);
    // Byte 3001 (1-based): code of 10, name of 30, the record's position.
    EXPECT_EQ(b.mid(3000, 10), QByteArray("DEVCLI    "));
    EXPECT_EQ(b.mid(3010, 30), QByteArray("Devis").leftJustified(30, ' '));
    // Reads a 32-bit number stored low byte first. The index counts from 0, one less than the byte
    // numbers in the comments around it.
    const auto i4 = [&](int at) {
        return qint32(quint8(b[at]) | quint8(b[at + 1]) << 8 | quint8(b[at + 2]) << 16 | quint8(b[at + 3]) << 24);
    };
    // An entry takes 10 + 30 + 4 = 44 bytes, so the position of the first is at 3040 and the
    // second entry starts at 3044. The stored position itself counts from 1.
    EXPECT_EQ(i4(3040), 13001);
    // A type without a name has no entry: the next one is FACCLI.
    EXPECT_EQ(b.mid(3044, 10), QByteArray("FACCLI    "));
    // Two entries end at 3000 + 2 × 44 = 3088. The unnamed type has taken no room in between.
    EXPECT_EQ(b.mid(3088, 4), QByteArray(4, ' ')) << "blanks after the last entry";
    // The record of DEVCLI starts at byte 13001: ECRAN, LIMIT, ETIQ, PAYSAG, EXEC.
    EXPECT_EQ(b.mid(13000, 10), QByteArray::fromHex("ffff0c000000ffffffff"));

    EXPECT_EQ(readOutline(dat).size(), 3);
    // Depth is the number of blanks after the seven keyword columns: nine blanks before :DEVCLI
    // give 2.
    EXPECT_EQ(readOutline(dat)[2].depth, 2) << "an entry keeps its depth";
    EXPECT_EQ(readOutline(dat)[2].text, ":DEVCLI");

    const std::optional<EditionType> devis = readEditionType(dat, QStringLiteral("DEVCLI"));
    ASSERT_TRUE(devis);
    // Continuation lines are joined by CR LF. The remark between them is dropped, and so is the
    // blank line that ends the value.
    EXPECT_EQ(devis->defaultScript, "Imprimer Entête\r\nImprimer Pied");
    EXPECT_EQ(devis->previewText, "Aperçu\r\ndu devis");
    EXPECT_EQ(devis->table, "Devis");
    ASSERT_EQ(devis->headings.size(), 2);
    Heading montant;
    montant.number = 2;
    montant.name = QStringLiteral("Montant TTC");
    montant.type = QLatin1Char('N');
    montant.format = QStringLiteral("12.T");
    montant.remark = QStringLiteral("total: TTC");
    montant.table = QStringLiteral("Devis");
    montant.defaultFormats = QStringLiteral("{LETTRES}");
    EXPECT_EQ(devis->headings[1], montant) << "the engine reads back the heading, quoted colon kept";
    // A type left out of the index cannot be read, even though the source describes it.
    EXPECT_FALSE(readEditionType(dat, QStringLiteral("SANSNOM")));
}

TEST_F(HeadingsKeywordSourceTest, ALimitOutsideOneTo99IsRead99)
{
    const struct {
        const char* limit;
        // Besides numbers out of range, an empty or unreadable value also becomes 99. A decimal
        // comma is accepted and the number rounded, so "50,6" gives 51.
        int read;
    } cases[] = {{"0", 99}, {"150", 99}, {"abc", 99}, {"", 99}, {"100", 99}, {"-3", 99}, {"1", 1}, {"50,6", 51}};
    for (const auto& c : cases) {
        const HeadingsSource s = parseKeywordHeadingsSource(
            QStringLiteral("TYPE   T\nNOM    N\nLIMIT  %1\n").arg(QString::fromLatin1(c.limit)));
        ASSERT_EQ(s.types.size(), 1);
        EXPECT_EQ(s.types[0].record.limit, c.read) << c.limit;
    }
}

TEST_F(HeadingsKeywordSourceTest, QuotedValuesMayHoldColons)
{
    // Blanks around a plain value are trimmed. Those inside quotes are kept, as in " d ", and so
    // is the colon of "a:b". A blank line gives no values at all.
    EXPECT_EQ(valeursRubrique(QStringLiteral(" 7 : \"a:b\" :c: \" d \"")), (QStringList{"7", "a:b", "c", " d "}));
    EXPECT_TRUE(valeursRubrique(QStringLiteral("   ")).isEmpty());
}

TEST_F(HeadingsKeywordSourceTest, ASourceTooLargeStopsAndKeepsTheFormerFile)
{
    const QString dat = dir.filePath(QStringLiteral("ParamRub.Dat"));
    // A good conversion first, so that there is a former file whose bytes can be compared after
    // each failure.
    ASSERT_TRUE(ConvertitRubriques(write(QStringLiteral("petit.txt"), kKeywordSource), dat));
    const QByteArray before = bytes(dat);

    QString types;
    // One type too many. The index runs from byte 3001 to 13000, and 10000 bytes hold 227 entries
    // of 44.
    for (int i = 0; i < 228; ++i)
        types += QStringLiteral("TYPE   T%1\nNOM    Type %1\n").arg(i);
    QString menu = QStringLiteral("MENU   Début\n");
    // The names alone, :TYPE0 to :TYPE399, make 60 + 630 + 2400 = 3090 characters, more than the
    // 3000 the menu may take.
    for (int i = 0; i < 400; ++i)
        menu += QStringLiteral("       :TYPE%1\n").arg(i);
    const struct {
        const char* name;
        QString source;
        const char* message;
    } cases[] = {
        {"types", types, "227 types"},
        {"menu", menu, "3000 caractères"},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so that the count of one message is not raised by the case
        // before.
        MessageRecorder messages;
        EXPECT_FALSE(ConvertitRubriques(write(QStringLiteral("grand.txt"), c.source), dat)) << c.name;
        ASSERT_EQ(messages.texts.size(), 1) << c.name;
        EXPECT_TRUE(messages.texts[0].contains(QString::fromUtf8(c.message))) << messages.texts[0].toStdString();
        EXPECT_EQ(messages.shown[0].title, kTitreConversionRubriques);
        EXPECT_EQ(bytes(dat), before) << c.name;
    }
    // 227 types still fit.
    types.clear();
    for (int i = 0; i < 227; ++i)
        types += QStringLiteral("TYPE   T%1\nNOM    Type %1\n").arg(i);
    EXPECT_TRUE(ConvertitRubriques(write(QStringLiteral("juste.txt"), types), dat));
    // Numbering starts at 0, so T226 is the 227th type, the last entry of a full index.
    EXPECT_TRUE(readEditionType(dat, QStringLiteral("T226")));
}

TEST_F(HeadingsKeywordSourceTest, AMissingSourceIsToldAndWritesNothing)
{
    const QString dat = dir.filePath(QStringLiteral("ParamRub.Dat"));
    MessageRecorder messages;
    EXPECT_FALSE(ConvertitRubriques(dir.filePath(QStringLiteral("absent.txt")), dat));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Buf :")));
    // The failure comes before the target is created; no empty file is left behind.
    EXPECT_FALSE(QFile::exists(dat));
}

} // namespace
