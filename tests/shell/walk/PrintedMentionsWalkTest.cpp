#include "InvoiceWalk.h"

#include "core/messages/OpenFileRequest.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ctl/StdBout.h"
#include "platform/dao/Types.h"
#include "platform/print/InstalledPrinters.h"
#include "printing/Edition.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/printers/PrinterSettings.h"
#include "purchasing/orderwindow/frmCdeFour.h"
#include "purchasing/orderwindow/frmPiedCdeFour.h"
#include "support/PdfReadBack.h"

#include <QRegularExpression>

namespace {

// The demonstration company's pieces as its customers receive them: each
// opened from the menu, printed on "PDF (fichier)" with Ctrl+F3 and read back.
class PrintedMentionsWalkTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        home = root.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Documents")));
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            saved.append({name, qgetenv(name)});
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
        printing::setWindowsSettingsPath(QString());
        platformprint::setPrinterSource([] { return QList<platformprint::InstalledPrinter>(); });
        printing::installPrinterOutput();
    }
    void TearDown() override
    {
        WalkTest::TearDown();
        platformprint::setPrinterSource(nullptr);
        printing::setEditionPrinter(printing::PrinterEntry());
        printing::setWindowsSettingsPath(QString());
        for (const auto& [name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    // The document `code` opened from "Rédaction de devis" (array "QuotDev")
    // or "Rédaction de facture" ("QuotFac"), printed to a PDF file: the text
    // of its pages, spaces simplified; empty when it did not print.
    QString printed(const char* menu, const QString& code)
    {
        EscapeAnswers answers;
        ModalCloser closer;
        window->action(QString::fromLatin1(menu), 0)->trigger();
        QCoreApplication::processEvents();
        auto* header = qobject_cast<frmDFEntete*>(shownWindow("frmDFEntete"));
        if (!header)
            return QString();
        QApplication::setActiveWindow(header->window());
        ctl::StdSais* field = header->field(HeaderField::Code);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : header, Qt::Key_F2);
        if (!waitUntil([] { return shownWindow("frmDFCorps") != nullptr; }))
            return QString();
        QWidget* body = shownWindow("frmDFCorps");
        QApplication::setActiveWindow(body->window());

        modal::ScopedResponder<printing::PrintDialogRequest> dialog([](const printing::PrintDialogRequest& r) {
            return printing::PrintDialogRequest::Choice{true, QLatin1Char(printing::kOutputPrinter), r.numero, 1};
        });
        const QString pdf = home + QStringLiteral("/Documents/") + code + QStringLiteral(".pdf");
        modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest&) { return pdf; });
        QWidget* target = QApplication::focusWidget() && QApplication::focusWidget()->window() == body->window()
                              ? QApplication::focusWidget()
                              : body;
        QTest::keyClick(target, Qt::Key_F3, Qt::ControlModifier);
        EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
        closeAllButMain();
        if (!QFile::exists(pdf))
            return QString();
        QString text = pdfTextOnce(pdf);
        text.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
        QStringList rows;
        for (const QString& r : text.split(QLatin1Char('\n')))
            rows << r.simplified();
        return rows.join(QLatin1Char('\n'));
    }

    // The row that starts with `caption`, or "".
    static QString row(const QString& page, const QString& caption)
    {
        for (const QString& r : page.split(QLatin1Char('\n')))
            if (r.startsWith(caption))
                return r;
        return QString();
    }

    QString home;
    QList<std::pair<const char*, QByteArray>> saved;
};

// SIRET 41852367900024: SIREN 418523679 = 97 × 4314677 + 10, key
// (12 + 3 × 10) mod 97 = 42. The note of "Renseignements généraux" closes
// the estimate, the invoice and the credit note alike.
TEST_F(PrintedMentionsWalkTest, EstimateInvoiceAndCreditNoteCarryTheVatNumberAndTheCompanysNote)
{
    start();
    const struct {
        const char* menu;
        const char* code;
        const char* title;
    } pieces[] = {{"QuotDev", "DV26001", "DEVIS"}, {"QuotFac", "FA26004", "FACTURE N° FA26004"},
                  {"QuotFac", "FA26006", "AVOIR N° FA26006"}};
    for (const auto& p : pieces) {
        SCOPED_TRACE(p.code);
        const QString page = printed(p.menu, QString::fromLatin1(p.code));
        ASSERT_TRUE(page.contains(QString::fromUtf8(p.title))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("SIRET 41852367900024 - N° TVA intracommunautaire FR42418523679")))
            << page.toStdString();
        for (const char* mention :
             {"Pénalités de retard : taux d'intérêt de la Banque centrale européenne majoré de 10 points",
              "paiement : 40 €.", "Assurance décennale : Mutuelle des Bâtisseurs de l'Ouest"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(mention))) << mention << "\n" << page.toStdString();
        // Each of the note's lines starts a line of its own.
        EXPECT_FALSE(row(page, QStringLiteral("Indemnité forfaitaire pour frais de recouvrement")).isEmpty())
            << page.toStdString();
    }
}

