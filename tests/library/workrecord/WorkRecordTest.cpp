/*
 * Checks WorkEditor, which keeps the component lines and prices of one work in memory, and the
 * functions that reprice or delete stored works. Most tests store articles, works and lines, load
 * an editor with edit(), change it, then compare prix() and lignes() or read the tables after
 * saving. The calculation mode set by settings() decides how prices are made: "D" applies the
 * work's rates to the dry costs, "S" adds up the components' own prices and derives the rates.
 * WriteFault makes a chosen write fail, to show that a save or a deletion is done whole or not at
 * all.
 */
#include "library/workrecord/WorkDeletion.h"
#include "library/workrecord/WorkEditor.h"
#include "library/works/CalculeOuvrage.h"
#include "library/works/WorkProgress.h"

#include "company/services/CompanyServices.h"
#include "platform/dao/WriteFault.h"

#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

namespace {

using Source = works::WorkEditor::Source;
using works::WorkEditor;
using works::WorkPrices;

// The messages are compared in full, so their wording and line breaks must match those of the
// editor.
const QString kSelf = QStringLiteral("Un ouvrage ne peut être composé de lui-même !");
const QString kTwice = QStringLiteral("Cette référence est déjà présente dans la liste !");
const QString kUnknown = QStringLiteral("Ce code ne fait référence ni à un article,\nni à un ouvrage de la "
                                        "bibliothèque.\n\nSouhaitez-vous créer un nouvel article ?");
const QString kModeS = QStringLiteral("Le mode de calcul des ouvrages que vous\navez défini en préférence ne permet "
                                      "pas\nla mise à jour des coefficients des ouvrages.");

// Names the component being refused, whereas isAComponent names the work being edited.
QString holdsAWork(const QString& code)
{
    return QStringLiteral("L'ouvrage [%1] contient déjà un ouvrage !\n\nUn ouvrage ne peut contenir un ouvrage\nqui "
                          "contient lui-même un ouvrage.")
        .arg(code);
}

QString isAComponent(const QString& code)
{
    return QStringLiteral("L'ouvrage [%1] ne peut contenir un ouvrage\ncar il fait déjà partie d'un ou plusieurs "
                          "ouvrage !")
        .arg(code);
}

class WorkRecordTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Company services are shared between tests, so they are reset on the way in and on the
        // way out.
        resetCompanyServices();
        works::setProgressFactory({});
        // A supply and labour priced as the usual examples have them.
        article("SUP", "F", 100, 110, 130);
        article("MO", "M", 50, 60, 70);
        // The three numbers are PA, Pr and Pv. The expected totals below come from them: one SUP
        // and one MO cost 100 + 50 = 150.
        article("BENNE", "A", 5, 6, 7);
    }
    void TearDown() override
    {
        resetCompanyServices();
        LibraryTest::TearDown();
    }
    // A code without a stored row is accepted too and gives an empty editor, which is how a new
    // work is started.
    std::unique_ptr<WorkEditor> edit(const QString& code)
    {
        auto e = std::make_unique<WorkEditor>(QStringLiteral("Fiche Ouvrage"));
        e->charge(code);
        return e;
    }
    // Gives the saved lines as "NumLig CodeCompo Quantite" in line order, independently of what an
    // editor holds in memory.
    QStringList storedLines(const QString& work)
    {
        QStringList lines;
        auto rs = base->OpenRecordset(
            QStringLiteral("SELECT NumLig, CodeCompo, Quantite FROM ElementCompo WHERE CodeOuv = '%1' ORDER BY NumLig")
                .arg(work),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            lines << QStringLiteral("%1 %2 %3")
                         .arg(rs->Fields(0).Value().toInt())
                         .arg(rs->Fields(1).Value().toString())
                         .arg(rs->Fields(2).Value().toDouble());
        return lines;
    }
};

