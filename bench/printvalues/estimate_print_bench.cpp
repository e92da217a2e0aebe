#include "core/tables/Tables.h"
#include "documents/engine/LignesStockees.h"
#include "documents/printvalues/DocumentPrintAnswers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LayoutLanguage.h"
#include "printing/layouts/HeadingsSource.h"
#include "printing/layouts/LayoutText.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

#include <memory>

// A 2,000-line estimate printed to the spool on the delivered estimate
// layout, every line asking its unit price and amount of the document's
// print values, next to the same layout printed to the spool the same way by
// a form that answers only the document's code: what the print values cost.
namespace {

using namespace printing;

const QString kCode = QStringLiteral("BENCH");
constexpr int kLines = 2000;

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Estimate : bench::CompanyFile {
    Estimate() : CompanyFile({"DefSte", "Devis", "DevisLigne", "DevisPoste"})
    {
        base = OuvreBase({path});
        base->BeginTrans();
        auto h = base->OpenRecordset(QStringLiteral("Devis"), dao::dbOpenTable);
        h->AddNew();
        h->Fields(QStringLiteral("Code")).SetValue(kCode);
        h->Fields(QStringLiteral("Nom")).SetValue(QStringLiteral("Dupont SARL"));
        h->Fields(QStringLiteral("Taux1")).SetValue(20.0);
        h->Update();
        auto rs = base->OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
        for (int n = 1; n <= kLines; ++n) {
            LigneDocument l;
            l.Type = n % 50 == 1 ? QLatin1Char('T') : QLatin1Char('F');
            l.Qte = 2;
            l.Tva = 1;
            l.Prix.Deb = 7;
            l.Prix.Pr = 9;
            l.Prix.Pv = l.Prix.PvNet = 12.5;
            l.Libelle = QStringLiteral("Fourniture et pose, ligne %1").arg(n);
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(kCode);
            rs->Fields(QStringLiteral("NumLig")).SetValue(n);
            EcritLigneDocument(*rs, l);
            rs->Update();
        }
        base->CommitTrans();
        setCompanyDatabase(base);
    }
    ~Estimate()
    {
        setCompanyDatabase(nullptr);
        FermeBase(base);
    }
    std::shared_ptr<dao::Database> base;
};

// Made at the first run that needs it and let go by main before the
// application ends, so that its temporary folder goes with it.
std::unique_ptr<Estimate>& estimateHolder()
{
    static std::unique_ptr<Estimate> e;
    return e;
}

Estimate& estimate()
{
    auto& e = estimateHolder();
    if (!e)
        e = std::make_unique<Estimate>();
    return *e;
}

// Answers the document's code and nothing else: no print value is computed.
class CodeOnly : public PrintCallback {
public:
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        return msg == kCallValue && arg.value(0).toString().toUpper() == QLatin1String("CODECOURANT") ? QVariant(kCode)
                                                                                                      : QVariant();
    }
};

void runEdition(benchmark::State& state, char output, PrintCallback& form)
{
    QStringList faults;
    const QString folder = QStringLiteral(PRINT_DATA "standard/");
    const Layout layout = parseLayoutText(readText(folder + QStringLiteral("DEVIS-1.txt")), folder, faults);
    const HeadingsSource headings = parseHeadingsSource(readText(QStringLiteral(PRINT_DATA "ParamRub.txt")), faults);
    EditionType type;
    for (const SourceType& t : headings.types)
        if (t.code == QLatin1String("DEVIS"))
            type = t.record;
    language::LayoutLanguage language;
    engineServices().language = &language;
    engineServices().loadLayout = [&](const QString&, int) { return std::optional<Layout>(layout); };
    engineServices().loadEditionType = [&](const QString&) { return std::optional<EditionType>(type); };
    DescriptionEdition edition;
    edition.TypeEdition = QStringLiteral("DEVIS");
    edition.NumParam = 1;
    edition.Sortie = QLatin1Char(output);
    edition.Feuille = &form;
    for (auto _ : state)
        LanceEdition(edition);
    state.counters["pages"] = printEngine().pageNumber() - 1;
    printEngine().releaseSpool();
    engineServices() = EngineServices();
}

void SpoolEstimate2000Lines(benchmark::State& state)
{
    DocumentPrintAnswers answers(estimate().base, QStringLiteral("DEVCLI"), kCode, false);
    runEdition(state, 'E', answers);
}

void SpoolEstimateWithoutValues2000Lines(benchmark::State& state)
{
    estimate();
    CodeOnly form;
    runEdition(state, 'E', form);
}

BENCHMARK(SpoolEstimate2000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(SpoolEstimateWithoutValues2000Lines)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool compared =
    bench::comparePair({"SpoolEstimate2000Lines", {"SpoolEstimateWithoutValues2000Lines"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int result = bench::runBenchmarks(argc, argv);
    estimateHolder().reset();
    return result;
}
