/*
 * Compares a single cost change in an open estimate with a full totalling of its lines. The
 * estimate is written to a company file once, on the first call of estimate(), and each benchmark
 * then opens its own body on that file through OpenCascadeBody before its timed loop. The change
 * goes through the editor's ModifValeurLigne, while the totalling reads the lines straight from
 * the body's store.
 */
#include "documents/editor/BodyDocument.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/engine/LineRow.h"
#include "documents/engine/TotaliseDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"

#include <benchmark/benchmark.h>

// Changing the cost of one component in a 10,000-line estimate (100
// sections, each with a work of 8 components and 90 loose lines): the line,
// its work and its section, next to totalling the whole document once.
namespace {

const QString cascadeCode = QStringLiteral("CASCADE");

// The figures agree with each other: a cost of 10 plus 10% is 11, plus 20% is 13.2, and 13.2 / 10
// gives the coefficient 1.32. A change to one of them has to be carried through the others.
LigneDocument priced(QChar type, quint8 nivOuv)
{
    LigneDocument l;
    l.Type = type;
    l.NivOuv = nivOuv;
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

struct Estimate : bench::CompanyFile {
    Estimate()
        : CompanyFile({"Devis", "DevisLigne", "DevisPoste", "ElementArt", "ElementOuv", "ElementCompo", "Fournisseur",
                       "ElementPrixAchat", "Tva"})
    {
        auto db = dao::OpenDatabase(path);
        db->BeginTrans();
        auto h = db->OpenRecordset(QStringLiteral("Devis"), dao::dbOpenTable);
        h->AddNew();
        h->Fields(QStringLiteral("Code")).SetValue(cascadeCode);
        h->Update();
        auto rs = db->OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
        int numero = 1;
        // The line is taken by value because its NumBuf is set here, to the same number as NumLig;
        // numero moves on only once both have used it.
        auto ajoute = [&](LigneDocument l) {
            l.NumBuf = numero;
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(cascadeCode);
            rs->Fields(QStringLiteral("NumLig")).SetValue(numero++);
            EcritLigneDocument(*rs, l);
            rs->Update();
        };
        for (int s = 0; s < 100; ++s) {
            LigneDocument t = priced(QLatin1Char('T'), 0);
            t.Qte = 1;
            // Each section gets its own two-character identifier, s + 10 in base 36: "0A" for s =
            // 0, "10" for s = 26, "31" for s = 99.
            t.IdTranche = QStringLiteral("%1").arg(s + 10, 2, 36, QLatin1Char('0')).toUpper();
            ajoute(t);
            ajoute(priced(QLatin1Char('O'), 1));
            for (int c = 0; c < 8; ++c)
                ajoute(priced(c % 2 ? QLatin1Char('M') : QLatin1Char('F'), 1));
            for (int i = 10; i < 100; ++i)
                ajoute(priced(QLatin1Char('F'), 0));
        }
        db->CommitTrans();
    }
};

Estimate& estimate()
{
    static Estimate e;
    return e;
}

struct OpenCascadeBody {
    OpenCascadeBody()
        : db(dao::OpenDatabase(estimate().path))
        , corps(*db, mesure, 200)
    {
        body::BodyOpening o;
        o.TypeDF = QStringLiteral("DEVCLI");
        o.CodeDF = cascadeCode;
        corps.ActiveScroll(o);
    }
    // Members are initialised in this order and destroyed in reverse: corps is built from db and
    // mesure, so it has to stay declared after them.
    std::unique_ptr<dao::Database> db;
    const body::FixedWidthMeasure mesure;
    body::BodyDocument corps;
};

void ChangeOnePriceIn10000Lines(benchmark::State& state)
{
    OpenCascadeBody b;
    // Numbering starts at 1 with 100 lines a section, so 5001 is the section's head, 5002 its work
    // and 5003 the first component.
    const int composante = 50 * 100 + 3; // a component of the 51st section's work
    double cout = 10;
    for (auto _ : state) {
        // The cost alternates between 12 and 10, so each turn asks for a value different from the
        // turn before.
        cout = cout == 10 ? 12 : 10;
        benchmark::DoNotOptimize(body::ModifValeurLigne(b.corps, composante, 5, cout));
    }
    state.counters["lines"] = b.corps.store().count();
}
BENCHMARK(ChangeOnePriceIn10000Lines)->Unit(benchmark::kMicrosecond);

void TotaliseWhole10000Lines(benchmark::State& state)
{
    OpenCascadeBody b;
    CalculationContext contexte;
    for (auto _ : state) {
        TotauxDocument t;
        TotaliseDocument(b.corps.store().lines(), contexte, t);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(TotaliseWhole10000Lines)->Unit(benchmark::kMicrosecond);

// The goal is a tenth of the full totalling: a change that went through the whole document would
// miss it.
[[maybe_unused]] const bool cascadeCompared =
    bench::comparePair({"ChangeOnePriceIn10000Lines", {"TotaliseWhole10000Lines"}, 0.1});

} // namespace