TEST_F(WorkRecordTest, RollUpInBothModes)
{
    struct Case {
        const char* name;
        const char* mode;
        QStringList components;
        std::array<double, 3> fg;
        double ben;
        WorkPrices expected;
    };
    // Mode D with rates 10 and 20 gives 100 x 1.1 + 50 x 1.2 = 170, then 10 % of Ben gives 187.
    // Mode S adds 110 + 60 = 170 and 130 + 70 = 200 and works the rates back: 10 on 100 is 10 %,
    // 10 on 50 is 20 %, and 30 on 170 is 17.6471 %. The stored rates 1, 2, 3 and 4 are replaced.
    // An empty work keeps its rates in mode D and loses them in mode S.
    const Case cases[] = {
        {"single rate", "D", {"SUP", "MO"}, {10, 10, 0}, 0, {150, 165, 165, {10, 10, 0}, 0}},
        {"rate per type", "D", {"SUP", "MO"}, {10, 20, 0}, 10, {150, 170, 187, {10, 20, 0}, 10}},
        {"equipment rate unused", "D", {"SUP", "MO"}, {10, 10, 50}, 0, {150, 165, 165, {10, 10, 50}, 0}},
        {"derived rates", "S", {"SUP", "MO"}, {1, 2, 3}, 4, {150, 170, 200, {10, 20, 0}, 17.6471}},
        {"empty, mode D", "D", {}, {10, 20, 30}, 5, {0, 0, 0, {10, 20, 30}, 5}},
        {"empty, mode S", "S", {}, {10, 20, 30}, 5, {0, 0, 0, {0, 0, 0}, 0}},
    };
    for (const Case& c : cases) {
        settings(QString::fromLatin1(c.mode), 2, 2, 2);
        // The same code is stored anew in each round. The component lines need no clearing, as
        // this test does not save them.
        base->Execute("DELETE FROM ElementOuv");
        work("MUR", {{"FgF", c.fg[0]}, {"FgMO", c.fg[1]}, {"FgMat", c.fg[2]}, {"Ben", c.ben}});
        auto e = edit("MUR");
        // An index equal to the number of lines adds a line; a smaller one replaces the line
        // there.
        for (const QString& code : c.components)
            ASSERT_TRUE(e->ControleComposante(int(e->lignes().size()), code)) << c.name;
        // An empty work goes through no ControleComposante, so the calculation is asked for
        // outright.
        e->CalculeTotauxOuvrage();
        const WorkPrices& p = e->prix();
        EXPECT_DOUBLE_EQ(p.PA, c.expected.PA) << c.name;
        EXPECT_DOUBLE_EQ(p.Pr, c.expected.Pr) << c.name;
        EXPECT_DOUBLE_EQ(p.Pv, c.expected.Pv) << c.name;
        for (size_t t = 0; t < 3; ++t)
            EXPECT_DOUBLE_EQ(p.Fg[t], c.expected.Fg[t]) << c.name << " rate " << t;
        EXPECT_DOUBLE_EQ(p.Ben, c.expected.Ben) << c.name;
    }
}

// With a rate per type the stored roll-up rounds each type's cost, the form
// does not: one unit apart here, the same elsewhere.
TEST_F(WorkRecordTest, FormAndStoredRollUpDifferOnlyByTheRoundingOfEachTypeCost)
{
    settings("D", 2, 2, 2);
    article("VIS", "F", 0.05, 0, 0);
    article("POSE", "M", 0.05, 0, 0);
    struct Case {
        QStringList components;
        std::array<double, 3> fg;
        double form, stored;
    };
    const Case cases[] = {
        {{"VIS", "POSE"}, {8, 9, 0}, 0.11, 0.10},  // 0.054 + 0.0545, or 0.05 + 0.05
        {{"SUP", "MO"}, {10, 20, 0}, 170, 170},
    };
    for (const Case& c : cases) {
        base->Execute("DELETE FROM ElementOuv");
        // The round before saved its lines, and edit() would load them into this one.
        base->Execute("DELETE FROM ElementCompo");
        work("MUR", {{"FgF", c.fg[0]}, {"FgMO", c.fg[1]}});
        auto e = edit("MUR");
        for (const QString& code : c.components)
            ASSERT_TRUE(e->ControleComposante(int(e->lignes().size()), code));
        EXPECT_DOUBLE_EQ(e->prix().Pr, c.form);
        // CalculeOuvrage is given just the code and works from the tables, so the lines must be
        // saved before it runs.
        ASSERT_TRUE(e->ValideScroll());
        CalculeOuvrage("MUR");
        EXPECT_DOUBLE_EQ(field("ElementOuv", "MUR", "Pr"), c.stored);
    }
}

