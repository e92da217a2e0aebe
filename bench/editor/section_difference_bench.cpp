/*
 * Measures a cost change on one line of a 10,000-line section against a full new sum of the blocks
 * that enclose the line. A fixture writes the estimate into a company file once, through the
 * recordset layer. Each benchmark then opens its own body on that file and recomputes all its
 * blocks before the loop, so both start from the same totals and the opening is not timed.
 */
#include "documents/editor/BodyDocument.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/engine/LineRow.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"

#include <benchmark/benchmark.h>

// Changing the cost of one loose line of a section of 10,000 lines (a
// subtotal every 100 lines): the section and the subtotal take the
// difference, next to summing the section afresh as a change used to.
namespace {

const QString sectionCode = QStringLiteral("SECTION");

// The figures agree with one another: 10 plus 10 % gives 11, 11 plus 20 % gives 13.2, and 13.2 /
// 10 is the coefficient 1.32.
LigneDocument pricedInSection(QChar type)
{
    LigneDocument l;
    l.Type = type;
    l.IdTranche = QStringLiteral("01");
    l.Qte = 2;
    l.Prix.Deb = 10;
    l.Prix.Fg = 10;
    l.Prix.Pr = 11;
    l.Prix.Ben = 20;
    l.Prix.coef = 1.32;
    l.Prix.Pv = l.Prix.PvNet = 13.2;
    l.Libelle = QStringLiteral("Fourniture");
    return l;
}

struct OneSection : bench::CompanyFile {
    OneSection()
        : CompanyFile({"Devis", "DevisLigne", "DevisPoste", "ElementArt", "ElementOuv", "ElementCompo", "Fournisseur",
                       "ElementPrixAchat", "Tva"})
    {
        auto db = dao::OpenDatabase(path);
        // A single transaction holds the header row and the 10,001 lines, sparing a commit for
        // each insert.
        db->BeginTrans();
        auto h = db->OpenRecordset(QStringLiteral("Devis"), dao::dbOpenTable);
        h->AddNew();
        h->Fields(QStringLiteral("Code")).SetValue(sectionCode);
        h->Fields(QStringLiteral("DossierEuro")).SetValue(false);
        h->Update();
        auto rs = db->OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
        int numero = 1;
        // The line is taken by value, so numbering it leaves the caller's record alone. NumBuf and
        // NumLig get the same number because the increment comes with the second use.
        auto ajoute = [&](LigneDocument l) {
            l.NumBuf = numero;
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(sectionCode);
            rs->Fields(QStringLiteral("NumLig")).SetValue(numero++);
            EcritLigneDocument(*rs, l);
            rs->Update();
        };
        LigneDocument t = pricedInSection(QLatin1Char('T'));
        t.Qte = 1;
        ajoute(t);
        for (int g = 0; g < 100; ++g) {
            // Written in base 36, g + 37 takes exactly two characters and differs for each group:
            // g = 0 gives 37, "11", and g = 99 gives 136, "3S".
            const QString sousTotal = QStringLiteral("%1").arg(g + 37, 2, 36, QLatin1Char('0')).toUpper();
            for (int i = 0; i < 99; ++i) {
                LigneDocument l = pricedInSection(QLatin1Char('F'));
                l.IdSsTotal = sousTotal;
                ajoute(l);
            }
            LigneDocument s = pricedInSection(QLatin1Char('S'));
            s.IdSsTotal = sousTotal;
            s.Qte = 0;
            ajoute(s);
        }
        db->CommitTrans();
    }
};

OneSection& oneSection()
{
    static OneSection e;
    return e;
}

struct OpenSectionBody {
    OpenSectionBody()
        : db(dao::OpenDatabase(oneSection().path))
        , corps(*db, mesure, 200)
    {
        body::BodyOpening o;
        o.TypeDF = QStringLiteral("DEVCLI");
        o.CodeDF = sectionCode;
        corps.ActiveScroll(o);
        // The stored section and subtotal rows carry the price of a single supply, not a sum.
        // Without this pass, differences would be added to wrong totals.
        body::recomputeAllBlocks(corps);
    }
    // The body is built from the two members above it, so they must stay declared first;
    // destruction runs the other way and ends the body before the database.
    std::unique_ptr<dao::Database> db;
    const body::FixedWidthMeasure mesure;
    body::BodyDocument corps;
};

// Row 1 is the section and each group takes 100 rows, so row 5000 is the last supply of the
// fiftieth group, just before its subtotal in row 5001.
constexpr int kLooseLine = 5000;

void ChangeOneLineOfA10000LineSection(benchmark::State& state)
{
    OpenSectionBody b;
    double cout = 10;
    for (auto _ : state) {
        // Switches between 12 and 10, so that no turn sets the cost the line already has.
        cout = cout == 10 ? 12 : 10;
        benchmark::DoNotOptimize(body::ModifValeurLigne(b.corps, kLooseLine, 5, cout));
    }
    state.counters["lines"] = b.corps.store().count();
}
BENCHMARK(ChangeOneLineOfA10000LineSection)->Unit(benchmark::kMicrosecond);

void SumThe10000LineSectionAfresh(benchmark::State& state)
{
    OpenSectionBody b;
    for (auto _ : state)
        body::recomputeEnclosingBlocks(b.corps, kLooseLine);
}
BENCHMARK(SumThe10000LineSectionAfresh)->Unit(benchmark::kMicrosecond);

// BENCHMARK registers a function under its own name, so renaming one of the two means changing the
// string here as well.
[[maybe_unused]] const bool sectionCompared =
    bench::comparePair({"ChangeOneLineOfA10000LineSection", {"SumThe10000LineSectionAfresh"}, 0.1});

} // namespace