// The supplier order carries the same number beside the SIRET (SIREN
// 418523679, key 42 as above): opened from "Commande fournisseur", validated
// with F2 and printed from its footer with F3 on "PDF (fichier)".
TEST_F(PrintedMentionsWalkTest, SupplierOrderCarriesTheVatNumberBesideTheSiret)
{
    start();
    auto base = companyDatabase();
    ASSERT_TRUE(base);
    auto suppliers = base->OpenRecordset(QStringLiteral("SELECT Code FROM Fournisseur ORDER BY Code"), dao::dbOpenSnapshot);
    ASSERT_FALSE(suppliers->Eof());
    base->Execute(QStringLiteral("INSERT INTO CmdFou (Code, CodeFou, DateCmd, CalculEuro, TotalHT) "
                                 "VALUES ('CF000009', '%1', #2026-03-02#, True, 0)")
                      .arg(suppliers->Fields(0).Value().toString()));

    EscapeAnswers answers;
    window->action(QStringLiteral("QuotCdeFou"), 0)->trigger();
    QCoreApplication::processEvents();
    QPointer<frmCdeFour> order;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* found = qobject_cast<frmCdeFour*>(w); found && found->isVisible())
            order = found;
    ASSERT_TRUE(order);
    QApplication::setActiveWindow(order->window());
    ctl::StdSais* code = order->Saisie[frmCdeFour::kCode];
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("CF000009"));
    QTest::keyClick(code, Qt::Key_Tab);

    modal::ScopedResponder<printing::PrintDialogRequest> dialog([](const printing::PrintDialogRequest& r) {
        return printing::PrintDialogRequest::Choice{true, QLatin1Char(printing::kOutputPrinter), r.numero, 1};
    });
    const QString pdf = home + QStringLiteral("/Documents/CF000009.pdf");
    modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest&) { return pdf; });
    bool footerShown = false;
    QTimer footer;
    QObject::connect(&footer, &QTimer::timeout, [&] {
        frmPiedCdeFour* pied = order ? order->pied() : nullptr;
        if (!pied || !pied->isVisible())
            return;
        footer.stop();
        footerShown = true;
        QTest::keyClick(pied, Qt::Key_F3);
        QTest::mouseClick(pied->Bouton[frmPiedCdeFour::kQuitter], Qt::LeftButton);
    });
    footer.start(5);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : order.data(), Qt::Key_F2);
    footer.stop();
    ASSERT_TRUE(footerShown) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
    {
        ModalCloser closer;
        closeAllButMain();
    }
    ASSERT_TRUE(QFile::exists(pdf)) << answers.texts.join(QLatin1Char('|')).toStdString();
    QString page = pdfTextOnce(pdf);
    page.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    QStringList rows;
    for (const QString& r : page.split(QLatin1Char('\n')))
        rows << r.simplified();
    page = rows.join(QLatin1Char('\n'));
    ASSERT_TRUE(page.contains(QStringLiteral("Commande fournisseur"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("SIRET 41852367900024 - N° TVA intracommunautaire FR42418523679")))
        << page.toStdString();
}