TEST_F(WorkRecordTest, LinesShowTheComponentsCurrentRowAndTheirAmounts)
{
    settings("D", 3, 3, 1);
    add("ElementArt", {{"Code", "ENDUIT"}, {"Type", "F"}, {"Unite", "m2"}, {"PA", 1.234}, {"Pr", 2.345}, {"Pv", 3.456},
                       {"libellestd", QStringLiteral("Enduit\r\nde façade ") + QString(120, QLatin1Char('x'))}});
    work("SOUS", {{"PA", 9}, {"Pr", 10}, {"Pv", 11}, {"Unite", "u"}, {"libellestd", "Sous-ouvrage"}});
    line("SOUS", 1, "SUP", 1);
    work("MUR");
    auto e = edit("MUR");
    // The code is matched whatever its case, and the line takes the spelling of the library.
    ASSERT_TRUE(e->ControleComposante(0, "enduit"));
    ASSERT_TRUE(e->ControleComposante(1, "SOUS"));
    e->setQuantite(0, 2);
    const works::LigneComposante& a = e->lignes()[0];
    EXPECT_EQ(a.type, "F");
    EXPECT_EQ(a.code, "ENDUIT");
    EXPECT_EQ(a.unite, "m2");
    // The label is cut to 100 characters, and its line break, two characters in the table, becomes
    // a single space.
    EXPECT_EQ(a.libelle.size(), 100);
    EXPECT_TRUE(a.libelle.startsWith("Enduit de façade xxx")) << a.libelle.toStdString();
    EXPECT_DOUBLE_EQ(a.mtDeb, 2.5);  // 2.468 to one decimal of totals
    EXPECT_DOUBLE_EQ(a.mtPr, 4.7);
    EXPECT_DOUBLE_EQ(a.mtPv, 6.9);
    const works::LigneComposante& o = e->lignes()[1];
    EXPECT_EQ(o.type, "O");
    EXPECT_DOUBLE_EQ(o.qte, 1);
    EXPECT_DOUBLE_EQ(o.deb, 9);  // the sub-work's stored row
    // The roll-up counts the sub-work by its articles, not its stored prices.
    EXPECT_DOUBLE_EQ(e->prix().PA, 102.5);
}

