/*
 * Prints an invoice from its footer window and reads the resulting PDF back as text to check what
 * was printed. The fixture fills the global engineServices() with loaders for the layout and
 * heading files under PRINT_DATA and with an output whose QPrinter writes a PDF, while a responder
 * stands in for the print dialog and picks printer or screen. One test prints straight to the PDF;
 * the other goes through the preview window once the footer has been deleted. The services point
 * into the fixture, so TearDown empties them before it goes.
 */
#include "FooterWindowFixture.h"

#include "core/messages/ModalSeam.h"
#include "platform/print/QtPrinter.h"
#include "printing/Edition.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LayoutLanguage.h"
#include "printing/layouts/HeadingsSource.h"
#include "printing/layouts/LayoutText.h"
#include "printing/preview/frmVisu.h"

#include <QToolButton>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace printing;

// A file that cannot be opened gives a null string and no error, so a wrong PRINT_DATA path shows
// up only later, in what is parsed from it.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The footer printing on the invoice layout delivered with the program, to
// a PDF file standing for the careful printer.
class FooterPrintTest : public FooterWindowTest {
protected:
    void SetUp() override
    {
        FooterWindowTest::SetUp();
        QStringList faults;
        headings = parseHeadingsSource(readText(QStringLiteral(PRINT_DATA "ParamRub.txt")), faults);
        pdf = dir.filePath(QStringLiteral("facture.pdf"));
        EngineServices& s = engineServices();
        s.language = &language;
        // The number is ignored: type FACTURE reads standard/FACTURE-1.txt whatever is asked. The
        // optional returned always holds a layout, even one parsed from an empty text.
        s.loadLayout = [](const QString& type, int) {
            QStringList layoutFaults;
            const QString folder = QStringLiteral(PRINT_DATA "standard/");
            return std::optional<Layout>(parseLayoutText(readText(folder + type + QStringLiteral("-1.txt")), folder, layoutFaults));
        };
        // Searches the headings parsed above on each call; the first type with that code wins, and
        // an unknown code gives an empty optional.
        s.loadEditionType = [this](const QString& type) {
            for (const SourceType& t : headings.types)
                if (t.code == type)
                    return std::optional<EditionType>(t.record);
            return std::optional<EditionType>();
        };
        s.drivers.insert(QLatin1Char(kOutputPrinter), &output);
    }
    void TearDown() override
    {
        // Drops the pointers to language and output and the lambda holding this, which would
        // dangle in the global once the fixture is destroyed.
        engineServices() = EngineServices();
        FooterWindowTest::TearDown();
    }

    QString pdfText() const
    {
        QProcess p;
        // The final "-" sends the text to standard output instead of a file. If pdftotext is not
        // on the path the process does not start and the result is empty, so the text checks fail
        // rather than pass.
        p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    HeadingsSource headings;
    QString pdf;
    language::LayoutLanguage language;
    // The lambda reads pdf when it runs, not when the member is built, so the path set in SetUp is
    // the one used provided no printer is made earlier.
    PrinterOutput output{[this] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        return platformprint::wrap(std::move(p));
    }};
};

TEST_F(FooterPrintTest, ThePrintButtonSavesOpensTheDialogOnTheInvoiceKindAndPrintsIt)
{
    std::vector<LigneDocument> lignes = {priced(1, 60, 80, 100, 1), priced(2, 100, 120, 150, 2)};
    lignes[0].Libelle = QStringLiteral("Parpaings de 20");
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lignes);
    std::vector<PrintDialogRequest> asked;
    modal::ScopedResponder<PrintDialogRequest> dialog([&](const PrintDialogRequest& r) {
        asked.push_back(r);
        return PrintDialogRequest::Choice{true, QLatin1Char(kOutputPrinter), 1, 1};
    });
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    typeInto(FooterField::RG, QStringLiteral("5"));
    pied->Bouton_Click(1);
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F0002"), QStringLiteral("RG")).toDouble(), 5)
        << "saved first: " << texts.join(QLatin1Char('|')).toStdString();
    // One request exactly, and of kind FACTURE although the footer was opened as FACCLI.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].typeParam, QStringLiteral("FACTURE"));
    ASSERT_TRUE(QFile::exists(pdf)) << texts.join(QLatin1Char('|')).toStdString();
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("F0002"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Parpaings de 20"))) << text.toStdString();
    EXPECT_FALSE(pied->isVisible()) << "the windows close after printing";
}

// The document's windows close once it has printed; its screen preview
// stays, and its print button prints the document from there.
TEST_F(FooterPrintTest, ThePreviewPrintsTheDocumentAfterTheFooterIsGone)
{
    installPreview();
    // Set here and not in SetUp, as only this test prepares pages for the screen; TearDown clears
    // it with the other services.
    engineServices().device = output.pageDevice();
    std::vector<LigneDocument> lignes = {priced(1, 60, 80, 100, 1)};
    lignes[0].Libelle = QStringLiteral("Parpaings de 20");
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lignes);
    modal::ScopedResponder<PrintDialogRequest> dialog(
        [](const PrintDialogRequest&) { return PrintDialogRequest::Choice{true, QLatin1Char(kOutputScreen), 1, 1}; });
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    pied->Bouton_Click(1);
    QPointer<frmVisu> preview = previewWindow();
    ASSERT_TRUE(preview && preview->isVisible()) << texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(preview->Bouton[frmVisu::PrintDocument]->isVisible());
    EXPECT_FALSE(QFile::exists(pdf));

    // The body deletes its footer with it when the header unloads.
    pied->deleteLater();
    // No event loop runs between these lines, so the deferred deletion has to be dispatched by
    // hand before the pointer can be seen to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(pied);
    ASSERT_TRUE(preview && preview->isVisible());

    // Emptied so that the count below covers the confirmation question alone.
    texts.clear();
    QTest::mouseClick(preview->Bouton[frmVisu::PrintDocument], Qt::LeftButton);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Confirmez-vous l'impression du document actuel ?")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QFile::exists(pdf)) << texts.join(QLatin1Char('|')).toStdString();
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("F0002"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Parpaings de 20"))) << text.toStdString();
}

} // namespace
