#include "ExampleFixture.h"

#include "documents/printvalues/DocumentPrintAnswers.h"
#include "support/DeliveredLayoutsPdf.h"
#include "support/PrintedBody.h"

#include <QRegularExpression>

#include <memory>

namespace {

// A printed figure in cents: "2 240,04" gives 224004, "40,00 %" gives 4000.
std::optional<long long> cents(QString cell)
{
    static const QRegularExpression figure(QStringLiteral("^-?\\d{1,3}(?: \\d{3})*,\\d\\d(?: %)?$"));
    cell = cell.trimmed();
    if (!figure.match(cell).hasMatch())
        return std::nullopt;
    cell.remove(QStringLiteral(" %")).remove(QLatin1Char(' ')).remove(QLatin1Char(','));
    return cell.toLongLong();
}

// Half a cent rounds up, as the program rounds amounts.
long long roundedDivision(long long n, long long d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }

// One printed row of a line: its progress (100 % when it shows none), its
// quantity, unit price and amount, all in cents.
struct PrintedLine {
    QString row;
    long long progress = 10000;
    long long quantity = 0;
    long long price = 0;
    long long amount = 0;
};

// The rows that end with a quantity, a unit price and an amount, each column
// apart from the next by at least two spaces as `pdftotext -layout` reads it.
std::vector<PrintedLine> printedLines(const QStringList& body)
{
    std::vector<PrintedLine> lines;
    for (const QString& row : body) {
        const QStringList cells = row.split(QRegularExpression(QStringLiteral("\\s{2,}")));
        if (cells.size() < 4)
            continue;
        const qsizetype n = cells.size();
        const auto q = cents(cells[n - 3]);
        const auto p = cents(cells[n - 2]);
        const auto a = cents(cells[n - 1]);
        if (!q || !p || !a)
            continue;
        PrintedLine l{row};
        l.quantity = *q;
        l.price = *p;
        l.amount = *a;
        if (cells[n - 4].endsWith(QLatin1Char('%')))
            if (const auto avt = cents(cells[n - 4]))
                l.progress = *avt;
        lines.push_back(l);
    }
    return lines;
}

// The figure the first row that starts with `caption` ends with.
std::optional<long long> printedTotal(const QString& page, const QString& caption)
{
    for (QString row : page.split(QLatin1Char('\n'))) {
        row = row.trimmed();
        if (!row.startsWith(caption))
            continue;
        const QStringList cells = row.split(QRegularExpression(QStringLiteral("\\s{2,}")));
        if (cells.size() >= 2 && cells.first() == caption)
            return cents(cells.last());
    }
    return std::nullopt;
}

class PrintedLinesTest : public ExampleTest {
protected:
    void SetUp() override
    {
        ExampleTest::SetUp();
        delivered = std::make_unique<DeliveredLayoutsPdf>(dir.filePath(QStringLiteral("lines.pdf")));
    }
    void TearDown() override
    {
        delivered.reset();
        ExampleTest::TearDown();
    }

    std::unique_ptr<DeliveredLayoutsPdf> delivered;
};

} // namespace

// Every estimate, invoice and credit note of the demonstration company as
// its customer reads it: each row of a line multiplies out to the cent,
// quantity × unit price, times its progress on a progress invoice (40 % of
// 22 × 101,82 is 896,016, printed 896,02), and the rows add up to the
// total printed below them: the cumulated total of a progress invoice, the
// gross total before footer lines, else the total before VAT.
TEST_F(PrintedLinesTest, EveryPrintedLineMultipliesOutAndTheLinesAddUpToTheTotal)
{
    struct Document {
        QString table;
        QString code;
        QString kind;
    };
    std::vector<Document> documents;
    for (auto rs = rows(QStringLiteral("SELECT Code FROM Devis ORDER BY Code")); !rs->Eof(); rs->MoveNext())
        documents.push_back({QStringLiteral("Devis"), text(*rs, "Code"), QStringLiteral("DEVCLI")});
    for (auto rs = rows(QStringLiteral("SELECT Code, Avoir FROM Facture ORDER BY Code")); !rs->Eof(); rs->MoveNext())
        documents.push_back({QStringLiteral("Facture"), text(*rs, "Code"),
                             rs->Fields(QStringLiteral("Avoir")).Value().toBool() ? QStringLiteral("AVOIRCLI")
                                                                                   : QStringLiteral("FACCLI")});
    ASSERT_EQ(documents.size(), 18u);
    int checked = 0;
    for (const Document& d : documents) {
        SCOPED_TRACE(d.code.toStdString());
        DocumentPrintAnswers answers(base, d.kind, d.code, true);
        QString page = delivered->print(d.table == QLatin1String("Devis") ? QStringLiteral("DEVIS") : QStringLiteral("FACTURE"),
                                        &answers);
        page.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
        ASSERT_TRUE(page.contains(d.code)) << page.toStdString();

        QStringList stops{QStringLiteral("Total cumulé HT"), QStringLiteral("Total HT brut"), QStringLiteral("Base HT")};
        auto postes = rows(QStringLiteral("SELECT Libelle FROM %1Poste WHERE Code = '%2'").arg(d.table, d.code));
        for (; !postes->Eof(); postes->MoveNext())
            stops << text(*postes, "Libelle").trimmed();
        const std::vector<PrintedLine> lines = printedLines(printedBodyRows(page, stops));
        ASSERT_FALSE(lines.empty()) << page.toStdString();
        long long sum = 0;
        for (const PrintedLine& l : lines) {
            EXPECT_EQ(l.amount, roundedDivision(l.quantity * l.price * l.progress, 100LL * 10000))
                << l.row.toStdString();
            sum += l.amount;
            ++checked;
        }
        std::optional<long long> total = printedTotal(page, QStringLiteral("Total cumulé HT"));
        if (!total)
            total = printedTotal(page, QStringLiteral("Total HT brut"));
        if (!total)
            total = printedTotal(page, QStringLiteral("Total HT"));
        ASSERT_TRUE(total) << page.toStdString();
        EXPECT_EQ(sum, *total) << page.toStdString();
    }
    EXPECT_GT(checked, 80);
}