TEST_F(WorkRecordTest, AStoredWorkShowsItsLinesInOrderFromTheirComponents)
{
    settings("D", 3, 3, 1);
    add("ElementArt", {{"Code", "ENDUIT"}, {"Type", "F"}, {"Unite", "m2"}, {"PA", 1.234}, {"Pr", 2.345}, {"Pv", 3.456},
                       {"libellestd", QStringLiteral("Enduit\r\nde façade ") + QString(120, QLatin1Char('x'))}});
    // An article with nothing but its code: its missing texts must read as empty and its missing
    // prices as 0.
    add("ElementArt", {{"Code", "NU"}});
    work("SOUS", {{"PA", 9}, {"Pr", 10}, {"Pv", 11}, {"Unite", "u"}, {"libellestd", "Sous-ouvrage"}});
    line("SOUS", 1, "SUP", 1);
    // Stored out of order, a code typed in lower case, a component gone, a quote in the work's code.
    work("L'ANGLE");
    line("L'ANGLE", 4, "SOUS", 3);
    line("L'ANGLE", 1, "enduit", 2);
    line("L'ANGLE", 3, "PARTI", 5);
    line("L'ANGLE", 2, "NU", 1.5);
    // This line belongs to another work and must not be loaded with L'ANGLE.
    line("MUR", 1, "MO", 1);
    auto e = edit("L'ANGLE");
    // Four lines are stored but PARTI has no article or work behind it, so it is left out and SOUS
    // moves up to index 2.
    ASSERT_EQ(e->lignes().size(), 3);
    const works::LigneComposante& a = e->lignes()[0];
    EXPECT_EQ(a.type, "F");
    EXPECT_EQ(a.code, "ENDUIT");
    EXPECT_EQ(a.unite, "m2");
    EXPECT_EQ(a.libelle.size(), 100);
    EXPECT_TRUE(a.libelle.startsWith("Enduit de façade xxx")) << a.libelle.toStdString();
    EXPECT_DOUBLE_EQ(a.qte, 2);
    EXPECT_DOUBLE_EQ(a.deb, 1.234);
    EXPECT_DOUBLE_EQ(a.mtPv, 6.9);
    const works::LigneComposante& nu = e->lignes()[1];
    EXPECT_EQ(nu.code, "NU");
    EXPECT_EQ(nu.type, "");
    EXPECT_EQ(nu.libelle, "");
    EXPECT_DOUBLE_EQ(nu.pv, 0);
    EXPECT_DOUBLE_EQ(nu.qte, 1.5);
    const works::LigneComposante& o = e->lignes()[2];
    EXPECT_EQ(o.type, "O");
    EXPECT_EQ(o.code, "SOUS");
    EXPECT_EQ(o.libelle, "Sous-ouvrage");
    EXPECT_EQ(o.unite, "u");
    // The line of a sub-work shows the prices of its stored row, 9, 10 and 11, and the amount is
    // 11 x 3 = 33.
    EXPECT_DOUBLE_EQ(o.deb, 9);
    EXPECT_DOUBLE_EQ(o.pr, 10);
    EXPECT_DOUBLE_EQ(o.pv, 11);
    EXPECT_DOUBLE_EQ(o.qte, 3);
    EXPECT_DOUBLE_EQ(o.mtPv, 33);
}

TEST_F(WorkRecordTest, StoredLinesKeepTextsCountedInCharactersNotBytes)
{
    // 70 accented letters take 140 bytes: under the label's 100 characters.
    add("ElementArt", {{"Code", "ACCENT"}, {"Type", QStringLiteral("é")}, {"libellestd", QString(70, QChar(u'é'))}});
    // The line break is character 100: it becomes the space that ends the label, and "bc" is cut
    // off. The lower-case type must come through unchanged.
    add("ElementArt", {{"Code", "LONG"}, {"Type", "m"}, {"libellestd", QString(99, QLatin1Char('a')) + "\nbc"}});
    work("MUR");
    line("MUR", 1, "ACCENT", 1);
    line("MUR", 2, "LONG", 1);
    auto e = edit("MUR");
    ASSERT_EQ(e->lignes().size(), 2);
    EXPECT_EQ(e->lignes()[0].type, QStringLiteral("é"));
    EXPECT_EQ(e->lignes()[0].libelle, QString(70, QChar(u'é')));
    EXPECT_EQ(e->lignes()[1].type, "m");
    EXPECT_EQ(e->lignes()[1].libelle, QString(99, QLatin1Char('a')) + " ");
}

