/*
 * Checks that texts encoded by CodeDroits come back through DecodeDroits, first in memory and then
 * through a real database field. EcritChampCode encodes on the way into a recordset and
 * LitChampCode decodes on the way out, so the second test also reads the raw field to see what was
 * stored.
 */
#include "platform/dao/Engine.h"
#include "platform/files/TextCodec.h"
#include "security/rights/RightsCodec.h"

#include <QSet>

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace security;

namespace {

// Character 255 does not come back: names and passwords are typed without it.
TEST(CodecTest, PrintableTextsComeBack)
{
    const char* const texts[] = {
        " ", "a", "DUPONT", "mot de passe", "/49//56/", "~~~~~~~~~~", "Élève ça œuvre €", "àâäéèêëïîôöùûüç",
        "0123456789!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}", "¡¢£¤¥¦§¨©ª«¬®¯°±²³´µ¶·¸¹º»¼½¾¿", "a long text past the eight characters of the key",
    };
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        const QString stored = CodeDroits(text);
        // One character is stored for each typed one, so a text needs no wider field once encoded.
        EXPECT_EQ(stored.size(), text.size()) << t;
        // The euro sign and œ lie above 255 in Unicode yet must come out within this range, so the
        // encoding cannot work on Unicode values directly.
        for (QChar c : stored)
            EXPECT_TRUE(c.unicode() >= 33 && c.unicode() <= 255) << t;
        EXPECT_NE(stored, text) << t;
        EXPECT_EQ(DecodeDroits(stored), text) << t;
    }
    EXPECT_TRUE(CodeDroits(QString()).isEmpty());
}

// A field holds every byte value the encoding gives, those the Windows code
// page leaves undefined included, and reads back the typed text.
TEST(CodecTest, FieldsKeepEveryByteValue)
{
    QTemporaryDir dir;
    auto db = dao::CreateDatabase(dir.filePath(QStringLiteral("codec.mdb")));
    db->Execute(QStringLiteral("CREATE TABLE SysUtil (Nom TEXT(255), MotPasse TEXT(255))"));
    // Every character of the code page from 32 to 254, at every key position.
    QString all;
    // Bytes 32 to 254 less the five the code page leaves undefined give 218 characters, which fit
    // the field of 255.
    for (int b = 32; b < 255; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            all += files::fromWindows1252(QByteArray(1, char(b)));
    QStringList typed;
    // Each turn moves the characters along the key of eight: shift 3 starts with byte 35 and ends
    // with 32, 33 and 34.
    for (int shift = 0; shift < 8; ++shift)
        typed << all.mid(shift) + all.left(shift);
    QSet<int> storedCodes;
    {
        // The inner block releases the writing recordset before the table is read back.
        auto rs = db->OpenRecordset(QStringLiteral("SysUtil"));
        for (const QString& t : typed) {
            rs->AddNew();
            EcritChampCode(*rs, QStringLiteral("Nom"), t);
            EcritChampCode(*rs, QStringLiteral("MotPasse"), QString());
            rs->Update();
        }
    }
    // The query names no order; the loop counts on the rows coming back as they were added.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM SysUtil"));
    for (const QString& t : typed) {
        ASSERT_FALSE(rs->Eof());
        for (QChar c : rs->Fields(QStringLiteral("Nom")).Value().toString())
            storedCodes.insert(c.unicode());
        EXPECT_EQ(rs->Fields(QStringLiteral("Nom")).Value().toString(), CodeDroits(t));
        EXPECT_EQ(LitChampCode(*rs, QStringLiteral("Nom")), t);
        // An empty text may be stored as null or as empty; the decoded result must be empty either
        // way.
        EXPECT_TRUE(rs->Fields(QStringLiteral("MotPasse")).Value().isNull()
                    || rs->Fields(QStringLiteral("MotPasse")).Value().toString().isEmpty());
        EXPECT_TRUE(LitChampCode(*rs, QStringLiteral("MotPasse")).isEmpty());
        rs->MoveNext();
    }
    // Makes sure the typed texts really produced the five undefined bytes; otherwise the round
    // trip would say nothing about them.
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_TRUE(storedCodes.contains(undefined)) << undefined;
}

} // namespace
