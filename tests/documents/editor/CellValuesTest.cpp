/*
 * Checks the values behind the cells and the description of the columns, with no database or
 * window. ValeursCellules turns a line and a CellContext into values indexed directly by column
 * number, while bodyColumns returns a vector in which column n stands at n - 1. The context
 * decides which currency the amounts start from and whether components show progress.
 */
#include "documents/editor/BodyColumns.h"
#include "documents/editor/CellValues.h"
#include "documents/editor/LineTypes.h"

#include <gtest/gtest.h>

using namespace body;

namespace {

// The progress is set to 40 on every line, so a blank progress cell comes from the display rules
// and not from a missing figure.
LigneDocument priced(QChar type, double qteOrig, double pvOrig, quint8 nivOuv = 0, double qte = 2)
{
    LigneDocument l;
    l.Type = type;
    l.NivOuv = nivOuv;
    l.Qte = qte;
    l.Prix.PvNet = 10;
    l.Prix.PvNetEuro = 1.52;
    l.QteOrig = qteOrig;
    l.PvOrig = pvOrig;
    l.Avt = 40;
    return l;
}

TEST(CellValuesTest, TheProgressCellIsEmptyWithoutAnOriginalQuantityAndPrice)
{
    struct Case {
        const char* what;
        LigneDocument ligne;
        bool composantes;
        bool shown;
    };
    // Either original figure is enough for an article, but the type of line can still rule the
    // cell out. A free line also needs an amount of its own: with quantity 0 its amount is zero
    // and the cell stays blank.
    const Case cases[] = {
        {"article with its origin", priced(u'F', 2, 10), false, true},
        {"only an original price", priced(u'F', 0, 10), false, true},
        {"no origin", priced(u'F', 0, 0), false, false},
        {"subtotal", priced(kSubtotal, 2, 10), false, false},
        {"text line", priced(kText, 2, 10), false, false},
        {"work", priced(kWork, 2, 10, 1), false, true},
        {"component", priced(u'F', 2, 10, 1), false, false},
        {"component, progress on components", priced(u'F', 2, 10, 1), true, true},
        {"free line without amount", priced(u' ', 2, 10, 0, 0), false, false},
        {"free line with an amount", priced(u' ', 2, 10), false, true},
    };
    for (const Case& c : cases) {
        CellContext contexte;
        contexte.avancementComposantes = c.composantes;
        const CellValues v = ValeursCellules(c.ligne, contexte);
        // An invalid value means a blank cell, which is not the same as a progress of zero, so
        // validity is tested before the number.
        EXPECT_EQ(v[25].isValid(), c.shown) << c.what;
        if (c.shown) {
            EXPECT_EQ(v[25].toDouble(), 40) << c.what;
        }
    }
}

TEST(CellValuesTest, AmountsFollowTheDocumentsCurrency)
{
    LigneDocument l = priced(u'F', 0, 0, 0, 3);
    l.Prix.Pr = 1.2;
    l.Prix.PvNet = 10.005;
    l.Prix.PvNetEuro = 1.5;

    CellContext francs;
    const CellValues f = ValeursCellules(l, francs);
    // 3 * 10.005 = 30.015 gives 30.02 francs. Dividing that by 6.55957 gives 4.58 euros, and not
    // the 4.50 that three times PvNetEuro would make.
    EXPECT_EQ(f[15].toDouble(), 30.02); // 30.015 rounded
    EXPECT_EQ(f[16].toDouble(), 4.58);  // from the francs
    EXPECT_EQ(f[17].toDouble(), 88.01); // (10.005 - 1.2) / 10.005

    CellContext euros;
    // Now the euro price leads: 3 * 1.5 = 4.50, converted back to 29.52 francs. Pr is read in the
    // same currency, so the margin is (1.5 - 1.2) / 1.5 = 20 %.
    euros.calculEuro = euros.dossierEuro = true;
    const CellValues e = ValeursCellules(l, euros);
    EXPECT_EQ(e[16].toDouble(), 4.5);
    EXPECT_EQ(e[15].toDouble(), 29.52); // from the euros
    EXPECT_EQ(e[17].toDouble(), 20); // on the euro price

    LigneDocument sousTotal;
    sousTotal.Type = kSubtotal;
    // The quantity cell of a subtotal reads 1 although no quantity was given to the line.
    EXPECT_EQ(ValeursCellules(sousTotal, francs)[14].toDouble(), 1);
    EXPECT_EQ(ValeursCellules(LigneDocument(), francs)[17].toDouble(), 0) << "no price, no margin";
}

TEST(CellValuesBodyColumnsTest, EachColumnRefusesItsLineTypes)
{
    ColumnContext c;
    c.facture = true;
    c.listeTva = QStringLiteral("&0 - Aucun;&1 - 20,00 %;#F");
    const std::vector<ColumnDescription> colonnes = bodyColumns(c);
    ASSERT_EQ(colonnes.size(), 25u);
    for (std::size_t i = 0; i < colonnes.size(); ++i)
        EXPECT_EQ(colonnes[i].numero, int(i) + 1);
    // Lets the checks below use column numbers from 1, as ValeursCellules does.
    auto col = [&](int n) { return colonnes[static_cast<std::size_t>(n - 1)]; };

    EXPECT_EQ(col(1).shortTitle(), QStringLiteral("Réf."));
    EXPECT_EQ(col(1).longTitle(), QStringLiteral("Référence"));
    EXPECT_EQ(col(3).longTitle(), QStringLiteral("Désignation"));
    EXPECT_TRUE(col(3).editableOn(kWorkText));
    EXPECT_EQ(col(3).entryFormatOn(kSection), QStringLiteral("100;R"));
    EXPECT_FALSE(col(2).editableOn(u'F'));
    EXPECT_FALSE(col(1).editableOn(kSection));
    EXPECT_TRUE(col(1).editableOn(kWork));
    EXPECT_FALSE(col(5).editableOn(kWork));
    EXPECT_TRUE(col(5).editableOn(u'F'));
    EXPECT_FALSE(col(18).editableOn(u'A'));
    EXPECT_TRUE(col(18).editableOn(u'M'));
    EXPECT_FALSE(col(20).editableOn(kSubWork));
    EXPECT_TRUE(col(20).editableOn(kWork));
    EXPECT_TRUE(col(22).editableOn(kSubtotal));
    EXPECT_FALSE(col(22).editableOn(kText));
    EXPECT_TRUE(col(25).editableOn(u'F'));
    // The VAT list of the context is carried into the entry format, with ";@1" added at its end.
    EXPECT_EQ(col(19).formatSaisie, QStringLiteral("&0 - Aucun;&1 - 20,00 %;#F;@1"));
    EXPECT_EQ(col(21).formatSaisie, QStringLiteral("7;F"));

    // The same context is reused with its flags turned over. An estimate stops at column 22, so
    // the three last invoice columns, progress among them, are gone. Column 18 now opens for type
    // A, refused above, and the account format in column 21 gains ";R".
    c.tempsMateriel = true;
    c.lienComptable = true;
    c.facture = false;
    const std::vector<ColumnDescription> devis = bodyColumns(c);
    EXPECT_EQ(devis.size(), 22u);
    EXPECT_TRUE(devis[17].editableOn(u'A'));
    EXPECT_EQ(devis[20].formatSaisie, QStringLiteral("7;F;R"));
}

} // namespace
