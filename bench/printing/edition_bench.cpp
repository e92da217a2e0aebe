#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"
#include "support/Pairs.h"

#include <QDir>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

// A 100-page list edition: a registered page header and footer, then one
// line of five fields per record, laid out silently, recorded to the spool
// for the screen and drawn into a PDF file on pages of the same size.
namespace {

using namespace printing;

constexpr int kLineHeight = 20;
constexpr int kHeader = 60;
constexpr int kFooter = 30;
constexpr int kLinesPerPage = (1602 - kHeader - kFooter) / kLineHeight;
constexpr int kPages = 100;

class Rows : public ScriptList {
public:
    int at = 0;
    bool positioned() const override { return true; }
    QVariant bookmark() const override { return at; }
    void setBookmark(const QVariant& b) override { at = b.toInt(); }
    QVariant field(const QString& name) const override
    {
        if (name == QLatin1String("Code"))
            return QStringLiteral("ART%1").arg(at, 6, 10, QLatin1Char('0'));
        if (name == QLatin1String("Libelle"))
            return QStringLiteral("Carrelage grès cérame 30x30, pose collée");
        return at * 1.25;
    }
};

class ListScript : public EditionLanguage {
public:
    Rows rows;
    bool run(PrintEngine& engine, const QString&) override
    {
        engine.ImprimeBlocs(QStringLiteral("Entete...Pied"), 1);
        for (rows.at = 0; rows.at < kPages * kLinesPerPage; ++rows.at)
            engine.ImprimeBlocs(QStringLiteral("Ligne"));
        return true;
    }
    ScriptList* list(const QString&) override { return &rows; }
    QList<ScriptList*> openLists() override { return {&rows}; }
};

class Form : public PrintCallback {
public:
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        return msg == kCallHeading ? QVariant(QStringLiteral("Rubrique %1").arg(arg.value(0).toInt())) : QVariant();
    }
};

Layout listLayout()
{
    Layout l;
    for (auto [name, height] : {std::pair{"Entete", kHeader}, {"Ligne", kLineHeight}, {"Pied", kFooter}}) {
        LayoutBlock b;
        b.name = QString::fromLatin1(name);
        b.height = height;
        l.blocks << b;
    }
    auto item = [](int kind, QRect rect) {
        LayoutItem i;
        i.kind = kind;
        i.rect = rect;
        return i;
    };
    for (int h = 1; h <= 3; ++h) {
        LayoutItem i = item(kItemHeading, QRect(10 + 200 * (h - 1), 10, 180, 16));
        i.heading = h;
        l.items << i;
    }
    l.items << item(kItemFrame, QRect(0, 0, 760, kHeader + kLineHeight));
    const char* fields[] = {"Code", "Libelle", "Qte", "PU", "Total"};
    for (int f = 0; f < 5; ++f) {
        LayoutItem i = item(kItemObjectField, QRect(10 + 150 * f, kHeader + 2, 140, 16));
        i.name = QStringLiteral("Lignes");
        i.expression = QString::fromLatin1(fields[f]);
        if (f >= 2)
            i.format = QStringLiteral("0.00");
        l.items << i;
    }
    LayoutItem page = item(kItemText, QRect(600, kHeader + kLineHeight + 5, 150, 16));
    page.text = QStringLiteral("Page [Page]");
    l.items << page;
    return l;
}

// Pages of 768 x 1602 layout units, as the device-less page the other
// outputs lay out.
PrinterOutput& pdfOutput()
{
    static PrinterOutput* output = new PrinterOutput([] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QDir::temp().filePath(QStringLiteral("bench_printing.pdf")));
        p->setPageSize(QPageSize(QSizeF(768 / 96.0, 1602 / 96.0), QPageSize::Inch));
        p->setPageMargins(QMarginsF(0, 0, 0, 0));
        return p;
    });
    return *output;
}

void runEdition(benchmark::State& state, char output)
{
    ListScript script;
    Form form;
    const Layout layout = listLayout();
    engineServices().language = &script;
    engineServices().loadLayout = [&](const QString&, int) { return std::optional<Layout>(layout); };
    engineServices().loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
    DescriptionEdition edition;
    edition.TypeEdition = QStringLiteral("LISTE");
    edition.Sortie = QLatin1Char(output);
    edition.Feuille = &form;
    engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &pdfOutput());
    for (auto _ : state)
        LanceEdition(edition);
    state.counters["pages"] = printEngine().pageNumber() - 1;
    engineServices() = EngineServices();
}

void SilentListEdition100Pages(benchmark::State& state) { runEdition(state, 'A'); }
void SpoolListEdition100Pages(benchmark::State& state) { runEdition(state, 'E'); }
void PdfListEdition100Pages(benchmark::State& state) { runEdition(state, 'I'); }

BENCHMARK(SilentListEdition100Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(SpoolListEdition100Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(PdfListEdition100Pages)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool compared =
    bench::comparePair({"SpoolListEdition100Pages", {"SilentListEdition100Pages"}, 1.5});
[[maybe_unused]] const bool drawn =
    bench::comparePair({"PdfListEdition100Pages", {"SpoolListEdition100Pages"}, 3.0});

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
