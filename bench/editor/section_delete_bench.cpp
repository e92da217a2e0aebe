#include "documents/editor/LineDeletion.h"
#include "documents/editor/LineStore.h"
#include "support/Pairs.h"

#include <benchmark/benchmark.h>

// Deleting a section with its content ("Oui") from a body whose other
// section is as long: 5,000 lines against 500. Lines going one by one
// moved every line behind them each time; ten times the lines must cost
// about ten times as much.
namespace {

LigneDocument sectionLine(QChar type, const char* tranche, qint32 id)
{
    LigneDocument l = body::LineStore::emptyRecord();
    l.NumBuf = id;
    l.Type = type;
    l.IdTranche = QString::fromLatin1(tranche);
    l.NivTr = 1;
    if (type != body::kSection) {
        l.Qte = 2;
        l.Prix.Deb = 10;
        l.Prix.Pr = 11;
        l.Prix.coef = 1.32;
        l.Prix.Pv = l.Prix.PvNet = 13.2;
        l.Libelle = QStringLiteral("Fourniture");
    }
    return l;
}

// Line 1 heads section "01" of `lines` supplies; section "02" follows with
// as many.
body::LineStore twoSections(int lines)
{
    body::LineStore s;
    s.setInvariantChecks(false);
    for (const char* code : {"01", "02"}) {
        s.append(sectionLine(body::kSection, code, s.count() + 1));
        s.addSection({s.count(), body::kSection, 1, QString::fromLatin1(code)}, QString::fromLatin1(code));
        for (int i = 0; i < lines; ++i)
            s.append(sectionLine(QLatin1Char('F'), code, s.count() + 1));
    }
    s.setLastId(s.count());
    return s;
}

void deleteSection(benchmark::State& state, int lines)
{
    const body::LineStore model = twoSections(lines);
    const body::DeletionSettings settings;
    for (auto _ : state) {
        state.PauseTiming();
        body::LineStore store = model;
        state.ResumeTiming();
        benchmark::DoNotOptimize(body::deleteLineWithBlock(store, 1, settings, body::HeadingContent::Delete));
        state.PauseTiming();
        if (store.count() != lines + 1)
            state.SkipWithError("the section did not go whole");
        store = body::LineStore();
        state.ResumeTiming();
    }
}

void DeleteSection5000Lines(benchmark::State& state) { deleteSection(state, 5000); }
BENCHMARK(DeleteSection5000Lines)->Unit(benchmark::kMicrosecond);

void DeleteSection500Lines(benchmark::State& state) { deleteSection(state, 500); }
BENCHMARK(DeleteSection500Lines)->Unit(benchmark::kMicrosecond);

[[maybe_unused]] const bool sectionDeletionCompared =
    bench::comparePair({"DeleteSection5000Lines", {"DeleteSection500Lines"}, 12.0});

} // namespace
