/*
 * Prints a customer list from a layout script to a PDF file, then reads it page by page with
 * pdftotext. The records come from a test company that has the Client table; the layout, the
 * language and the output reach the engine through engineServices(). A test writes the script into
 * the layout and calls LanceEdition, which loads that layout and runs it. TearDown empties the
 * services again, as they point to members of the fixture.
 */
#include "DrawingFixture.h"
#include "platform/print/QtPrinter.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/language/LayoutLanguage.h"
#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace drawingtest;

namespace {

// A missing or stuck tool gives a text that fits no expected output, so the test fails and does
// not hang beyond a minute.
QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(program), args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<%1 did not run>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A customer list laid out by its script: a header and a footer
// registered for every page, one tall line per customer.
class ScriptedPdfTest : public SchemaCompanyTest {
protected:
    ScriptedPdfTest() : SchemaCompanyTest({QStringLiteral("Client")}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        // Two digits filled with zeros, so C02 comes before C10 when the codes are sorted as text.
        for (int i = 1; i <= 10; ++i)
            add(QStringLiteral("Client"),
                {{QStringLiteral("Code"), QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'))},
                 {QStringLiteral("Nom"), QStringLiteral("Client numéro %1").arg(i)}});
        pdf = dir.filePath(QStringLiteral("clients.pdf"));
        EngineServices& s = engineServices();
        s.language = &language;
        // The lambda reads the member when the edition starts, so a script set by the test after
        // SetUp is part of the layout returned. The name and number asked for are ignored.
        s.loadLayout = [this](const QString&, int) { return std::optional<Layout>(layout); };
        s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
        s.drivers.insert(QLatin1Char(kOutputPrinter), &output);
        edition.TypeEdition = QStringLiteral("CLIENT");
        edition.NumParam = 1;
        edition.Sortie = QLatin1Char(kOutputPrinter);

        // The blocks are stacked from the top: Entete covers 0 to 100, Ligne 100 to 300 and Pied
        // 300 to 360. An item belongs to the block that its top falls in, so the name at 110
        // prints 10 units below the top of each line.
        layout.blocks << block(QStringLiteral("Entete"), 100) << block(QStringLiteral("Ligne"), 200)
                      << block(QStringLiteral("Pied"), 60);
        layout.items << text(QStringLiteral("LISTE DES CLIENTS"), edges(20, 20, 400, 50));
        LayoutItem name = item(kItemFormula, edges(20, 110, 500, 140));
        // Clients is the list that the script creates, so the two names must agree.
        name.expression = QStringLiteral("Clients.Nom");
        layout.items << name;
        layout.items << text(QStringLiteral("BAS DE PAGE"), edges(20, 310, 400, 340));
        for (LayoutItem& i : layout.items)
            i.fontName = QStringLiteral("DejaVu Sans");
    }
    void TearDown() override
    {
        // Done before the base class cleans up and before the members go, so no service is left
        // with the address of a destroyed language or output.
        engineServices() = EngineServices();
        SchemaCompanyTest::TearDown();
    }
    QString pageText(int page)
    {
        // First and last page are the same, which limits the text to one page.
        return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                     QString::number(page), pdf, QStringLiteral("-")});
    }

    QString pdf;
    Layout layout;
    printing::language::LayoutLanguage language;
    DescriptionEdition edition;
    // The path is read when the printer is made, once SetUp has filled it.
    PrinterOutput output{[this] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageMargins(QMarginsF(0, 0, 0, 0));
        return platformprint::wrap(std::move(p));
    }};
};

TEST_F(ScriptedPdfTest, HeaderAndFooterAfterAPageChangePrintOnEveryPage)
{
    MessageRecorder messages;
    // Script lines are separated by carriage returns. The page change line comes before the loop,
    // so that header and footer are registered before the first customer prints.
    layout.script = QStringLiteral("Clients = LISTE Client\r"
                                   "(CHANGEMENT PAGE) IMPRIMER \"Entete...Pied\"\r"
                                   "POUR CHAQUE Clients\r"
                                   "  IMPRIMER Ligne\r"
                                   "BOUCLER");
    LanceEdition(edition);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();

    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runTool(QStringLiteral("pdfinfo"), {pdf}));
    ASSERT_TRUE(pages.hasMatch());
    // An A4 page is 1122 units high. Less 100 for the header and 60 for the footer, 962 are left,
    // room for four lines of 200, so ten customers take 4 + 4 + 2.
    EXPECT_EQ(pages.captured(1).toInt(), 3);
    int names = 0;
    for (int p = 1; p <= 3; ++p) {
        const QString words = pageText(p);
        EXPECT_TRUE(words.contains(QStringLiteral("LISTE DES CLIENTS"))) << p;
        EXPECT_TRUE(words.contains(QStringLiteral("BAS DE PAGE"))) << p;
        // Also fails on a page without customers: indexOf then gives -1, which is not above the
        // header's place.
        EXPECT_LT(words.indexOf(QStringLiteral("LISTE DES CLIENTS")), words.indexOf(QStringLiteral("Client numéro")))
            << p;
        names += int(words.count(QStringLiteral("Client numéro")));
    }
    // Added up over the pages, so a customer lost or printed twice at a page change alters the
    // total.
    EXPECT_EQ(names, 10);
}

} // namespace