TEST_F(WorkRecordTest, RefusedComponentsAreToldAndKeepTheLine)
{
    work("SIMPLE");
    line("SIMPLE", 1, "SUP", 1);
    work("DOUBLE");
    line("DOUBLE", 1, "SIMPLE", 1);  // holds a work
    work("MUR");
    line("MUR", 1, "SUP", 1);
    // Because FACADE holds MUR, MUR may not hold a work itself: nesting stops at one level.
    work("FACADE");
    line("FACADE", 1, "MUR", 2);     // MUR is used elsewhere
    work("TOIT");
    line("TOIT", 1, "MO", 1);
    struct Case {
        const char* work;
        const char* code;
        Source source;
        QString message;  // empty: refused silently
    };
    // "toit" is recognised as TOIT despite its case, and MO is already on the first line of TOIT.
    // The last two cases pair a code with the wrong search, a work from RechArt and an article
    // from RechOuv, and are refused without a message.
    const Case cases[] = {
        {"TOIT", "toit", Source::Saisie, kSelf},
        {"TOIT", "MO", Source::Saisie, kTwice},
        {"TOIT", "DOUBLE", Source::Saisie, holdsAWork("DOUBLE")},
        {"MUR", "SIMPLE", Source::Saisie, isAComponent("MUR")},
        {"MUR", "SIMPLE", Source::RechOuv, isAComponent("MUR")},
        {"TOIT", "SIMPLE", Source::RechArt, {}},
        {"TOIT", "SUP", Source::RechOuv, {}},
    };
    for (const Case& c : cases) {
        auto e = edit(QString::fromLatin1(c.work));
        e->ControleComposante(1, "BENNE");
        const WorkPrices before = e->prix();
        MessageRecorder messages(1);
        EXPECT_FALSE(e->ControleComposante(1, QString::fromLatin1(c.code), c.source)) << c.work << " " << c.code;
        EXPECT_EQ(messages.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.code;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages.titles, QStringList{"Contrôle de saisie"});
        }
        EXPECT_EQ(e->lignes()[1].code, "BENNE") << c.code;
        EXPECT_DOUBLE_EQ(e->prix().PA, before.PA) << c.code;
    }
    // What the nesting allows: a work without sub-work into a work nobody uses.
    auto toit = edit("TOIT");
    MessageRecorder messages(1);
    EXPECT_TRUE(toit->ControleComposante(1, "SIMPLE", Source::RechOuv));
    // Replaces MO on the first line. SUP is accepted although SIMPLE holds it too, so the check
    // for duplicates does not look inside a sub-work.
    EXPECT_TRUE(toit->ControleComposante(0, "SUP", Source::RechArt));
    EXPECT_TRUE(messages.texts.isEmpty());
    // 100 for SUP itself and 100 for the SUP inside SIMPLE.
    EXPECT_DOUBLE_EQ(toit->prix().PA, 200);
}

TEST_F(WorkRecordTest, AnUnknownCodeOffersToCreateAnArticle)
{
    work("MUR");
    auto e = edit("MUR");
    ASSERT_TRUE(e->ControleComposante(0, "SUP"));
    QStringList asked;
    bool creates = true;
    // The callback's result tells the editor whether the article now exists. Returning false
    // stands for a user who leaves the article form without saving.
    e->setArticleCreator([&](const QString& code) {
        asked << code;
        if (creates)
            article(code, "M", 3, 4, 5);
        return creates;
    });
    {
        // Answer 2 declines the offer, so the callback must not run and the line keeps SUP. The
        // block ends this recorder before the next one, which accepts, is set up.
        MessageRecorder no(2);
        EXPECT_FALSE(e->ControleComposante(0, "NOUVEAU"));
        EXPECT_EQ(no.texts, QStringList{kUnknown});
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(e->lignes()[0].code, "SUP");
    }
    MessageRecorder yes(1);
    creates = false;
    EXPECT_FALSE(e->ControleComposante(0, "AUTRE")) << "left without saving";
    creates = true;
    EXPECT_TRUE(e->ControleComposante(0, "NOUVEAU"));
    // NOUVEAU appears once, from the accepted offer; the attempt that was declined did not reach
    // the callback.
    EXPECT_EQ(asked, QStringList({"AUTRE", "NOUVEAU"}));
    EXPECT_EQ(e->lignes()[0].code, "NOUVEAU");
    EXPECT_EQ(e->lignes()[0].type, "M");
    EXPECT_DOUBLE_EQ(e->prix().PA, 3);
}

