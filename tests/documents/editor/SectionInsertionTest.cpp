/*
 * Inserts sections, sub-sections and subtotals into a few priced lines and checks the codes,
 * numbers and sums that result. The insertion functions return the line of the new heading or
 * subtotal, or 0 when they refuse. IdTranche ties a line to its section by a code that stays the
 * same, while CodeElem follows the section's position and changes when another is put before it.
 * The steps of a test mostly build on one store, so their order matters.
 */
#include "StoreFixture.h"

#include "core/format/Arrondit.h"
#include "documents/editor/SectionInsertion.h"
#include "support/MessageRecorder.h"

using namespace body;

namespace {

// Lines out of section, each priced at cost `deb` with 10 % overheads and
// 20 % profit.
class Lines {
public:
    Lines() { store.setInvariantChecks(true); }

    // Appends a line and returns its number, counted from 1. Prices are per unit: a cost of 10
    // gives Pr 11 and Pv 13.20, the coefficient 1.32 being 1.1 x 1.2. The quantity comes in only
    // when the lines are summed.
    int add(QChar type, double qte, double deb, quint8 nivOuv = 0)
    {
        LigneDocument l = LineStore::emptyRecord();
        l.NumBuf = store.count() + 1;
        l.Type = type;
        l.IdTranche = QStringLiteral("00");
        l.NivTr = 1;
        l.NivOuv = nivOuv;
        l.Qte = qte;
        l.Prix.Deb = deb;
        l.Prix.Fg = 10;
        l.Prix.Ben = 20;
        l.Prix.coef = 1.32;
        l.Prix.Pr = Arrondit(deb * 1.1, 2);
        l.Prix.Pv = Arrondit(deb * 1.32, 2);
        l.Prix.PvNet = l.Prix.Pv;
        store.append(l);
        store.setLastId(store.count());
        return store.count();
    }
    const LigneDocument& at(int n) const { return store.line(n); }
    // The codes of all lines in order, headings included.
    QString tranches() const
    {
        QString t;
        for (int i = 1; i <= store.count(); ++i)
            t += store.line(i).IdTranche + QLatin1Char(' ');
        return t.trimmed();
    }

    LineStore store;
    RecalculSettings s;
};

// Three priced lines, 13.20 + 2 x 26.40 + 6.60 of sales.
Lines threePriced()
{
    Lines b;
    b.add(u'F', 1, 10);
    b.add(u'F', 2, 20);
    b.add(u'M', 1, 5);
    return b;
}

} // namespace

TEST(SectionInsertionInsereTrancheTest, TheFirstSectionTakesTheLinesAfterItAndAnEarlierOneRenumbersIt)
{
    Lines b = threePriced();
    ASSERT_EQ(InsereTranche(b.store, 1, 1, b.s), 1);
    EXPECT_EQ(b.at(1).IdTranche, QStringLiteral("01"));
    EXPECT_EQ(b.at(1).CodeElem, QStringLiteral("1"));
    EXPECT_EQ(b.at(1).Qte, 1);
    EXPECT_EQ(b.tranches(), QStringLiteral("01 01 01 01"));
    // 13.2 + 2 x 26.4 + 6.6 for sales, and 10 + 2 x 20 + 5 for cost.
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 72.6);
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Deb, 55);

    // A section before the first: it is "1", the old one "2", and empty.
    ASSERT_EQ(InsereTranche(b.store, 1, 1, b.s), 1);
    EXPECT_EQ(b.at(1).CodeElem, QStringLiteral("1"));
    EXPECT_EQ(b.at(2).CodeElem, QStringLiteral("2"));
    // The new section has the next free code, 02, yet is listed before 01 because it now stands
    // first; codes are not renumbered.
    EXPECT_EQ(sectionsOf(b.store), QStringLiteral("1,2|00 02 01 "));
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 0);
    EXPECT_DOUBLE_EQ(b.at(2).Prix.Pv, 72.6);

    // One in the middle of the second takes the lines that follow it.
    ASSERT_EQ(InsereTranche(b.store, 4, 1, b.s), 4);
    EXPECT_EQ(b.tranches(), QStringLiteral("02 01 01 03 03 03"));
    EXPECT_EQ((QStringList{b.at(1).CodeElem, b.at(2).CodeElem, b.at(4).CodeElem}), (QStringList{"1", "2", "3"}));
    EXPECT_DOUBLE_EQ(b.at(2).Prix.Pv, 13.2);
    EXPECT_DOUBLE_EQ(b.at(4).Prix.Pv, 59.4);
    b.store.checkInvariants();
}

