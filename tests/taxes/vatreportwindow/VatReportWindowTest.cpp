/*
 * Drives the VAT report window as a user would, by typing in its fields and pressing keys, then
 * checks the messages, the work tables and the text of the printed PDF. The fixture installs
 * process-wide services (company, finance link, layouts, print engine) that point at its own
 * members, and removes them after each test. A test writes its documents first, opens the window,
 * prints, and reads the tables while the window still exists, because closing it empties them.
 */
#include "platform/print/QtPrinter.h"
#include "taxes/vatreportwindow/frmEditTVA.h"

#include "taxes/vatreport/VatReportFixture.h"

#include "company/lifecycle/BasesSociete.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/forms/FormTable.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "core/messages/ModalSeam.h"
#include "printing/Edition.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LayoutLanguage.h"
#include "printing/layouts/HeadingsSource.h"
#include "printing/layouts/LayoutStore.h"
#include "printing/layouts/LayoutText.h"
#include "schema/layouts/LayoutDatabase.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <vector>

using namespace printing;

namespace {

// Returns an empty string when the file cannot be opened, so the caller has to judge the result by
// what the parser makes of it.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

Layout standardLayout()
{
    // Parsing faults are recorded with EXPECT rather than ASSERT, because ASSERT cannot be used in
    // a function that returns a value. The layout is returned even when faults were found.
    QStringList faults;
    const QString folder = QStringLiteral(PRINT_DATA "standard/");
    Layout l = parseLayoutText(readText(folder + QStringLiteral("TVAENC-1.txt")), folder, faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    return l;
}

// The company in euros with its print layouts (the standard "TVAENC" one),
// the finance program's stand-in as the active link, and the print engine
// writing the careful printer's pages to a PDF file.
class VatReportWindowTest : public VatReportTest {
protected:
    VatReportWindowTest() : VatReportTest({QStringLiteral("DefSte"), QStringLiteral("SysPositFiches")}) {}

    void SetUp() override
    {
        VatReportTest::SetUp();
        // The services are global, so they are reset before the recorder is put in; whatever an
        // earlier test left would otherwise remain.
        resetCompanyServices();
        companyServices().termineTravail = [this](int travail) { ended << travail; };
        // The company's row has to exist before its settings are loaded on the next line.
        add(QStringLiteral("DefSte"), {{"RS", "Bâtiments Martin"}, {"DossierEuro", true}});
        ChargeParametresSociete();
        // Today's rates, which the deductible side reads.
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F"));
        // The layout database is created, opened and given its standard layout before it becomes
        // the active one, since the window refuses to open without a layout of its type.
        schema::writeDatabase(schema::layoutDatabase(), dir.filePath(QStringLiteral("PrmEdt.mdb")));
        layouts = OuvreBase({dir.filePath(QStringLiteral("PrmEdt.mdb"))});
        ASSERT_EQ(EnregistreParamEdition(layouts.get(), standardLayout(), QRect(0, 0, 750, 1060)), 1);
        setBaseEditions(layouts);
        setLienFinancier(finance);

        QStringList faults;
        headings = parseHeadingsSource(readText(QStringLiteral(PRINT_DATA "ParamRub.txt")), faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        pdf = dir.filePath(QStringLiteral("tva.pdf"));
        // The engine keeps plain pointers to language and output, which are members of this
        // fixture. TearDown must therefore clear the services before the fixture is destroyed.
        EngineServices& s = engineServices();
        s.language = &language;
        // Both arguments are ignored: printing uses the layout parsed from the text file, whereas
        // the window looks for its layouts in the database.
        s.loadLayout = [](const QString&, int) { return std::optional<Layout>(standardLayout()); };
        // Searches the parsed headings by type code and gives an empty optional when none matches.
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
        // The window goes first, while the services it may use on closing are still in place.
        // Closing may already have deleted it; the QPointer is then null and the delete below does
        // nothing.
        if (window)
            window->close();
        QCoreApplication::processEvents();
        delete window.data();
        engineServices() = EngineServices();
        // From here the global settings return to a neutral state, so that the next test does not
        // meet this one's link, layouts or VAT list.
        setLienFinancier(nullptr);
        forms::resetFormTable();
        setBaseEditions(nullptr);
        FermeBase(layouts);
        resetCompanyParameters();
        resetCompanyServices();
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        VatReportTest::TearDown();
    }

    // Returns null when the form refuses to open, which the tests of refusals expect. Otherwise
    // the window is made active, because keyboard focus and the simulated keys depend on it.
    frmEditTVA* open()
    {
        window = frmEditTVA::ActiveForm(nullptr);
        if (window) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
            QCoreApplication::processEvents();
        }
        return window;
    }
    // The indexes used here are 0 for the VAT type, 1 and 2 for the period, 4 for the layout
    // number and 5 for the printer. The window must be open.
    ctl::StdSais* field(int i) { return window->Saisie[size_t(i)]; }
    // Types into a field and leaves it with Tab, as the user does.
    void type(int i, const QString& text)
    {
        field(i)->setFocus();
        QCoreApplication::processEvents();
        // Selecting the whole text makes the typed characters replace the default value instead of
        // joining it.
        field(i)->selectAll();
        QTest::keyClicks(field(i), text);
        QTest::keyClick(field(i), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // The period, the VAT type and the careful printer chosen, then F2.
    QString print(const QString& from, const QString& to, const QString& vatType = QStringLiteral("C"))
    {
        type(0, vatType);
        type(1, from);
        type(2, to);
        type(5, QStringLiteral("I"));
        // Removing the earlier file ensures that the text read below comes from this printing and
        // not from a previous one.
        QFile::remove(pdf);
        QTest::keyClick(window, Qt::Key_F2);
        QCoreApplication::processEvents();
        QProcess p;
        // The final dash sends the text to standard output, and -layout keeps the columns of the
        // page. If the program is not found, the text comes back empty.
        p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // With this variable set, the whole extracted text is shown, which helps when an expected
        // string is not found.
        if (qEnvironmentVariableIsSet("SHOW_PDF_TEXT"))
            std::fprintf(stderr, "%s\n", qPrintable(text));
        return text;
    }
    // Asks the window for the table's name, so it cannot be called once the window is gone. A test
    // that reads the table after closing keeps the name beforehand.
    QList<QVariantMap> detailRows() { return rows(window->workTables().detail, QStringLiteral("NumLigne")); }
    QList<QVariantMap> monthRows() { return rows(window->workTables().summary, QStringLiteral("DebutMois")); }

    std::shared_ptr<dao::Database> layouts;
    // A QPointer because the window can be deleted by its own closing; it then becomes null
    // instead of dangling.
    QPointer<frmEditTVA> window;
    QList<int> ended;
    MessageRecorder messages;
    HeadingsSource headings;
    QString pdf;
    language::LayoutLanguage language;
    // The printer is made on demand, not with the fixture. The function reads pdf when it is
    // called, so the path given in SetUp is used although this member is built earlier.
    PrinterOutput output{[this] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        return platformprint::wrap(std::move(p));
    }};
};

TEST_F(VatReportWindowTest, OpensOnTodayWithTheDefaultLayout)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Edition TVA sur encaissements / décaissements"));
    EXPECT_EQ(field(0)->Text(), QStringLiteral("C"));
    // Only the first eight characters are compared, the length of a date such as 10/03/26, so
    // anything the field holds after them does not matter.
    EXPECT_EQ(field(1)->Text().left(8), QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    EXPECT_EQ(field(4)->Text(), QStringLiteral("1"));
    EXPECT_EQ(window->Label4->text(), QStringLiteral("TVA standard"));
    EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join('|'));
}

TEST_F(VatReportWindowTest, WithoutFinanceLinkOrLayoutNoWindowOpens)
{
    // SetUp has made everything ready, and the test takes away one condition at a time. The link
    // is put back before the layout is deleted, so the second refusal can only come from the
    // layout. Messages accumulate, hence index 1 for the second.
    setLienFinancier(nullptr);
    EXPECT_FALSE(open());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Le lien avec le financier n'est pas actif."))) << qPrintable(messages.texts[0]);
    EXPECT_EQ(messages.titles[0], QStringLiteral("Accès à ZUVKYB Financier"));

    setLienFinancier(finance);
    layouts->Execute(QStringLiteral("DELETE * FROM Param WHERE TypParam = 'TVAENC'"));
    EXPECT_FALSE(open());
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[1].startsWith(QStringLiteral("Aucun paramétrage d'édition n'a été"))) << qPrintable(messages.texts[1]);
    EXPECT_EQ(messages.titles[1], QStringLiteral("Edition TVA sur encaissements / décaissements"));
    // A refused opening still reports its end through termineTravail, with the same number as a
    // normal closing.
    EXPECT_TRUE(ended.contains(83));
}

TEST_F(VatReportWindowTest, CollectedVatOfAMonthIsComputedAndPrinted)
{
    // Seven receipts, of which four should give a row: F0001 in full, F0002 in two halves and half
    // of the credit note. The invoice on debits, the receipt of 0 and the one dated April must
    // leave no trace.
    invoice(QStringLiteral("F0001"));
    receipt(QStringLiteral("F0001"), 1200, QDate(2026, 3, 10));
    invoice(QStringLiteral("F0002"));
    receipt(QStringLiteral("F0002"), 600, QDate(2026, 3, 12));
    receipt(QStringLiteral("F0002"), 600, QDate(2026, 3, 20));
    Customer credit;
    credit.creditNote = true;
    invoice(QStringLiteral("AV01"), credit);
    receipt(QStringLiteral("AV01"), 600, QDate(2026, 3, 21));
    Customer debits;
    debits.tvaEnc = false;
    invoice(QStringLiteral("DEB1"), debits);
    receipt(QStringLiteral("DEB1"), 1200, QDate(2026, 3, 22));
    receipt(QStringLiteral("F0001"), 0, QDate(2026, 3, 23));
    receipt(QStringLiteral("F0001"), 1200, QDate(2026, 4, 2));     // after the period

    ASSERT_TRUE(open());
    const QString text = print(QStringLiteral("01/03/26"), QStringLiteral("31/03/26"));
    EXPECT_EQ(finance->asked, QStringList{QStringLiteral("C 2026-03-01 2026-03-31")});
    EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join('|'));

