#include "TariffFixture.h"
#include "TariffLine.h"

#include <QRandomGenerator>

using namespace wholesalers;

namespace {

class RefusedLines : public TariffTest {
protected:
    void SetUp() override
    {
        TariffTest::SetUp();
        reglages.famillesCatelec = "ARTICLE";
    }
};

QString catelecLine(const QString& ref, const QString& label, const QString& euros)
{
    return TariffLine(95).put(1, ref).put(14, label).put(47, "R01").put(51, "U").put(62, "2").put(74, euros).put(88,
                                                                                                              "15032001");
}

} // namespace

// A price that cannot be stored or a control character refuses its line
// alone; the closing message names the first lines refused.
TEST_F(RefusedLines, ALineThatCannotBeStoredIsRefusedTheOthersAreKept)
{
    file("CATELEC.TXT", {catelecLine("LEG4001", "Disjoncteur", "0000001000"),
                         catelecLine("LEG4002", "Disjoncteur", "1E+308    "),
                         catelecLine("LEG4003", QStringLiteral("Disj\x01oncteur"), "0000001000"),
                         catelecLine("LEG4004", "Interrupteur", "0000002000")});
    run(Catelec);
    EXPECT_EQ(ecrits, 2);
    EXPECT_EQ(count("ElementArt"), 2);
    EXPECT_EQ(count("ElementArt", "Code IN ('LEG4001', 'LEG4004')"), 2);
    for (const char* column : {"PAPublic", "PaNet"})
        EXPECT_EQ(count("ElementPrixAchat", QStringLiteral("%1 > 1E+9").arg(column)), 0) << column;
    EXPECT_EQ(coded(), "i#L'intégration est terminée.@2 articles ont été mis à jour.@- 2 lignes refusées : "
                       "CATELEC.TXT ligne 2 (nombre hors limites), CATELEC.TXT ligne 3 (caractère de contrôle).");
}

// Random bytes offered as a tariff: every line is refused, nothing is
// written, and the run says the file is not of the format.
TEST_F(RefusedLines, AFileOfNoLineOfTheFormatIsRefusedWhole)
{
    QByteArray bytes(256 * 1024, Qt::Uninitialized);
    QRandomGenerator random(195);
    for (char& b : bytes)
        b = char(random.bounded(256));
    QFile f(folder() + "CATELEC.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    run(Catelec);
    EXPECT_EQ(count("ElementArt"), 0);
    EXPECT_EQ(count("ElementPrixAchat"), 0);
    EXPECT_EQ(count("ElementStock"), 0);
    EXPECT_EQ(count("FamilleArticle"), 0);
    EXPECT_TRUE(coded().startsWith("!#Le fichier CATELEC.TXT ne correspond pas au format attendu :@aucune de ses "
                                   "lignes n'a été intégrée.@"))
        << coded().toStdString();
}
