#include "ImportFixture.h"

namespace {

class OtherModelsTest : public ImportTest {};

// Customers: a missing payment mode is created with its one line, an
// account outside class 4 becomes the default customer account.
TEST_F(OtherModelsTest, CustomersCreateTheirPaymentModeAndFixTheirAccount)
{
    const QString path = writeFile(QStringLiteral("c.csv"), "c1;Dupont;512;CH30\r\nc2;Martin;411200;CH30\r\n");
    // Lines: 0 code, 1 name, 11 account, 12 payment mode.
    const CompteImport c = run(define(3, path, TypeFichier::Separe, ";", {{0, "1"}, {1, "2"}, {11, "3"}, {12, "4"}}));
    EXPECT_EQ(c.traites, 2);
    EXPECT_EQ(value("SELECT Compte FROM Client WHERE Code = 'C1'").toString(), QStringLiteral("411000000"));
    EXPECT_EQ(value("SELECT Compte FROM Client WHERE Code = 'C2'").toString(), QStringLiteral("411200000"));
    EXPECT_EQ(count("FinancModeReg"), 1);
    EXPECT_EQ(value("SELECT Libelle FROM FinancModeReg WHERE Code = 'CH30'").toString(),
              QStringLiteral("Libellé à définir"));
    EXPECT_EQ(count("FinancModeRegLig"), 1);
    EXPECT_DOUBLE_EQ(number("SELECT Pour FROM FinancModeRegLig WHERE Code = 'CH30'"), 100);
}

// Components: the work must exist; a new component takes the next line of
// its work, an existing one is updated in place.
TEST_F(OtherModelsTest, ComponentsGoToTheNextLineOfAnExistingWork)
{
    add("ElementOuv", {{"Code", "OUV1"}});
    add("ElementCompo", {{"CodeOuv", "OUV1"}, {"NumLig", 1}, {"CodeCompo", "ART1"}, {"Quantite", 1.0}});
    const QString path = writeFile(QStringLiteral("o.csv"), "ouv1;art2;2\r\nouv1;art1;3\r\nouv9;art1;1\r\n");
    const CompteImport c = run(define(6, path, TypeFichier::Separe, ";", {{0, "1"}, {1, "2"}, {2, "3"}}));
    EXPECT_EQ(c.traites, 2);
    EXPECT_EQ(c.nonTraites, 1);
    EXPECT_EQ(value("SELECT NumLig FROM ElementCompo WHERE CodeCompo = 'ART2'").toInt(), 2);
    EXPECT_DOUBLE_EQ(number("SELECT Quantite FROM ElementCompo WHERE CodeCompo = 'ART1'"), 3);
    EXPECT_EQ(count("ElementCompo"), 2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM OuvrageRecalcul WHERE Code = 'OUV1'").toInt(), 0)
        << "the queue is priced and emptied at the end of the run";
}

} // namespace
