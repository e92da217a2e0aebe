/*
 * Checks the run that adds, replaces or removes one component across the library's works. A
 * request goes with a list of works, chosen by ouvragesATraiter from one code, from ticked codes
 * or from the whole library. The run then changes the component lines, prices the changed works
 * again and returns counts from which messageFinal builds its sentence. Results are read back from
 * the tables, line by line.
 */
#include "estimate_tools/componentupdate/ComponentUpdate.h"

#include "library/works/CalculeOuvrage.h"
#include "library/works/WorkProgress.h"

#include "library/LibraryFixture.h"

namespace {

using namespace componentupdate;

class ComponentUpdateTest : public LibraryTest {
protected:
    // Only articles are created here; each test builds the works it needs, so counts such as "2 /
    // 2" depend on that test alone.
    void SetUp() override
    {
        LibraryTest::SetUp();
        article(QStringLiteral("BRIQUE"), QStringLiteral("F"), 1, 1.5, 2);
        article(QStringLiteral("SABLE"), QStringLiteral("F"), 3, 4, 5);
        article(QStringLiteral("CIMENT"), QStringLiteral("F"), 10, 12, 15);
        article(QStringLiteral("MO"), QStringLiteral("M"), 20, 25, 30);
    }
    // Component codes of a work in line order, with their numbers.
    QStringList lines(const QString& work)
    {
        QStringList out;
        auto rs = base->OpenRecordset(
            QStringLiteral("SELECT NumLig, CodeCompo, Quantite FROM ElementCompo WHERE CodeOuv = '%1' ORDER BY NumLig")
                .arg(work),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << QStringLiteral("%1:%2:%3")
                       .arg(rs->Fields(0).Value().toInt())
                       .arg(rs->Fields(1).Value().toString())
                       .arg(rs->Fields(2).Value().toDouble());
        return out;
    }
    // Follows the order a caller needs: pick the works, count, execute. With neither a code nor
    // ticked works the total is that of the whole library, otherwise it is the number of works
    // picked.
    Resultat run(const Demande& d, const QString& code = {}, const QStringList& ticked = {})
    {
        works::SilentProgress progress;
        const QStringList works = ouvragesATraiter(*base, code, ticked);
        const int total = value(QStringLiteral("SELECT Count(*) FROM ElementOuv")).toInt();
        return execute(*base, d, works, code.isEmpty() && ticked.isEmpty() ? total : int(works.size()), progress,
                       QStringLiteral("Essai"));
    }
};

TEST_F(ComponentUpdateTest, AddingRaisesAHeldComponentOrAppendsALine)
{
    work(QStringLiteral("MUR"));
    line(QStringLiteral("MUR"), 1, QStringLiteral("BRIQUE"), 10);
    line(QStringLiteral("MUR"), 2, QStringLiteral("SABLE"), 1);
    work(QStringLiteral("VIDE"));
    const Resultat r = run({Ajout, QStringLiteral("BRIQUE"), {}, 5});
    EXPECT_EQ(lines(QStringLiteral("MUR")), QStringList({"1:BRIQUE:15", "2:SABLE:1"}));
    EXPECT_EQ(lines(QStringLiteral("VIDE")), QStringList({"1:BRIQUE:5"}));
    EXPECT_EQ(r.modifies, 2);
    EXPECT_EQ(messageFinal(r), QStringLiteral("i#2 / 2 ouvrages modifiés."));
    // Each changed work is priced again and the queue is empty.
    EXPECT_TRUE(queued().isEmpty());
    // The stored price is read before the fresh calculation, which overwrites it. Equal values
    // show that the run had already priced the work.
    const double pv = field(QStringLiteral("ElementOuv"), QStringLiteral("MUR"), QStringLiteral("Pv"));
    CalculeOuvrage(QStringLiteral("MUR"));
    EXPECT_DOUBLE_EQ(field(QStringLiteral("ElementOuv"), QStringLiteral("MUR"), QStringLiteral("Pv")), pv);
    EXPECT_GT(pv, 0);
}

TEST_F(ComponentUpdateTest, WorksNestOneLevelOnly)
{
    // CHAPE holds a work (DALLE); DALLE holds only articles; MUR is free.
    work(QStringLiteral("DALLE"));
    line(QStringLiteral("DALLE"), 1, QStringLiteral("CIMENT"), 1);
    work(QStringLiteral("CHAPE"));
    line(QStringLiteral("CHAPE"), 1, QStringLiteral("DALLE"), 1);
    work(QStringLiteral("MUR"));
    // A work may hold works only if it is not itself held by one, and a work that holds works
    // cannot become a component.
    const struct {
        const char* work;
        const char* component;
        bool refused;
    } cases[] = {
        {"MUR", "MUR", true},      // itself
        {"DALLE", "MUR", true},    // DALLE is held by CHAPE
        {"MUR", "CHAPE", true},    // CHAPE holds a work
        {"MUR", "DALLE", false},   // one level
        {"DALLE", "BRIQUE", false} // articles always
    };
    for (const auto& c : cases)
        EXPECT_EQ(imbricationRefusee(*base, QString::fromLatin1(c.work), QString::fromLatin1(c.component)), c.refused)
            << c.work << " <- " << c.component;
    // In a run, a refused work is skipped silently.
    const Resultat r = run({Ajout, QStringLiteral("CHAPE"), {}, 1});
    EXPECT_EQ(r.modifies, 0);
    EXPECT_EQ(messageFinal(r), QStringLiteral("i#0 / 3 ouvrage modifié."));
}

TEST_F(ComponentUpdateTest, ReplacingTouchesOnlyTheWorksHoldingTheComponentEvenWithAQuote)
{
    article(QStringLiteral("L'ANGLE"), QStringLiteral("F"), 2, 2, 2);
    work(QStringLiteral("A"));
    line(QStringLiteral("A"), 1, QStringLiteral("L'ANGLE"), 2);
    line(QStringLiteral("A"), 2, QStringLiteral("SABLE"), 1);
    work(QStringLiteral("B"));
    line(QStringLiteral("B"), 1, QStringLiteral("SABLE"), 1);
    work(QStringLiteral("C"));
    // The quantity of 0 in the request is not used: the replaced line keeps its own 2. B and C do
    // not hold the component, yet they count in the total of 3.
    const Resultat r = run({Remplacement, QStringLiteral("L'ANGLE"), QStringLiteral("BRIQUE"), 0});
    EXPECT_EQ(lines(QStringLiteral("A")), QStringList({"1:BRIQUE:2", "2:SABLE:1"}));
    EXPECT_EQ(lines(QStringLiteral("B")), QStringList({"1:SABLE:1"}));
    // The sentence agrees with the number changed, not with the total: 1 of 3 is singular.
    EXPECT_EQ(messageFinal(r), QStringLiteral("i#1 / 3 ouvrage modifié."));
}

TEST_F(ComponentUpdateTest, RemovingFromTheMiddleRenumbersWithoutGaps)
{
    work(QStringLiteral("MUR"));
    line(QStringLiteral("MUR"), 1, QStringLiteral("BRIQUE"), 1);
    line(QStringLiteral("MUR"), 2, QStringLiteral("SABLE"), 2);
    line(QStringLiteral("MUR"), 3, QStringLiteral("CIMENT"), 3);
    line(QStringLiteral("MUR"), 4, QStringLiteral("SABLE"), 4);
    line(QStringLiteral("MUR"), 5, QStringLiteral("MO"), 5);
    run({Suppression, QStringLiteral("SABLE"), {}, 0}, QStringLiteral("MUR"));
    EXPECT_EQ(lines(QStringLiteral("MUR")), QStringList({"1:BRIQUE:1", "2:CIMENT:3", "3:MO:5"}));
}

TEST_F(ComponentUpdateTest, TheWorksToProcessAndTheSelectionText)
{
    for (const char* code : {"A", "B", "C", "D"})
        work(QString::fromLatin1(code));
    // A single code gives a list of that one work, or an empty list if no such work exists.
    EXPECT_EQ(ouvragesATraiter(*base, QStringLiteral("B"), {}), QStringList({"B"}));
    EXPECT_TRUE(ouvragesATraiter(*base, QStringLiteral("X"), {}).isEmpty());
    // Ticked codes keep their order, but the list ends at the first repeated code: the second A
    // stops it and B is not reached.
    EXPECT_EQ(ouvragesATraiter(*base, {}, {"C", "A", "A", "B"}), QStringList({"C", "A"}));
    // An unknown code ends the list as well, so B after X is left out.
    EXPECT_EQ(ouvragesATraiter(*base, {}, {"C", "X", "B"}), QStringList({"C"}));
    EXPECT_EQ(ouvragesATraiter(*base, {}, {}), QStringList({"A", "B", "C", "D"}));
    // Up to three codes are written out; a fourth is replaced by the dots.
    EXPECT_EQ(texteSelection({"A", "B", "C"}), QStringLiteral("A, B, C"));
    EXPECT_EQ(texteSelection({"A", "B", "C", "D"}), QStringLiteral("A, B, C ..."));
}

} // namespace