    const QList<QVariantMap> d = detailRows();
    ASSERT_EQ(d.size(), 4);
    const struct {
        const char* code;
        double ht2, tva2;
    } expected[] = {{"F0001", 1000, 200}, {"F0002", 500, 100}, {"F0002", 500, 100}, {"AV01", -500, -100}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d[i]["Code"].toString(), QString::fromLatin1(expected[i].code));
        EXPECT_DOUBLE_EQ(d[i]["HT2"].toDouble(), expected[i].ht2);
        EXPECT_DOUBLE_EQ(d[i]["Tva2"].toDouble(), expected[i].tva2);
    }
    const QList<QVariantMap> m = monthRows();
    ASSERT_EQ(m.size(), 1);
    EXPECT_DOUBLE_EQ(m[0]["Taux1"].toDouble(), 20);
    // The credit note is subtracted: 200 + 100 + 100 - 100 = 300 of VAT, on 1000 + 500 + 500 - 500
    // = 1500.
    EXPECT_DOUBLE_EQ(m[0]["Tva1"].toDouble(), 300);
    EXPECT_DOUBLE_EQ(m[0]["BaseTva1"].toDouble(), 1500);

    // The strings are converted from UTF-8 because several have accents. They cover the title, the
    // period, the detail lines, the monthly summary and the page number, so a block missing from
    // the page is noticed.
    for (const char* shown : {"Edition de la TVA sur encaissements", "Période du 01/03/26 au 31/03/26", "TVA collectée",
                              "F0001", "F0002", "AV01", "10/03/2026", "1 000,00", "-500,00", "Récapitulatif mensuel",
                              "01/03/2026", "20,00 %", "1 500,00", "300,00", "Page 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("DEB1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("TVA déductible"))) << text.toStdString();
}

