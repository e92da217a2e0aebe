/*
 * Times the engine's printing of the large estimate against a replay of the same drawing in plain
 * Qt. The engine benchmarks register the PDF driver and hand over to runEdition. For the bare one,
 * a Recorder wraps that driver during a single untimed print and keeps each page's rectangles and
 * texts, which the benchmark then draws with its own painter. Ending an edition empties the
 * engine's services, so the driver has to be registered again before each run.
 */
#include "EstimateFixture.h"
#include "documents/printvalues/DocumentPrintAnswers.h"
#include "platform/print/QtPrinter.h"
#include "printing/drawing/BlockPainter.h"
#include "printing/drawing/PrinterOutput.h"
#include "support/Pairs.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <benchmark/benchmark.h>

// A 10,000-line estimate on the delivered estimate layout, its values asked
// of the document: laid out silently (the script, the formulas and the
// pages, nothing drawn) and printed to a PDF file, next to a bare QPrinter
// drawing the same texts and frames at the same places on as many pages,
// with no engine, layout or script in between.
namespace {

using namespace printing;
using namespace bench::printvalues;

std::unique_ptr<QPrinter> pdfPrinter(const QString& file)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(QDir(estimate().dir.path()).filePath(file));
    p->setPageSize(QPageSize(QPageSize::A4));
    // With no margins the painter's origin is the corner of the paper, so recorded positions need
    // scaling but no offset.
    p->setPageMargins(QMarginsF(0, 0, 0, 0));
    return p;
}

// One thing drawn on a page. The item number indexes the layout's items, and with them the fonts
// and ascents the bare benchmark builds in the same order.
struct Drawn {
    QRectF rect;        // layout units
    QString text;       // none for a frame or a line
    int item = 0;
};

// Passes everything to the PDF output and keeps what each page showed.
class Recorder : public OutputDriver {
public:
    explicit Recorder(OutputDriver& inner) : inner_(inner) {}
    QList<QList<Drawn>> pages;
    const Layout* layout = nullptr;

    bool startDocument(PrintEngine& engine) override
    {
        // Only the latest document is kept, so printing twice through one recorder does not add up
        // the pages.
        pages.clear();
        return inner_.startDocument(engine);
    }
    bool startPage(PrintEngine& engine) override
    {
        pages.append(QList<Drawn>());
        return inner_.startPage(engine);
    }
    void drawBlock(PrintEngine& engine, int block, QPoint origin, const QStringList& values) override
    {
        const BlockToDraw b = blockToDraw(engine, block, origin, values);
        layout = b.layout;
        // Item positions are relative to the whole layout, so the block's own top is taken off:
        // with a block top of 100 and an origin at 300, an item at 110 lands at 310.
        const int dy = origin.y() - b.layout->blocks[block].top;
        qsizetype value = 0;
        for (int i : b.items) {
            const LayoutItem& item = b.layout->items[i];
            const QRectF r(QPointF(item.rect.left() + origin.x(), item.rect.top() + dy),
                           QPointF(item.rect.right() + origin.x(), item.rect.bottom() + dy));
            if (item.kind == kItemFrame || item.kind == kItemLine) {
                pages.last() << Drawn{r, QString(), i};
            } else if (isDataItem(item.kind)) {
                // The values list has entries only for items that carry one, in item order. The
                // index moves on even when the text is empty and dropped below, or later items
                // would show their neighbour's value.
                const QString text = carriesValue(item) ? values.value(value++) : item.text;
                if (!text.isEmpty())
                    pages.last() << Drawn{r, text, i};
            }
        }
        inner_.drawBlock(engine, block, origin, values);
    }
    bool endPage(PrintEngine& engine) override { return inner_.endPage(engine); }
    void endDocument(PrintEngine& engine) override { inner_.endDocument(engine); }
    void fillEmpty(PrintEngine& engine, const EmptySpace& space) override { inner_.fillEmpty(engine, space); }
    void abort() override { inner_.abort(); }
    PageDevice* pageDevice() override { return inner_.pageDevice(); }

private:
    OutputDriver& inner_;
};

