/*
 * Checks that a picture in a layout reaches the printed PDF and that printing, archiving and
 * replaying leave no file in the temporary folder. The fixture builds on the common one, redirects
 * the temporary folder, adds an image item to the invoice and replaces the recording printer with
 * one that writes a PDF; the tests then read back the picture sizes and list the folder.
 */
#include "ArchiveFixture.h"

#include "printing/drawing/PrinterOutput.h"
#include "support/PdfReadBack.h"
#include "support/TemporaryFolderAt.h"

#include <QImage>

#include <optional>

using namespace archivetest;

namespace {

// The program's own preview stays installed between editions.
class IdlePreview : public PrintCallback {
public:
    QVariant FROMZUVIMPR(int, const QVariantList&) override { return {}; }
};

// A layout whose image item carries a 48 x 24 picture, printed with the
// temporary folder pointed at a folder of the test.
class PrintedPicturesTest : public ArchiveTest {
protected:
    // The base setup comes first: it checks the directory and installs the services changed here.
    void SetUp() override
    {
        ArchiveTest::SetUp();
        temp.emplace(dir.filePath(QStringLiteral("tmp")));
        // Saved beside the watched "tmp" folder, not in it, so the source is not counted as a
        // leftover.
        const QString source = dir.filePath(QStringLiteral("photo.bmp"));
        QImage photo(48, 24, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        ASSERT_TRUE(photo.save(source, "BMP"));
        LayoutItem picture = item(kItemImage, QRect(QPoint(550, 15), QPoint(690, 65)));
        picture.imageFile = source;
        Layout layout = invoiceLayout();
        layout.items << picture;
        // Same type and number as the invoice saved by the base setup, so editions now print the
        // layout with the picture.
        ASSERT_EQ(EnregistreParamEdition(layouts.get(), layout, QRect(0, 0, 750, 1060)), 1);
        engineServices().preview = &preview;
        engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &pdfOutput);
        invoice(3);
    }
    void TearDown() override
    {
        // The base teardown releases the spool, so the temporary folder stays redirected until it
        // is done.
        ArchiveTest::TearDown();
        temp.reset();
    }

    QStringList leftInTemp() const { return temp->files(); }
    QString pdf() const { return dir.filePath(QStringLiteral("facture.pdf")); }
    // Width and height of each picture of the document.
    QStringList pictureSizes() const
    {
        QStringList sizes;
        for (const QString& line : pdfImages(pdf())) {
            const QStringList columns = line.simplified().split(QLatin1Char(' '));
            // The fourth and fifth columns are width and height. A shorter line is kept whole, so
            // that it shows in the failed comparison.
            sizes << (columns.size() >= 5 ? columns[3] + QLatin1Char('x') + columns[4] : line);
        }
        return sizes;
    }

    // Optional because its path depends on `dir` and it must start and end at chosen moments.
    std::optional<TemporaryFolderAt> temp;
    IdlePreview preview;
    PrinterOutput pdfOutput{[this] { return pdfPrinter(pdf()); }};
};

} // namespace

TEST_F(PrintedPicturesTest, APrintShowsThePictureAndLeavesNoCopyOfItBehind)
{
    MessageRecorder messages;
    // The second print shows that the first left nothing in its way.
    for (int print = 1; print <= 2; ++print) {
        SCOPED_TRACE(print);
        DescriptionEdition e = edition;
        e.Sortie = QLatin1Char(kOutputPrinter);
        LanceEdition(e);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(pictureSizes().join(QLatin1Char(' ')).toStdString(), "48x24");
        EXPECT_EQ(leftInTemp(), QStringList());
    }
}

TEST_F(PrintedPicturesTest, AnArchivedPrintAndItsReplayLeaveNoCopyOfThePictureBehind)
{
    MessageRecorder messages;
    archive();
    // Checked before the replay too, so that a leftover can be traced to the step that made it.
    EXPECT_EQ(leftInTemp(), QStringList());
    restore(QLatin1Char(kOutputPrinter));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pictureSizes().join(QLatin1Char(' ')).toStdString(), "48x24");
    EXPECT_EQ(leftInTemp(), QStringList());
}