TEST(SectionInsertionInsereTrancheTest, ASubSectionTakesItsSectionsFlagsAndCountsOnceInIt)
{
    Lines b = threePriced();
    ASSERT_EQ(InsereTranche(b.store, 1, 1, b.s), 1);
    // Set before the insertion, since the sub-section takes the value from its section at that
    // moment.
    b.store.at(1).FourSsTrait = QStringLiteral("SOUS");
    ASSERT_EQ(InsereTranche(b.store, 3, 2, b.s), 3);
    const LigneDocument& sous = b.at(3);
    EXPECT_EQ(sous.NivTr, 2);
    EXPECT_EQ(sous.CodeElem, QStringLiteral("1.1"));
    EXPECT_EQ(sous.FourSsTrait, QStringLiteral("SOUS"));
    EXPECT_EQ(b.tranches(), QStringLiteral("01 01 02 02 02"));
    EXPECT_EQ(b.at(4).NivTr, 2);
    EXPECT_DOUBLE_EQ(sous.Prix.Pv, 59.4);
    // The section is its own line at 13.2 plus the sub-section's 59.4. Adding the sub-section's
    // lines as well as its heading would count them twice.
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 72.6);

    // Splits the first sub-section: it keeps 52.8, the new one takes the last line at 6.6, and the
    // section's total does not move.
    ASSERT_EQ(InsereTranche(b.store, 5, 2, b.s), 5);
    EXPECT_EQ(b.at(5).CodeElem, QStringLiteral("1.2"));
    EXPECT_DOUBLE_EQ(b.at(3).Prix.Pv, 52.8);
    EXPECT_DOUBLE_EQ(b.at(5).Prix.Pv, 6.6);
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 72.6);
}

TEST(SectionInsertionInsereSousTotalTest, SumsTheLinesAboveAndDropsALineMadeNotIncluded)
{
    Lines b = threePriced();
    b.add(u'F', 1, 100);
    ASSERT_EQ(InsereTranche(b.store, 1, 1, b.s), 1);
    ASSERT_EQ(InsereSousTotal(b.store, 5, b.s), 5);
    const LigneDocument& st = b.at(5);
    EXPECT_EQ(st.Type, kSubtotal);
    EXPECT_EQ(st.Libelle, QStringLiteral("Sous-total"));
    EXPECT_EQ(st.Qte, 0);
    // Subtotals draw their codes from the same series as sections, and the section already holds
    // 01.
    EXPECT_EQ(st.IdSsTotal, QStringLiteral("02"));
    EXPECT_DOUBLE_EQ(st.Prix.Pv, 72.6);
    EXPECT_DOUBLE_EQ(st.Prix.Deb, 55);
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(b.at(i).IdSsTotal, QStringLiteral("02")) << i;
    EXPECT_EQ(b.at(6).IdSsTotal, QString());

    b.store.at(3).Drapeaux.Variante = true;
    MajTranchesEtSousTotaux(b.store, b.s);
    EXPECT_DOUBLE_EQ(st.Prix.Pv, 19.8);
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 19.8 + 132);

    // A second subtotal closes only the lines after the first.
    ASSERT_EQ(InsereSousTotal(b.store, 7, b.s), 7);
    EXPECT_EQ(b.at(6).IdSsTotal, QStringLiteral("03"));
    EXPECT_DOUBLE_EQ(b.at(7).Prix.Pv, 132);
    EXPECT_DOUBLE_EQ(b.at(5).Prix.Pv, 19.8);
    b.store.checkInvariants();
}

TEST(SectionInsertionInsereTrancheTest, IsRefusedInsideATextOrAWork)
{
    Lines b;
    b.add(u'F', 1, 10);
    b.add(kText, 0, 0);
    b.add(kWork, 1, 0, 1);
    b.add(u'F', 1, 10, 1);
    const QString tranche = QStringLiteral("L'insertion d'une tranche n'est pas autorisée :\n\n          - à l'intérieur "
                                           "d'un libellé\n          - à l'intérieur d'un ouvrage");
    QString sousTotal = tranche;
    sousTotal.replace(QStringLiteral("d'une tranche"), QStringLiteral("d'un sous-total"));
    struct Case {
        int ligne;
        bool accepted;
    } cases[] = {{2, false}, {4, false}, {3, true}};
    for (const Case& c : cases) {
        for (bool section : {true, false}) {
            // A fresh copy for each attempt, so that an accepted insertion does not shift the
            // lines of the next.
            Lines essai = b;
            MessageRecorder told;
            const int t = section ? InsereTranche(essai.store, c.ligne, 1, essai.s)
                                  : InsereSousTotal(essai.store, c.ligne, essai.s);
            EXPECT_EQ(t != 0, c.accepted) << c.ligne << section;
            EXPECT_EQ(essai.store.count(), b.store.count() + (c.accepted ? 1 : 0)) << c.ligne << section;
            // value(0) is an empty string when nothing was told, so this also checks that an
            // accepted insertion stays silent.
            EXPECT_EQ(told.texts.value(0), c.accepted ? QString() : section ? tranche : sousTotal)
                << c.ligne << section;
            if (!c.accepted) {
                EXPECT_EQ(told.titles.value(0), section ? QStringLiteral("Insertion d'une tranche")
                                                        : QStringLiteral("Insertion d'un sous-total"));
            }
        }
    }
}