// The credit note's designation is longer than its column: it goes on below,
// its amount on its last line, and the customer reads which invoice it
// credits. The credit note and the deposit invoice, one line each, end on
// their one page, the company's note at their foot.
TEST_F(PrintedMentionsWalkTest, ALongDesignationWrapsAndAShortInvoiceEndsOnItsOnePage)
{
    start();
    auto base = companyDatabase();
    ASSERT_TRUE(base);
    for (const char* code : {"FA26006", "FA26001"}) {
        SCOPED_TRACE(code);
        const QString page = printed("QuotFac", QString::fromLatin1(code));
        ASSERT_TRUE(page.contains(QString::fromLatin1(code))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Page 1"))) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("Page 2"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Assurance décennale"))) << page.toStdString();
        auto line = base->OpenRecordset(QStringLiteral("SELECT Libelle FROM FactureLigne WHERE Code = '%1' AND NumLig > 0")
                                            .arg(QString::fromLatin1(code)),
                                        dao::dbOpenSnapshot);
        ASSERT_FALSE(line->Eof());
        const QString typed = line->Fields(0).Value().toString().simplified();
        EXPECT_TRUE(QString(page).replace(QLatin1Char('\n'), QLatin1Char(' ')).contains(typed))
            << typed.toStdString() << "\n" << page.toStdString();
    }
    // Its figures on the last line of the designation.
    const QString avoir = printed("QuotFac", QStringLiteral("FA26006"));
    QString last;
    for (const QString& r : avoir.split(QLatin1Char('\n')))
        if (r.contains(QStringLiteral("16/11/2026)")))
            last = r;
    EXPECT_TRUE(last.endsWith(QStringLiteral("16/11/2026) 1,00 150,00 150,00"))) << avoir.toStdString();
}

// The chain of the extension: FA26002 bills 40 % of estimate DV26002, then
// FA26003 75 %. Each line prints as the estimate priced it: the trench work
// "Fouille en rigole", 8 m³ at 105,20, is at 75 % 8 × 105,20 × 0,75 = 631,20
// on FA26003 (and 8 × 105,20 × 0,40 = 336,64 on FA26002); the footing,
// 22 m at 101,82, is at 40 % 22 × 101,82 × 0,40 = 896,016, printed 896,02
// (not 22 × a unit price of 40,73 = 896,06), and at 75 % 1 680,03. The first
// invoice of the chain says it follows none, though it holds only works; a
// retention leaves one net to pay.
TEST_F(PrintedMentionsWalkTest, ProgressInvoicesPrintTheEstimatesQuantityAndPriceAndOneNet)
{
    start();
    const QString second = printed("QuotFac", QStringLiteral("FA26003"));
    ASSERT_TRUE(second.contains(QStringLiteral("FACTURE N° FA26003"))) << second.toStdString();
    EXPECT_EQ(row(second, QStringLiteral("Fouille en rigole")).toStdString(),
              "Fouille en rigole et évacuation des terres 75,00 % 8,00 105,20 631,20")
        << second.toStdString();
    EXPECT_EQ(second.count(QStringLiteral("Net à payer")), 1) << second.toStdString();
    EXPECT_EQ(row(second, QStringLiteral("Semelle filante")).toStdString(),
              "Semelle filante béton armé 50x30 75,00 % 22,00 101,82 1 680,03")
        << second.toStdString();
    // 5 % of 5 859,90 = 292,995, 293,00 held back: 5 859,90 − 293,00 to pay.
    for (const char* whole : {"Total TTC 5 859,90", "Retenue de garantie (5 %) 293,00", "Net à payer 5 566,90"})
        EXPECT_EQ(row(second, QString::fromUtf8(whole).section(QLatin1Char(' '), 0, 1)).toStdString(), whole);
    EXPECT_FALSE(second.contains(QStringLiteral("Net après retenue"))) << second.toStdString();

    const QString first = printed("QuotFac", QStringLiteral("FA26002"));
    ASSERT_TRUE(first.contains(QStringLiteral("FACTURE N° FA26002"))) << first.toStdString();
    EXPECT_EQ(row(first, QStringLiteral("Fouille en rigole")).toStdString(),
              "Fouille en rigole et évacuation des terres 40,00 % 8,00 105,20 336,64")
        << first.toStdString();
    EXPECT_EQ(row(first, QStringLiteral("Semelle filante")).toStdString(),
              "Semelle filante béton armé 50x30 40,00 % 22,00 101,82 896,02")
        << first.toStdString();
    EXPECT_EQ(row(first, QStringLiteral("Déjà facturé HT")).toStdString(), "Déjà facturé HT (situations précédentes) 0,00")
        << first.toStdString();
}

} // namespace