TEST_F(VatReportWindowTest, BothSidesPrintAndAReversedPeriodIsSwapped)
{
    invoice(QStringLiteral("F0001"));
    receipt(QStringLiteral("F0001"), 1200, QDate(2026, 3, 10));
    supplierInvoice(QStringLiteral("A01"), 600);
    // 5 x 100 = 500 before tax and 100 of VAT at 20 %, the rate coming from the VAT list given in
    // SetUp. The payment of 600 covers the whole invoice.
    supplierLine(QStringLiteral("A01"), 1, 5, 100, 2);
    payment(QStringLiteral("A01"), 600, QDate(2026, 3, 15));

    ASSERT_TRUE(open());
    // The later date is typed first. The window puts the dates in order in its own field, and both
    // finance requests below carry them in that order.
    const QString text = print(QStringLiteral("31/03/26"), QStringLiteral("01/03/26"), QStringLiteral("E"));
    EXPECT_EQ(field(1)->Text().left(8), QStringLiteral("01/03/26"));
    EXPECT_EQ(finance->asked,
              QStringList({QStringLiteral("C 2026-03-01 2026-03-31"), QStringLiteral("F 2026-03-01 2026-03-31")}));
    for (const char* shown : {"TVA collectée", "F0001", "TVA déductible", "A01", "500,00", "100,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    // The tables hold the last side computed.
    ASSERT_EQ(detailRows().size(), 1);
    // The collected side is asked for first and the deductible side second, so the supplier's row
    // is the one left, although the PDF shows both.
    EXPECT_EQ(detailRows()[0]["Code"].toString(), QStringLiteral("A01"));
}

TEST_F(VatReportWindowTest, TheEleventhRateOfAPeriodIsOnlyInTheDetail)
{
    for (int i = 1; i <= 11; ++i) {
        Customer c;
        c.ttc = 1000 + 10 * i;
        c.byCode = {{2, {1000, 10.0 * i}}};
        c.rates = {{2, double(i)}};
        const QString code = QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0'));
        invoice(code, c);
        // The receipts fall on 1 to 11 June, so the rates appear in rising order and 11 % is the
        // one that finds the ten summary columns taken.
        receipt(code, c.ttc, QDate(2026, 6, i));
    }
    ASSERT_TRUE(open());
    const QString text = print(QStringLiteral("01/06/26"), QStringLiteral("30/06/26"));
    ASSERT_EQ(detailRows().size(), 11);
    EXPECT_DOUBLE_EQ(detailRows()[10]["Tva2"].toDouble(), 110);
    const QList<QVariantMap> m = monthRows();
    ASSERT_EQ(m.size(), 1);
    EXPECT_DOUBLE_EQ(m[0]["Taux10"].toDouble(), 10);
    // The eleventh invoice is printed in the detail with its VAT of 110,00, but the summary stops
    // at 10,00 %.
    EXPECT_TRUE(text.contains(QStringLiteral("F0011")) && text.contains(QStringLiteral("110,00")) && text.contains(QStringLiteral("10,00 %")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("11,00 %"))) << text.toStdString();
}

TEST_F(VatReportWindowTest, AnUnknownLayoutNumberIsRefusedAndClosingEmptiesTheTables)
{
    invoice(QStringLiteral("F0001"));
    receipt(QStringLiteral("F0001"), 1200, QDate(2026, 3, 10));
    ASSERT_TRUE(open());
    // Leaving the field is what triggers the check. The refused number is replaced by the previous
    // one, so the printing that follows uses layout 1.
    type(4, QStringLiteral("7"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Ce paramétrage n'existe pas !"))) << qPrintable(messages.texts[0]);
    EXPECT_EQ(field(4)->Text().trimmed(), QStringLiteral("1"));
    messages.texts.clear();

    print(QStringLiteral("01/03/26"), QStringLiteral("31/03/26"));
    // The name is copied now because the window may no longer exist after Escape, while the table
    // itself stays in the database.
    const QString detail = window->workTables().detail;
    EXPECT_EQ(rows(detail, QStringLiteral("NumLigne")).size(), 1);
    QTest::keyClick(window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // Closing may delete the window or only hide it; both count as closed.
    EXPECT_FALSE(window && window->isVisible());
    EXPECT_TRUE(rows(detail, QStringLiteral("NumLigne")).isEmpty());
    EXPECT_TRUE(ended.contains(83));
}

TEST_F(VatReportWindowTest, F4OnTheLayoutAsksThePrintDialogForTheNumberAndCopies)
{
    std::vector<PrintDialogRequest> asked;
    // Answers in place of the print dialog and records each request. It acts only while this
    // object lives, so it must be declared before the key is pressed.
    modal::ScopedResponder<PrintDialogRequest> dialog([&](const PrintDialogRequest& r) {
        asked.push_back(r);
        return PrintDialogRequest::Choice{true, QLatin1Char(kOutputPrinter), 1, 2};
    });
    ASSERT_TRUE(open());
    field(4)->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(field(4), Qt::Key_F4);
    QCoreApplication::processEvents();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].typeParam, QStringLiteral("TVAENC"));
    EXPECT_EQ(asked[0].numero, 1);
    // If no number of copies was given, value_or yields 0 and the check fails cleanly instead of
    // reading an empty optional.
    EXPECT_EQ(asked[0].exemplaires.value_or(0), 1);
    EXPECT_EQ(field(4)->Text().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(window->Label4->text(), QStringLiteral("TVA standard"));
}

TEST_F(VatReportWindowTest, AnErrorInTheComputationIsReportedWithItsPlace)
{
    invoice(QStringLiteral("F0001"));
    receipt(QStringLiteral("F0001"), 1200, QDate(2026, 3, 10));
    ASSERT_TRUE(open());
    // The table is dropped once the window is open, so the error arises in the computation itself
    // and not while opening.
    base->Execute(QStringLiteral("DROP TABLE Facture"));
    print(QStringLiteral("01/03/26"), QStringLiteral("31/03/26"));
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Edition TVA sur encaissements / décaissements (EC)")))
        << qPrintable(messages.texts.join('|'));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Erreur"));
    // A missing table is an error the program cannot go on after: the
    // computation stops and the window closes.
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("ne peut être poursuivie")));
    // The window closes during print, so the pointer may be null here and the work tables can no
    // longer be asked for through it.
    EXPECT_FALSE(window && window->isVisible());
    EXPECT_TRUE(ended.contains(83));
}

TEST_F(VatReportWindowTest, TextsFitAtEveryScale)
{
    // The form is made by the function passed in, not by open(), so window stays null and TearDown
    // has nothing to close.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("FrmEditTVA"),
                                                           [] { return frmEditTVA::ActiveForm(nullptr); });
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
}

} // namespace
