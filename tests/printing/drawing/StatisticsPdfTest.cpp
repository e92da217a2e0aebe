/*
 * Prints four customers' revenues and then the six statistics of that field, and compares the
 * PDF's text with amounts worked out by hand. One table drives both sides: SetUp makes a layout
 * row from each entry and the test expects the lines in the same order. The script lists the
 * customers first and prints the totals after the loop, once the values have been gone through.
 * The fixture lends its layout, language and output to engineServices(), which TearDown resets.
 */
#include "DrawingFixture.h"
#include "platform/print/QtPrinter.h"
#include "platform/runtime/Conversions.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/language/LayoutLanguage.h"
#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

using namespace drawingtest;

namespace {

// The label is printed at the left of the row, the flag goes into the item's valueFlags, and
// `printed` is the exact text expected beside the label.
struct Statistic {
    const char* label;
    int flag;
    const char* printed;
};

// The customers' revenue listed one per line, then each statistic of the
// designer's menu on a line of its own under its name. The amounts carry
// decimals and grouping, as the field's default format prints them.
const Statistic kStatistics[] = {
    {"Somme", 4, "3 699,25"},     {"Cumul", 8, "3 699,25"},   {"Nombre", 16, "4,00"},
    {"Moyenne", 32, "924,81"},    {"Minimum", 64, "-45,50"},  {"Maximum", 128, "2 500,00"},
};

class StatisticsPdfTest : public SchemaCompanyTest {
protected:
    StatisticsPdfTest() : SchemaCompanyTest({QStringLiteral("Client")}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        // They add up to 3699.25, and the average 924.8125 prints as 924,81. The negative amount
        // makes the minimum differ from zero and from the first value listed.
        const double revenues[] = {1234.5, 10.25, -45.5, 2500};
        int n = 0;
        // Braced lists are evaluated from left to right, so ++n in the code takes effect before n
        // is read for the name: C1 goes with "Client 1".
        for (double ca : revenues)
            add(QStringLiteral("Client"), {{QStringLiteral("Code"), QStringLiteral("C%1").arg(++n)},
                                           {QStringLiteral("Nom"), QStringLiteral("Client %1").arg(n)},
                                           {QStringLiteral("CA"), ca}});
        pdf = dir.filePath(QStringLiteral("stats.pdf"));
        EngineServices& s = engineServices();
        s.language = &language;
        s.loadLayout = [this](const QString&, int) { return std::optional<Layout>(layout); };
        s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
        s.drivers.insert(QLatin1Char(kOutputPrinter), &output);
        edition.TypeEdition = QStringLiteral("CLIENT");
        edition.NumParam = 1;
        edition.Sortie = QLatin1Char(kOutputPrinter);

        const int rows = int(std::size(kStatistics));
        // The line block covers 0 to 40, and Total follows with 40 units for each statistic, 240
        // in all. Adding an entry to the table makes the block grow with it.
        layout.blocks << block(QStringLiteral("Ligne"), 40) << block(QStringLiteral("Total"), 40 * rows);
        LayoutItem revenue = item(kItemObjectField, edges(300, 5, 500, 30));
        // The name the script gives its list; the expression is the field read from it.
        revenue.name = QStringLiteral("Clients");
        revenue.expression = QStringLiteral("CA");
        revenue.text = QStringLiteral("C.A. réalisé");
        revenue.format = QStringLiteral("#,0.00");
        layout.items << revenue;
        for (int r = 0; r < rows; ++r) {
            // 40 for the line block above, 40 for each earlier row and 5 of space: the third row,
            // r = 2, starts at 125.
            const int top = 40 + 40 * r + 5;
            layout.items << text(QString::fromUtf8(kStatistics[r].label), edges(20, top, 200, top + 25));
            // A copy of the listed field, so the statistic has the same source and format; its
            // place and its flag are what differ.
            LayoutItem s = revenue;
            s.rect = edges(300, top, 500, top + 25);
            s.valueFlags = kStatistics[r].flag;
            layout.items << s;
        }
        // Done last, so that the items added by the loop get the font too.
        for (LayoutItem& i : layout.items)
            i.fontName = QStringLiteral("DejaVu Sans");
    }
    void TearDown() override
    {
        engineServices() = EngineServices();
        SchemaCompanyTest::TearDown();
    }
    // simplified() reduces the padding that -layout puts between columns to one plain space,
    // giving "Somme 3 699,25", and blank lines are dropped. A tool that does not finish gives an
    // empty list, which fails the count of lines.
    QStringList printedLines()
    {
        QProcess p;
        p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(60000))
            return {};
        QStringList lines;
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (const QString t = line.simplified(); !t.isEmpty())
                lines << t;
        return lines;
    }

    QString pdf;
    Layout layout;
    printing::language::LayoutLanguage language;
    DescriptionEdition edition;
    PrinterOutput output{[this] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageMargins(QMarginsF(0, 0, 0, 0));
        return platformprint::wrap(std::move(p));
    }};
};

TEST_F(StatisticsPdfTest, EachStatisticPrintsWhatTheListedValuesGive)
{
    MessageRecorder messages;
    layout.script = QStringLiteral("Clients = LISTE Client\r"
                                   "POUR CHAQUE Clients\r"
                                   "  IMPRIMER Ligne\r"
                                   "BOUCLER\r"
                                   "IMPRIMER Total");
    LanceEdition(edition);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();

    const QStringList lines = printedLines();
    const int rows = int(std::size(kStatistics));
    // Four customers and six statistics make ten lines. The test stops here otherwise, since the
    // checks below index into the list.
    ASSERT_EQ(lines.size(), 4 + rows) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"1 234,50", "10,25", "-45,50", "2 500,00"}));
    double listed = 0;
    // Reads the printed texts back as numbers, so the sum is that of what the reader of the page
    // sees.
    for (const QString& line : lines.mid(0, 4))
        listed += runtime::CDbl(line);
    for (int r = 0; r < rows; ++r) {
        const Statistic& s = kStatistics[r];
        EXPECT_EQ(lines[4 + r], QStringLiteral("%1 %2").arg(QString::fromUtf8(s.label), QString::fromUtf8(s.printed)))
            << s.label;
    }
    // Takes what follows the first space of the "Somme" line, so the amount keeps its own grouping
    // space. The amounts end in quarters and halves, which a double holds exactly, so the two sums
    // can be compared closely.
    EXPECT_DOUBLE_EQ(runtime::CDbl(lines[4].section(QLatin1Char(' '), 1)), listed);
}

} // namespace
