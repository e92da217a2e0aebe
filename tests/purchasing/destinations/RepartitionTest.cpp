/*
 * Checks how the quantity of one order line is split between destinations, with the stock row
 * taking whatever is left over. RepartitionLigne loads the rows of CmdFouSuiv, changes them in
 * memory, and writes them back only through Valide(). Each row holds two quantities: QteTemp, the
 * working one that the split reads and writes, and Qte, which it leaves alone.
 */
#include "purchasing/destinations/LineSplit.h"

#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

namespace {

QString shown(const QString& coded)
{
    // Turns a coded message into the text the recorder holds: the leading sign and the # marks go,
    // and each @ becomes a line break. "!#a@b" becomes a and b on two lines.
    QString text = coded.mid(1);
    while (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    return text.replace(QLatin1Char('@'), QLatin1Char('\n'));
}

class RepartitionTest : public SchemaCompanyTest {
protected:
    RepartitionTest() : SchemaCompanyTest({"CmdFouSuiv", "Suivi"}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        add("Suivi", {{"Code", "A"}, {"Libelle", "Chantier A"}});
        add("Suivi", {{"Code", "B"}, {"Libelle", "Chantier B"}});
    }
    // A destination row as the order's save left it.
    void destination(const QString& suivi, double qte, double qteTemp)
    {
        add("CmdFouSuiv", {{"Code", "CF1"}, {"ID", 7}, {"CodeSuivi", suivi}, {"Qte", qte}, {"QteTemp", qteTemp}});
    }
    purchasing::RepartitionLigne split(double quantite)
    {
        purchasing::RepartitionLigne r(*base, "CF1", 7, quantite);
        r.Charge();
        return r;
    }
    QVariant working(const QString& suivi)
    {
        // An empty suivi reads the stock row, which is stored with an empty code.
        return value(QStringLiteral("SELECT QteTemp FROM CmdFouSuiv WHERE ID = 7 AND CodeSuivi = '%1'").arg(suivi));
    }
};

TEST_F(RepartitionTest, TheStockRowHoldsTheRemainder)
{
    purchasing::RepartitionLigne vide = split(10);
    // With no row stored, the stock row is still there and holds the full quantity.
    ASSERT_EQ(vide.parts().size(), 1);
    EXPECT_EQ(vide.parts()[0].libelle, "<Stock Entreprise>");
    EXPECT_DOUBLE_EQ(vide.parts()[0].quantite, 10);

    destination("A", 4, 4);
    destination("", 6, 6);
    destination("B", 3, 0);  // taken off in an earlier opening: not shown
    destination("GONE", 0, 1);
    purchasing::RepartitionLigne r = split(15);  // the line's quantity went from 10 to 15
    ASSERT_EQ(r.parts().size(), 3);
    EXPECT_DOUBLE_EQ(r.parts()[0].quantite, 10);  // 6 + 15 - (4 + 6 + 1)
    EXPECT_EQ(r.parts()[1].libelle, "Chantier A");
    // GONE has no record in Suivi, yet its row is kept and labelled as unknown, so its quantity
    // still counts in the split.
    EXPECT_EQ(r.parts()[2].libelle, "<Suivi inconnu>");
}

TEST_F(RepartitionTest, SplittingWritesOnlyWorkingQuantities)
{
    purchasing::RepartitionLigne r = split(10);
    // Index 1 is one past the last row, which adds a destination. The code typed in lower case
    // finds A.
    ASSERT_TRUE(r.ChangeSuivi(1, "a"));
    r.ChangeQuantite(1, 4);
    EXPECT_DOUBLE_EQ(r.parts()[0].quantite, 6);
    ASSERT_TRUE(r.Valide());
    EXPECT_TRUE(r.modifie());
    EXPECT_DOUBLE_EQ(working("A").toDouble(), 4);
    EXPECT_DOUBLE_EQ(working("").toDouble(), 6);
    EXPECT_DOUBLE_EQ(value("SELECT SUM(Qte) FROM CmdFouSuiv").toDouble(), 0) << "committed by the order's save only";

    // Removing A gives its share back; its row keeps a working quantity of 0.
    purchasing::RepartitionLigne again = split(10);
    ASSERT_EQ(again.parts().size(), 2);
    ASSERT_TRUE(again.ChangeSuivi(1, ""));
    EXPECT_DOUBLE_EQ(again.parts()[0].quantite, 10);
    ASSERT_TRUE(again.Valide());
    EXPECT_DOUBLE_EQ(working("A").toDouble(), 0);
    EXPECT_DOUBLE_EQ(working("").toDouble(), 10);
}

TEST_F(RepartitionTest, WrongSplitsAreRefused)
{
    MessageRecorder messages;
    purchasing::RepartitionLigne r = split(10);
    EXPECT_FALSE(r.ChangeSuivi(1, "NOPE"));
    EXPECT_EQ(messages.titles.value(0), "Suivi");
    ASSERT_TRUE(r.ChangeSuivi(1, "A"));
    EXPECT_FALSE(r.ChangeSuivi(2, "A"));
    EXPECT_EQ(messages.texts.value(1), shown("!#Ce suivi est déjà présent dans la répartition."));
    EXPECT_EQ(r.parts().size(), 2);

    r.ChangeQuantite(1, 12);
    // Going over is allowed while editing: 10 - 12 leaves -2 in stock. It is Valide() that refuses
    // it, before writing anything.
    EXPECT_DOUBLE_EQ(r.parts()[0].quantite, -2);
    EXPECT_FALSE(r.Valide());
    EXPECT_EQ(messages.texts.value(2), shown("!#Le total des quantités réparties est@supèrieur à celui de la commande !"));
    EXPECT_EQ(messages.titles.value(2), "Répartition incorrecte");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CmdFouSuiv").toInt(), 0) << "nothing written";
}

} // namespace
