/*
 * Times a generated list edition on three outputs of the print engine, and the same pages drawn by
 * hand with QPainter. runEdition places a script, a layout and a PDF driver in the shared
 * engineServices(), and LanceEdition then works through them: the script moves along the records
 * and asks for blocks, and the block items take their values from the current record. The engine
 * cases differ only in the output letter, so their pairs show what recording and drawing add to
 * the layout work.
 */
#include "platform/print/QtPrinter.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"
#include "support/Pairs.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

// A 100-page list edition: a registered page header and footer, then one
// line of five fields per record, laid out silently, recorded to the spool
// for the screen and drawn into a PDF file on pages of the same size.
namespace {

using namespace printing;

constexpr int kLineHeight = 20;
constexpr int kHeader = 60;
constexpr int kFooter = 30;
// 1602 - 60 - 30 leaves 1512 units, and 1512 / 20 gives 75 whole lines with 12 units to spare. The
// edition therefore has 7,500 records for its 100 pages.
constexpr int kLinesPerPage = (1602 - kHeader - kFooter) / kLineHeight;
constexpr int kPages = 100;

// A list with no stored records: the position is the whole state, and each field is computed from
// it. The bookmark is that same position.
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
        // Any other name gives this number, so Qte, PU and Total print the same value, 15 for
        // record 12. The bare PDF side relies on it when it asks for a field with no name.
        return at * 1.25;
    }
};

class ListScript : public EditionLanguage {
public:
    Rows rows;
    bool run(PrintEngine& engine, const QString&) override
    {
        // The header and footer have to be given before the first line, so that page one has them
        // too.
        engine.ImprimeBlocs(QStringLiteral("Entete...Pied"), 1);
        // The loop counts with the position of the list itself, so the fields printed by each
        // block are those of the record just reached.
        for (rows.at = 0; rows.at < kPages * kLinesPerPage; ++rows.at)
            engine.ImprimeBlocs(QStringLiteral("Ligne"));
        return true;
    }
    // The same list answers to every name, including the Lignes used in the layout. It stays a
    // member of the script, and callers only borrow it.
    ScriptList* list(const QString&) override { return &rows; }
    QList<ScriptList*> openLists() override { return {&rows}; }
};

class Form : public PrintCallback {
public:
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        // Headings 1 to 3 become Rubrique 1 to Rubrique 3; any other message gets an invalid
        // QVariant.
        return msg == kCallHeading ? QVariant(QStringLiteral("Rubrique %1").arg(arg.value(0).toInt())) : QVariant();
    }
};

Layout listLayout()
{
    Layout l;
    // The item rectangles below count from the top of the first block, as if the blocks were
    // stacked: Entete covers 0 to 60, Ligne 60 to 80 and Pied 80 to 110. Changing a height or the
    // order moves items into another block.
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
    // This frame is 80 units high, so it spans the header and the line block under it.
    l.items << item(kItemFrame, QRect(0, 0, 760, kHeader + kLineHeight));
    const char* fields[] = {"Code", "Libelle", "Qte", "PU", "Total"};
    for (int f = 0; f < 5; ++f) {
        // Columns start at 10, 160, 310, 460 and 610, each 140 wide with a gap of 10. The last
        // three are numbers and get two decimals.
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
    // Made on first use, shared by later runs and never deleted; a plain static object would be
    // destroyed after the QGuiApplication of main.
    static PrinterOutput* output = new PrinterOutput([] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QDir::temp().filePath(QStringLiteral("bench_printing.pdf")));
        // 96 layout units make an inch, so the page is 8 by 16.6875 inches.
        p->setPageSize(QPageSize(QSizeF(768 / 96.0, 1602 / 96.0), QPageSize::Inch));
        p->setPageMargins(QMarginsF(0, 0, 0, 0));
        return platformprint::wrap(std::move(p));
    });
    return *output;
}

void runEdition(benchmark::State& state, char output)
{
    ListScript script;
    Form form;
    const Layout layout = listLayout();
    // The services now hold pointers and references to the locals of this function, which must
    // outlive every LanceEdition call.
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
    // Puts back empty services before the script, form and layout they refer to go out of scope.
    engineServices() = EngineServices();
}

