/*
 * Checks what happens to the progress figure Avt of a line once typing on it is over.
 * normaliseProgress decides the value for a single line, and the table covers its cases. In a
 * body, ValideCellule remembers the typed line and EcritCellules later normalises that line and
 * forgets it, returning whether it did any normalising. The body tests use this order on an
 * invoice and on an estimate.
 */
#include "BodyFixture.h"

#include "documents/editor/EcritCellules.h"
#include "documents/editor/ValideCellule.h"

using namespace body;

namespace {

struct ProgressCase {
    const char* name;
    QChar type;
    quint8 nivOuv;
    double qte;
    double qteOrig;
    double pvOrig;
    bool avancementComposantes;
    double avant;
    double apres;
};

TEST(EcritCellulesNormaliseProgressTest, KeepsProgressOnlyWhereItMeansSomething)
{
    // Each case starts at 40 and ends at one of three values: 0 where the line carries no progress
    // of its own, 100 where neither an original quantity nor an original price exists, 40
    // otherwise. The last case has NivOuv 1 like a component, but its type makes it a work, so it
    // gets 100 and not 0.
    const ProgressCase cases[] = {
        {"subtotal", kSubtotal, 0, 0, 5, 10, false, 40, 0},
        {"continuation", kText, 0, 0, 5, 10, false, 40, 0},
        {"work text", kWorkText, 1, 0, 5, 10, false, 40, 0},
        {"free line without figures", u' ', 0, 0, 5, 10, false, 40, 0},
        {"free line with figures", u' ', 0, 2, 5, 10, false, 40, 40},
        {"component", u'F', 1, 2, 5, 10, false, 40, 0},
        {"component with component progress", u'F', 1, 2, 5, 10, true, 40, 40},
        {"nothing to progress on", u'F', 0, 2, 0, 0, false, 40, 100},
        {"original price only", u'F', 0, 2, 0, 10, false, 40, 40},
        {"work", kWork, 1, 2, 0, 0, false, 40, 100},
    };
    for (const ProgressCase& c : cases) {
        LigneDocument l;
        l.Type = c.type;
        l.NivOuv = c.nivOuv;
        l.Qte = c.qte;
        l.QteOrig = c.qteOrig;
        l.PvOrig = c.pvOrig;
        l.Avt = c.avant;
        normaliseProgress(l, c.avancementComposantes);
        EXPECT_DOUBLE_EQ(l.Avt, c.apres) << c.name;
    }
}

class EcritCellulesWriteBackTest : public BodyFixture {};

TEST_F(EcritCellulesWriteBackTest, OnlyTheTypedInvoiceLineIsNormalisedOnceTheCursorLeavesIt)
{
    add(QStringLiteral("Facture"), {{"Code", "F1"}});
    LigneDocument note = line(u' ', 1, QStringLiteral("Note"));
    note.Avt = 100;
    // The second line is an identical copy apart from its number, so a pass over the whole body
    // would reset it too and fail the test.
    LigneDocument autre = note;
    autre.NumBuf = 2;
    addLines(QStringLiteral("FactureLigne"), QStringLiteral("F1"), {note, autre});
    const auto corps = open(QStringLiteral("FACCLI"), QStringLiteral("F1"));
    LineStore& s = corps->store();
    ASSERT_TRUE(ValideCellule(*corps, 1, 3, QStringLiteral("Note revue")));
    EXPECT_EQ(corps->typedLine(), 1);
    EXPECT_DOUBLE_EQ(s.line(1).Avt, 100) << "nothing is normalised while the cursor is on the line";

    EXPECT_TRUE(EcritCellules(*corps));
    EXPECT_DOUBLE_EQ(s.line(1).Avt, 0) << "a free line without figures has no progress";
    EXPECT_DOUBLE_EQ(s.line(2).Avt, 100) << "a line nobody typed into is left alone";
    EXPECT_EQ(corps->typedLine(), 0);
    // The first call cleared the typed line, so a second one finds nothing to do.
    EXPECT_FALSE(EcritCellules(*corps));
}

TEST_F(EcritCellulesWriteBackTest, EstimatesHaveNoProgressToNormalise)
{
    add(QStringLiteral("Devis"), {{"Code", "D1"}, {"DossierEuro", false}});
    LigneDocument note = line(u' ', 1, QStringLiteral("Note"));
    note.Avt = 100;
    addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), {note});
    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    ASSERT_TRUE(ValideCellule(*corps, 1, 3, QStringLiteral("Note revue")));
    // The typed line is forgotten here as well, even though the result is false and the 100 stays
    // on a line that an invoice would reset to 0.
    EXPECT_FALSE(EcritCellules(*corps));
    EXPECT_DOUBLE_EQ(corps->store().line(1).Avt, 100);
    EXPECT_EQ(corps->typedLine(), 0);
}

} // namespace