PrinterOutput& pdfOutput()
{
    // Held by pointer and never deleted, so no destructor runs at exit, after the application
    // object in main is gone. The lambda makes a fresh printer at each call, on the same file
    // name.
    static PrinterOutput* output =
        new PrinterOutput([] { return platformprint::wrap(pdfPrinter(QStringLiteral("bench_estimate.pdf"))); });
    return *output;
}

void runLarge(benchmark::State& state, char output)
{
    DocumentPrintAnswers answers(estimate().base, QStringLiteral("DEVCLI"), kLargeCode, false);
    // Must come before runEdition, whose edition clears the drivers when it ends.
    engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &pdfOutput());
    runEdition(state, output, answers);
}

void SilentEstimate10000Lines(benchmark::State& state) { runLarge(state, kOutputSilent); }
void PdfEstimate10000Lines(benchmark::State& state) { runLarge(state, kOutputPrinter); }

// What the engine drew, recorded once by a run to the PDF file.
const Recorder& recorded()
{
    static Recorder* recorder = [] {
        auto* r = new Recorder(pdfOutput());
        DocumentPrintAnswers answers(estimate().base, QStringLiteral("DEVCLI"), kLargeCode, false);
        engineServices().drivers.insert(QLatin1Char(kOutputPrinter), r);
        // The temporary edition dies at the end of this statement, which resets the services; the
        // recorder stays and keeps its pages.
        EstimateEdition(kOutputPrinter, answers).print();
        return r;
    }();
    return *recorder;
}

void BarePdfEstimate10000Lines(benchmark::State& state)
{
    // Taken before the loop, so the recording print is not timed.
    const Recorder& r = recorded();
    QList<QFont> fonts;
    QList<qreal> ascents;
    for (auto _ : state) {
        std::unique_ptr<QPrinter> printer = pdfPrinter(QStringLiteral("bench_estimate_bare.pdf"));
        // Declared after the printer so that it is destroyed first, ending the document while the
        // printer still exists. Both go at the end of each iteration, so finishing the file is
        // timed too.
        QPainter painter(printer.get());
        // Layout units are 96 to the inch: at 1200 dots per inch k is 12.5, and a left edge of 96
        // becomes 1200 dots.
        const qreal k = printer->resolution() / 96.0;
        // Built in the first iteration only, since sizes and metrics need a printer; later
        // iterations reuse them.
        if (fonts.isEmpty())
            for (const LayoutItem& item : r.layout->items) {
                QFont f(item.fontName);
                // Points to device pixels: size 10 at 1200 dots per inch gives 166. The floor of 1
                // is there because Qt refuses a pixel size of zero.
                f.setPixelSize(std::max(1, int(item.fontSize * printer->resolution() / 72)));
                f.setBold(item.bold);
                f.setItalic(item.italic);
                fonts << f;
                ascents << QFontMetricsF(f, printer.get()).ascent();
            }
        for (qsizetype page = 0; page < r.pages.size(); ++page) {
            // The painter already starts on a first page, so a new one is asked for only between
            // pages.
            if (page > 0)
                printer->newPage();
            for (const Drawn& d : r.pages[page]) {
                const QRectF at(d.rect.left() * k, d.rect.top() * k, d.rect.width() * k, d.rect.height() * k);
                // A null text marks a frame or line; the recorder never keeps an empty text for a
                // data item, so the two cannot be confused.
                if (d.text.isNull()) {
                    painter.drawRect(at);
                    continue;
                }
                painter.setFont(fonts[d.item]);
                if (r.layout->items[d.item].displayFlags & kMultiLine)
                    painter.drawText(at, Qt::AlignLeft | Qt::TextWordWrap, d.text);
                else
                    painter.drawText(QPointF(at.left(), at.top() + ascents[d.item]), d.text);
            }
        }
    }
    state.counters["pages"] = double(r.pages.size());
}

BENCHMARK(SilentEstimate10000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(PdfEstimate10000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BarePdfEstimate10000Lines)->Unit(benchmark::kMillisecond);

// The names repeat those of the functions registered above, so a rename has to be made in both
// places.
[[maybe_unused]] const bool toPdf =
    bench::comparePair({"PdfEstimate10000Lines", {"BarePdfEstimate10000Lines"}, 2.0});
[[maybe_unused]] const bool silent = bench::comparePair({"SilentEstimate10000Lines", {"BarePdfEstimate10000Lines"}});

} // namespace
