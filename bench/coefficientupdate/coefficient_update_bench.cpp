#include "company/settings/ParametresSociete.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/Tables.h"
#include "library/coefficientupdate/MajCoefficients.h"
#include "library/works/WorkRepricing.h"
#include "platform/dao/Database.h"
#include "support/Pairs.h"
#include "support/WorkLibrary.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

// New rates given to all 20,000 works of a library (5 components each, a
// tenth holding a sub-work), the works then rolled up, next to the full
// recomputation of the same library alone; works priced from their own
// rates.
namespace {

bench::WorkLibrary& library()
{
    static bench::WorkLibrary l({"DefSte"});
    return l;
}

// The company open on the library, its works priced from their own rates.
struct OpenLibrary {
    OpenLibrary() : db(OuvreBase({library().path}))
    {
        db->Execute(QStringLiteral("DELETE FROM DefSte"));
        db->Execute(QStringLiteral("INSERT INTO DefSte (ModeCalcPVOuv, DecQte, DecPU, DecPTot) VALUES ('D', 2, 2, 2)"));
        setCompanyDatabase(db);
        ChargeParametresSociete();
    }
    ~OpenLibrary()
    {
        resetCompanyParameters();
        setCompanyDatabase(nullptr);
        FermeBase(db);
    }
    std::shared_ptr<dao::Database> db;
};

void BM_MAJCoefficients(benchmark::State& state)
{
    modal::ScopedResponder<messages::MessageRequest> silent([](const messages::MessageRequest&) { return 1; });
    OpenLibrary open;
    TauxOuvrages taux;
    taux.FgF = 12;
    taux.FgMO = 25;
    taux.FgMat = 8;
    taux.Ben = 20;
    for (auto _ : state) {
        const BilanMaj b = MAJCoefficients(*open.db, GlobalUpdateScope{}, taux);
        state.counters["written"] = b.faits;
    }
}
BENCHMARK(BM_MAJCoefficients)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RecalculeTousOuvrages(benchmark::State& state)
{
    OpenLibrary open;
    for (auto _ : state)
        RecalculeTousOuvrages(true);
}
BENCHMARK(BM_RecalculeTousOuvrages)->Unit(benchmark::kMillisecond)->Iterations(1);

[[maybe_unused]] const bool compared = bench::comparePair({"BM_MAJCoefficients", {"BM_RecalculeTousOuvrages"}, 1.5});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