TEST_F(WorkRecordTest, DerivedEditsOfTheWorksOwnFields)
{
    settings("D", 2, 2, 2);
    work("MUR", {{"FgF", 10}, {"FgMO", 20}});
    auto e = edit("MUR");
    e->ControleComposante(0, "SUP");
    e->ControleComposante(1, "MO");
    MessageRecorder messages(1);
    // Indexes 0 to 2 are the rates of Fg and 3 is Ben: the cost price of 170 plus 10 % gives 187.
    EXPECT_TRUE(e->changeTaux(3, 10));
    EXPECT_DOUBLE_EQ(e->prix().Pv, 187);
    // 180 on a dry cost of 150 is a rate of 20 %, which replaces the separate 10 and 20. The sale
    // price follows with Ben still at 10: 180 x 1.1 = 198.
    EXPECT_TRUE(e->changePrixRevient(180));  // every rate becomes 20
    EXPECT_EQ(e->prix().Fg, (std::array<double, 3>{20, 20, 20}));
    EXPECT_DOUBLE_EQ(e->prix().Pr, 180);
    EXPECT_DOUBLE_EQ(e->prix().Pv, 198);
    // Here it is Ben that gives way: 216 on a cost price of 180 is 20 %.
    EXPECT_TRUE(e->changePrixVente(216));
    EXPECT_DOUBLE_EQ(e->prix().Ben, 20);
    EXPECT_DOUBLE_EQ(e->prix().Pv, 216);
    EXPECT_TRUE(messages.texts.isEmpty());

    // Just under the dry cost of 150, the lowest price the form takes. A refusal leaves the
    // earlier price in place.
    EXPECT_FALSE(e->changePrixRevient(149.99));
    EXPECT_FALSE(e->changePrixVente(100));
    EXPECT_EQ(messages.texts, QStringList({"Le prix de revient ne peut\nêtre inférieur au déboursé !",
                                           "Le prix de vente ne peut\nêtre inférieur au déboursé !"}));
    EXPECT_DOUBLE_EQ(e->prix().Pr, 180);

    // Without dry cost there is nothing to derive a rate from.
    work("VIDE", {{"Pr", 5}, {"Pv", 6}});
    auto empty = edit("VIDE");
    // The edit is accepted, yet the price comes out as 0, because a rate on a dry cost of 0 gives
    // nothing.
    EXPECT_TRUE(empty->changePrixRevient(12));
    EXPECT_DOUBLE_EQ(empty->prix().Pr, 0);
    EXPECT_TRUE(empty->changePrixVente(12));
    EXPECT_DOUBLE_EQ(empty->prix().Pv, 0);

    // The mode is changed before the work is loaded again. In mode S the prices come from the
    // components, so the three edits are refused with the same message.
    settings("S", 2, 2, 2);
    auto s = edit("MUR");
    // The recorder still holds the two refusals from above.
    messages.texts.clear();
    messages.titles.clear();
    EXPECT_FALSE(s->changeTaux(0, 30));
    EXPECT_FALSE(s->changePrixRevient(200));
    EXPECT_FALSE(s->changePrixVente(300));
    EXPECT_EQ(messages.texts, QStringList({kModeS, kModeS, kModeS}));
    EXPECT_EQ(messages.titles.value(0), "Ouvrage");
    // The earlier edits were not saved, so this is the stored rate, untouched by the refused 30.
    EXPECT_DOUBLE_EQ(s->prix().Fg[0], 10);
}

// The question comes when the code leaves 0. Changing from 2 to 1 or going back to 0 passes
// without one, hence a single message for three accepted changes.
TEST_F(WorkRecordTest, AVatCodeOnAWorkIsConfirmedOnce)
{
    work("MUR");
    auto e = edit("MUR");
    {
        MessageRecorder no(2);
        EXPECT_FALSE(e->changeCodeTva(2));
        EXPECT_EQ(no.titles, QStringList{"Confirmation"});
        EXPECT_EQ(e->codeTva(), 0);
    }
    MessageRecorder yes(1);
    EXPECT_TRUE(e->changeCodeTva(2));
    EXPECT_TRUE(e->changeCodeTva(1));  // no longer 0: not asked again
    EXPECT_TRUE(e->changeCodeTva(0));
    EXPECT_EQ(yes.texts.size(), 1);
    EXPECT_EQ(e->codeTva(), 0);
}

