/*
 * Checks what opening an estimate does to the VAT codes and accounts of its lines when the
 * document's rates have changed. SetUp stores six lines, all with code 1: a section, a work, a
 * supply, a labour line, a priced free line and an empty one. Each opening is given a list of
 * codes to apply, and a MessageRecorder supplies the answer to the question, which decides whether
 * codes and accounts, codes alone or nothing is renewed.
 */
#include "BodyFixture.h"

using namespace body;

namespace {

class VatRenewalTest : public BodyFixture {
protected:
    void SetUp() override
    {
        BodyFixture::SetUp();
        add(QStringLiteral("Devis"), {{"Code", "D1"}, {"Taux1", 20.0}, {"Taux2", 5.5}, {"Taux3", 10.0}});
        // This element has an account for code 2, the code its line takes in the first test. The
        // labour element below has none for code 3, which makes that line the one to be reported.
        add(QStringLiteral("ElementArt"), {{"Code", "ART1"}, {"Type", "F"}, {"CodeTva", 1},
                                           {"CompteVenteTva2", "706200"}});
        add(QStringLiteral("ElementArt"), {{"Code", "ART2"}, {"Type", "M"}, {"CodeTva", 3}});
        // As a save leaves it: the section holds the sums of its lines.
        LigneDocument tranche = line(kSection, 1);
        tranche.Qte = 1;
        // The sum of the section is 1 × 10, from the priced free line; no price is set on the
        // others here.
        tranche.Prix.Pv = 10;
        LigneDocument ouvrage = line(kWork, 2, QString(), 1);
        LigneDocument article = line(u'F', 3);
        article.CodeElem = QStringLiteral("ART1");
        LigneDocument mainOeuvre = line(u'M', 4);
        mainOeuvre.CodeElem = QStringLiteral("ART2");
        mainOeuvre.Compte = QStringLiteral("706999");
        // This line and the one after it are both free lines. The quantity and price set here are
        // what make this one take a new code while the last keeps 1.
        LigneDocument chiffree = line(u' ', 5);
        chiffree.Qte = 1;
        chiffree.Prix.Pv = 10;
        std::vector<LigneDocument> lignes{tranche, ouvrage, article, mainOeuvre, chiffree, line(u' ', 6)};
        for (LigneDocument& l : lignes)
            l.Tva = 1;
        addLines(QStringLiteral("DevisLigne"), QStringLiteral("D1"), lignes);
    }

    QList<int> codes(const LineStore& s) const
    {
        QList<int> c;
        for (int i = 1; i <= s.count(); ++i)
            c << s.line(i).Tva;
        return c;
    }
};

TEST_F(VatRenewalTest, EachTypeTakesItsCodeAndArticlesTheirAccount)
{
    MessageRecorder messages(1); // "TVA et comptes"

    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"), QStringLiteral("2B0"), true);
    const LineStore& s = corps->store();

    // section 0, work kept, supply "2", labour its element's 3, priced free line "2", empty free line kept
    EXPECT_EQ(codes(s), (QList<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(s.line(3).Compte, QStringLiteral("706200"));
    EXPECT_EQ(s.line(4).Compte, QStringLiteral("706999")) << "no account found: the line keeps its own";
    EXPECT_TRUE(corps->modified());
    // The first message is the question, the second the report on accounts. The free line got a
    // new code too but has no element, and the count of 1 shows it is not reported.
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[0].startsWith(
        QStringLiteral("Les taux de TVA définis pour l'ensemble de ce devis ont été modifiés.")))
        << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[1].startsWith(
        QStringLiteral("1 ligne n'a pas de compte correspondant au taux")))
        << messages.texts[1].toStdString();
    EXPECT_EQ(messages.titles[1], QStringLiteral("Comptes associés aux taux de TVA"));
}

TEST_F(VatRenewalTest, OneCodeForAllTypesAppliesToSectionsAndWorks)
{
    MessageRecorder messages(2); // "TVA seulement"

    const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"), QStringLiteral("333"), true);

    // The work, kept at 1 in the first test, changes here, and the labour line takes 3 from the
    // list rather than from its element. The empty free line still keeps its code.
    EXPECT_EQ(codes(corps->store()), (QList<int>{3, 3, 3, 3, 3, 1}));
    EXPECT_EQ(corps->store().line(4).Compte, QStringLiteral("706999"));
    EXPECT_EQ(messages.texts.size(), 1) << "no account asked, none reported";
}

TEST_F(VatRenewalTest, IgnoredOrReadOnlyLeavesTheCodes)
{
    {
        // The block ends this recorder's life before the second one is made.
        MessageRecorder messages(3);
        const auto corps = open(QStringLiteral("DEVCLI"), QStringLiteral("D1"), QStringLiteral("333"), true);
        EXPECT_EQ(codes(corps->store()), (QList<int>{1, 1, 1, 1, 1, 1}));
        EXPECT_FALSE(corps->modified());
    }
    // Answer 1 renewed the codes in the first test, so here it is the read-only opening, not the
    // answer, that leaves them alone.
    MessageRecorder messages(1);
    auto corps = std::make_unique<BodyDocument>(*base, mesure, kLargeur);
    BodyOpening o;
    o.TypeDF = QStringLiteral("DEVCLI");
    o.CodeDF = QStringLiteral("D1");
    // A body that cannot be modified asks nothing: the codes and the flag below are set as for a
    // renewal, yet no message appears.
    o.MesDisabled = QStringLiteral("Ce devis ne peut pas être modifié.");
    o.ListeTvaElement = QStringLiteral("333");
    o.FlagMajTva = true;
    corps->ActiveScroll(o);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(codes(corps->store()), (QList<int>{1, 1, 1, 1, 1, 1}));
}

} // namespace