// The floor of the PDF side: the same pages drawn straight with QPainter
// into the same kind of document, each line's five texts and its frame,
// with no engine, layout or value in between.
void BarePdf100Pages(benchmark::State& state)
{
    Rows rows;
    const QString header = QStringLiteral("Rubrique %1");
    for (auto _ : state) {
        std::unique_ptr<QPrinter> printer = [] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(QDir::temp().filePath(QStringLiteral("bench_printing_bare.pdf")));
            p->setPageSize(QPageSize(QSizeF(768 / 96.0, 1602 / 96.0), QPageSize::Inch));
            p->setPageMargins(QMarginsF(0, 0, 0, 0));
            return p;
        }();
        // Declared after the printer and so destroyed before it: the document is finished while
        // its device still exists, and within the timed iteration.
        QPainter painter(printer.get());
        // Turns layout units into printer dots. At 1200 dpi k is 12.5, and a line of 20 units is
        // 250 dots high.
        const qreal k = printer->logicalDpiY() / 96.0;
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(int(printer->logicalDpiY() * 10 / 72));
        painter.setFont(font);
        // drawText at a point places the baseline there, so the ascent is added to make the given
        // position the top of the text.
        const qreal ascent = QFontMetricsF(font, printer.get()).ascent();
        rows.at = 0;
        for (int page = 0; page < kPages; ++page) {
            if (page > 0)
                printer->newPage();
            for (int h = 1; h <= 3; ++h)
                painter.drawText(QPointF((10 + 200 * (h - 1)) * k, 10 * k + ascent), header.arg(h));
            for (int line = 0; line < kLinesPerPage; ++line, ++rows.at) {
                const qreal top = (kHeader + line * kLineHeight) * k;
                painter.drawRect(QRectF(0, top, 760 * k, kLineHeight * k));
                painter.drawText(QPointF(10 * k, top + 2 * k + ascent), rows.field(QStringLiteral("Code")).toString());
                // Text drawn at a point is not clipped to a column, so the label is cut to its
                // first 20 characters.
                painter.drawText(QPointF(160 * k, top + 2 * k + ascent),
                                 rows.field(QStringLiteral("Libelle")).toString().left(20));
                for (int f = 2; f < 5; ++f)
                    painter.drawText(QPointF((10 + 150 * f) * k, top + 2 * k + ascent),
                                     QString::number(rows.field(QString()).toDouble(), 'f', 2));
            }
            painter.drawText(QPointF(600 * k, (1602 - kFooter + 5) * k + ascent), QStringLiteral("Page %1").arg(page + 1));
        }
    }
    state.counters["pages"] = kPages;
}

void SilentListEdition100Pages(benchmark::State& state) { runEdition(state, 'A'); }
void SpoolListEdition100Pages(benchmark::State& state) { runEdition(state, 'E'); }
void PdfListEdition100Pages(benchmark::State& state) { runEdition(state, 'I'); }

BENCHMARK(SilentListEdition100Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(SpoolListEdition100Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(PdfListEdition100Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BarePdf100Pages)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool compared =
    bench::comparePair({"SpoolListEdition100Pages", {"SilentListEdition100Pages"}, 1.5});
[[maybe_unused]] const bool drawn =
    bench::comparePair({"PdfListEdition100Pages", {"SpoolListEdition100Pages"}, 3.0});
[[maybe_unused]] const bool floor =
    bench::comparePair({"PdfListEdition100Pages", {"BarePdf100Pages"}});
[[maybe_unused]] const bool inASecond = bench::timeGoal("PdfListEdition100Pages", 1.0);

// glibc moves its mmap and trim thresholds after each large free, so a
// side's time would depend on what ran before it: pinned, every side of a
// pair finds the same heap.
void pinAllocator()
{
    // 32 << 20 is 32 MB and 512 << 20 is 512 MB. Setting either threshold by hand also stops glibc
    // from adjusting them; the single arena makes all threads share one heap.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_ARENA_MAX, 1);
}

} // namespace

int main(int argc, char** argv)
{
    pinAllocator();
    // Qt reads this variable while the application object is built, so it is set before. A
    // platform chosen in the environment is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