TEST_F(WorkRecordTest, SavingTheLinesRewritesThemAllOrNone)
{
    work("MUR");
    line("MUR", 1, "SUP", 2);
    line("MUR", 2, "EFFACE", 1);  // deleted from the library meanwhile
    line("MUR", 3, "MO", 3);
    auto e = edit("MUR");
    // EFFACE has no article behind it and is not loaded, though its line is still in the table
    // until the work is saved.
    ASSERT_EQ(e->lignes().size(), 2);
    e->ControleComposante(2, "BENNE");
    e->setQuantite(2, 1.5);

    MessageRecorder messages(1);
    {
        // The deletion of the stored lines, then the first line written.
        dao::faults::WriteFault fault(2);
        // The deletion has already gone through when the second write fails, so the old lines can
        // only be there afterwards if it was undone. Even the line of EFFACE must come back.
        EXPECT_FALSE(e->ValideScroll());
    }
    EXPECT_EQ(storedLines("MUR"), QStringList({"1 SUP 2", "2 EFFACE 1", "3 MO 3"}));
    EXPECT_FALSE(messages.texts.isEmpty());

    // The fault ended with its block, and the editor still has its lines, so the same save now
    // succeeds. Lines are numbered afresh from 1, which closes the gap left by EFFACE.
    ASSERT_TRUE(e->ValideScroll());
    EXPECT_EQ(storedLines("MUR"), QStringList({"1 SUP 2", "2 MO 3", "3 BENNE 1.5"}));
}

TEST_F(WorkRecordTest, SavingAWorkWritesItsRowAndLinesTogether)
{
    work("MUR", {{"Libelle", "Mur ancien"}, {"PA", 1.0}});
    line("MUR", 1, "SUP", 2);
    // The row, the deletion of the stored lines, then the first line: a
    // failure at any of them leaves the stored work as it was.
    struct Case {
        const char* code;
        int failingWrite;
    };
    for (const Case c : {Case{"MUR", 1}, Case{"MUR", 2}, Case{"MUR", 3}, Case{"NEUF", 1}, Case{"NEUF", 3}}) {
        SCOPED_TRACE(QStringLiteral("%1 write %2").arg(c.code).arg(c.failingWrite).toStdString());
        const QString code = QString::fromLatin1(c.code);
        auto e = edit(code);
        // Adds a line after those loaded, so that MUR has a change to lose and NEUF has a line to
        // write.
        e->ControleComposante(e->lignes().size(), "MO");
        MessageRecorder messages(1);
        {
            dao::faults::WriteFault fault(c.failingWrite);
            EXPECT_FALSE(e->enregistre({{"Libelle", "Mur neuf"}}));
        }
        EXPECT_FALSE(messages.texts.isEmpty());
        if (code == QLatin1String("MUR")) {
            EXPECT_EQ(value("SELECT Libelle FROM ElementOuv WHERE Code = 'MUR'").toString(), "Mur ancien");
            // The stored price of 1.0 differs from what the editor calculates, so a row written in
            // part would show here.
            EXPECT_EQ(field("ElementOuv", "MUR", "PA"), 1.0);
            EXPECT_EQ(storedLines("MUR"), QStringList({"1 SUP 2"}));
        } else {
            EXPECT_EQ(value("SELECT COUNT(*) FROM ElementOuv WHERE Code = 'NEUF'").toInt(), 0);
            EXPECT_TRUE(storedLines("NEUF").isEmpty());
        }
    }

    auto e = edit("NEUF");
    e->ControleComposante(0, "SUP");
    e->ControleComposante(1, "MO");
    e->setQuantite(1, 2);
    ASSERT_TRUE(e->enregistre({{"Libelle", "Mur neuf"}, {"Unite", "m2"}}));
    EXPECT_EQ(value("SELECT Libelle FROM ElementOuv WHERE Code = 'NEUF'").toString(), "Mur neuf");
    // The row receives the prices the editor worked out, along with the fields passed in by the
    // caller.
    EXPECT_EQ(field("ElementOuv", "NEUF", "PA"), e->prix().PA);
    EXPECT_EQ(field("ElementOuv", "NEUF", "Pv"), e->prix().Pv);
    // Keeps the two comparisons above from passing with zeros on both sides.
    EXPECT_GT(e->prix().PA, 0);
    EXPECT_EQ(storedLines("NEUF"), QStringList({"1 SUP 1", "2 MO 2"}));
}

