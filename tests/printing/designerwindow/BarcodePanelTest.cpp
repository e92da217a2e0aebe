/*
 * Follows a barcode setting from the designer's panel to a printed page. The panel writes the
 * type, orientation and text flag into the item's barcode string and the window saves it; a print
 * run then loads that layout from the database and draws it to a PDF, whose image is decoded. Two
 * small classes feed the engine, one printing the block and the other giving the heading its
 * value. The engine's services and flags are global, so they are set before the run and reset in
 * TearDown().
 */
#include "PanelsFixture.h"
#include "../drawing/ZbarDecode.h"
#include "company/settings/EtatEdition.h"
#include "platform/print/QtPrinter.h"
#include "printing/designerwindow/BarcodePanel.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>

using namespace printing;

namespace {

// Ignores the script text it is given and prints Corps one time, so the page holds a single
// barcode to decode.
class CorpsOnce : public EditionLanguage {
public:
    bool run(PrintEngine& engine, const QString&) override
    {
        engine.ImprimeBlocs(QStringLiteral("Corps"));
        return true;
    }
};

// Answers a request for a heading with a fixed value, the one expected from the decoded page;
// other messages get an invalid QVariant.
class Headings : public PrintCallback {
public:
    QVariant FROMZUVIMPR(int msg, const QVariantList&) override
    {
        return msg == kCallHeading ? QVariant(QStringLiteral("D-0042")) : QVariant();
    }
};

// The three zones and the quote's code as a heading field, under them.
class BarcodePanelTest : public PanelsFixture {
protected:
    void extraItems(Layout& l) override
    {
        // Becomes item 3, the index the test uses.
        LayoutItem code = zone({300, 200}, {600, 290}, "Code du devis");
        code.kind = kItemHeading;
        code.heading = 1;
        l.items << code;
    }
    void TearDown() override
    {
        // The services hold pointers to the test body's language and output, which are gone by
        // now, and a lambda that reads db; they are cleared before the base class tears down.
        engineServices() = EngineServices();
        printFlags().barcodes = false;
        PanelsFixture::TearDown();
    }
};

void choose(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Clicks near the left edge, on the indicator, since the middle of a wide box can fall outside the
// part that reacts.
void tick(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

} // namespace

TEST_F(BarcodePanelTest, TheTypeOrientationAndTextFlagAreStoredAndTheFieldPrintsABarcodeOfItsValue)
{
    {
        // The window lives in an inner scope and is gone before the print, which works from the
        // stored row.
        frmParam d(db.get(), headings);
        open(d);
        click(d, {450, 250});
        ASSERT_EQ(d.state().selection, QList<int>({3}));
        // The button is there only when the shared setting allows it.
        EXPECT_FALSE(d.Bouton[13]->isVisible());
        // A hidden button cannot be clicked, so its handler is called directly.
        d.Bouton_Click(13);
        BarcodePanel* p = d.PanCodeBarre;
        ASSERT_TRUE(p->isVisible());
        EXPECT_EQ(p->LstCodesBarres->item(0)->text(), "Aucun");
        EXPECT_EQ(p->TxtCodeBarreNbre->text(), "0");

        choose(p->LstCodesBarres, "EAN 13");
        // EAN 13 takes 12 digits of data, the thirteenth being the check digit. Code 128 has no
        // fixed length and shows 0.
        EXPECT_EQ(p->TxtCodeBarreNbre->text(), "12");
        // Type, orientation and text flag: choosing orientation 3 and unticking the text turns
        // "5;0;1" into "5;3;0".
        EXPECT_EQ(d.state().layout.items[3].barcode, "5;0;1");
        tick(p->optOrientation[3]);
        tick(p->chkTexte);
        EXPECT_EQ(saved(d).items[3].barcode, "5;3;0");
        choose(p->LstCodesBarres, "Aucun");
        EXPECT_EQ(saved(d).items[3].barcode, "");

        // "Aucun" left the controls at their defaults.
        choose(p->LstCodesBarres, "Code 128");
        EXPECT_EQ(p->TxtCodeBarreNbre->text(), "0");
        EXPECT_EQ(d.state().layout.items[3].barcode, "4;0;1");
        tick(p->chkTexte);
        EXPECT_EQ(saved(d).items[3].barcode, "4;0;0");

        // Another item shows its own, without changing either.
        click(d, {60, 50});
        EXPECT_EQ(p->LstCodesBarres->currentRow(), 0);
        click(d, {450, 250});
        EXPECT_EQ(p->LstCodesBarres->currentItem()->text(), "Code 128");
        EXPECT_FALSE(p->chkTexte->isChecked());
        EXPECT_FALSE(d.state().modified);
    }

    const QString pdf = dir.filePath("code.pdf");
    CorpsOnce language;
    PrinterOutput output([&pdf] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageMargins(QMarginsF(0, 0, 0, 0));
        return platformprint::wrap(std::move(p));
    });
    printFlags().barcodes = true;
    EngineServices& s = engineServices();
    s.language = &language;
    s.loadLayout = [this](const QString& type, int number) { return readLayout(db.get(), type, number); };
    s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
    // Registered under the character that Sortie carries below, which ties the edition to this
    // output.
    s.drivers.insert(QLatin1Char(kOutputPrinter), &output);
    Headings form;
    DescriptionEdition edition;
    edition.TypeEdition = "DEVIS";
    edition.NumParam = 1;
    edition.Sortie = QLatin1Char(kOutputPrinter);
    edition.Feuille = &form;
    texts.clear();
    LanceEdition(edition);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('\n').toStdString();
    QProcess ppm;
    // With -singlefile the picture is named page.png, without a page number. If the tool is not
    // found, waitForFinished() fails and the test stops.
    ppm.start(QStandardPaths::findExecutable("pdftoppm"),
              {"-r", "150", "-png", "-singlefile", pdf, dir.filePath("page")});
    ASSERT_TRUE(ppm.waitForFinished(60000));
    EXPECT_EQ(drawingtest::decodeFile(dir.filePath("page.png")), "D-0042");
}