TEST_F(WorkRecordTest, ASavedWorkWhosePricesMovedRepricesItsHolders)
{
    struct Case {
        const char* mode;
        double article;  // the new dry cost, or 0 for the cost price only
        bool repriced;
    };
    // FACADE holds two MUR and MUR one SUP, so a new dry cost of 120 takes FACADE from 200 to 240.
    // A change of the article's cost price alone matters in mode S, which adds up the components'
    // prices; in mode D the cost price comes from the dry cost and the rates.
    const Case cases[] = {{"D", 120, true}, {"D", 0, false}, {"S", 120, true}, {"S", 0, true}};
    for (const Case& c : cases) {
        settings(QString::fromLatin1(c.mode), 2, 2, 2);
        base->Execute("DELETE FROM ElementOuv");
        base->Execute("DELETE FROM ElementCompo");
        base->Execute("UPDATE ElementArt SET PA = 100, Pr = 110 WHERE Code = 'SUP'");
        work("MUR");
        line("MUR", 1, "SUP", 1);
        work("FACADE");
        line("FACADE", 1, "MUR", 2);
        CalculeOuvrage("MUR");
        CalculeOuvrage("FACADE");
        auto e = edit("MUR");
        // Taken before the article changes: apresEnregistrement compares these prices with the new
        // ones to see whether the holders are concerned.
        const WorkPrices stored = e->prix();
        base->Execute(c.article ? QStringLiteral("UPDATE ElementArt SET PA = %1 WHERE Code = 'SUP'").arg(c.article)
                                : QStringLiteral("UPDATE ElementArt SET Pr = 130 WHERE Code = 'SUP'"));
        // The article was changed directly in the table, so the lines are loaded again to pick up
        // its new prices before the total is made.
        e->charge("MUR");
        e->CalculeTotauxOuvrage();
        e->apresEnregistrement(true, stored);
        const double pa = c.article ? c.article : 100;
        EXPECT_DOUBLE_EQ(field("ElementOuv", "FACADE", "PA"), c.repriced ? 2 * pa : 200) << c.mode << c.article;
        EXPECT_DOUBLE_EQ(field("ElementOuv", "MUR", "PA"), 100) << "the form writes the work itself";
        // Repricing works through a queue, which must be empty once the call returns.
        EXPECT_TRUE(queued().isEmpty());
    }
}

TEST_F(WorkRecordTest, DeletingAWorkTakesItsLinesAndRepricesItsHolders)
{
    work("SOUS");
    line("SOUS", 1, "SUP", 1);
    line("SOUS", 2, "MO", 1);
    // 999 is a price the lines cannot give, so it shows later whether the holder was recalculated.
    work("MUR", {{"PA", 999}});
    line("MUR", 1, "SOUS", 2);
    line("MUR", 2, "BENNE", 1);
    work("TOIT", {{"PA", 999}});
    line("TOIT", 1, "SOUS", 1);
    work("SEUL");
    line("SEUL", 1, "MO", 1);

    MessageRecorder messages(1);
    {
        // The rows deleted, then the queue entry of the first holder.
        dao::faults::WriteFault fault(4);
        // An empty result means that nothing was deleted. The counts below are the full starting
        // state: six lines and four works.
        EXPECT_TRUE(SupprElem({"SOUS"}).isEmpty());
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementCompo").toInt(), 6) << "all or nothing";
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementOuv").toInt(), 4);
    EXPECT_TRUE(queued().isEmpty());

    EXPECT_EQ(SupprElem({"SOUS", "SEUL"}), QStringList({"SOUS", "SEUL"}));
    // The line left in MUR keeps its number 2; a deletion does not renumber the holder's lines.
    EXPECT_EQ(storedLines("MUR"), QStringList{"2 BENNE 1"});
    EXPECT_TRUE(storedLines("TOIT").isEmpty());
    EXPECT_TRUE(storedLines("SOUS").isEmpty());
    EXPECT_TRUE(storedLines("SEUL").isEmpty());
    // One BENNE at 5 is what remains. TOIT held nothing but SOUS and falls to 0, though the work
    // itself stays.
    EXPECT_DOUBLE_EQ(field("ElementOuv", "MUR", "PA"), 5);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "TOIT", "PA"), 0);
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementOuv").toInt(), 2);
}

} // namespace
