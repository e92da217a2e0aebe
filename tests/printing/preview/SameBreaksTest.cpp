/*
 * Checks that a long text wraps at the same words in the preview and in print. One block with a
 * narrow multi-line field is shown on the screen, then the same page is printed to a PDF. The PDF
 * gives the position of its words, which are grouped into lines and scaled to pixels; the preview
 * gives a picture in which the right end of the ink is searched for at the same heights. The two
 * ends must agree for each line.
 */
#include "PreviewFixture.h"

#include "platform/print/QtPrinter.h"
#include "printing/drawing/PrinterOutput.h"
#include "support/MessageRecorder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace previewtest;

namespace {

QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(program), args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<%1 did not run>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A word of the PDF, in points.
struct Word {
    QString text;
    double left, top, right, bottom;
};

// The -bbox option makes pdftotext write one element a word with its corners. The expression
// captures the corners first and the text last, hence group 5 for the text.
QList<Word> pdfWords(const QString& pdf)
{
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    }
    return words;
}

// The PDF's words, one line of text an entry, in pixels of 96 a inch.
QList<QList<Word>> pdfLines(const QString& pdf)
{
    QList<QList<Word>> lines;
    for (Word w : pdfWords(pdf)) {
        // There are 72 points in an inch, so a word 30 points from the left lands at pixel 40.
        for (double* v : {&w.left, &w.top, &w.right, &w.bottom})
            *v *= 96.0 / 72;
        // Words belong to the same line while their tops stay within 2 pixels of its first word.
        // This relies on the words arriving line by line.
        if (lines.isEmpty() || std::abs(lines.last().first().top - w.top) > 2)
            lines.append(QList<Word>());
        lines.last().append(w);
    }
    return lines;
}

// The right end of the ink of a picture between two heights.
int inkRight(const QImage& page, int top, int bottom, int left, int right)
{
    // Stays at -1 when no dark pixel is found, which the last check of the test uses to mean
    // empty.
    int end = -1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (qGray(page.pixel(x, y)) < 128)
                end = std::max(end, x);
    return end;
}

class SameBreaksTest : public PreviewTest {
protected:
    void SetUp() override
    {
        // The base set-up fills the services and the layout; the lines below replace part of them
        // and so must follow it.
        PreviewTest::SetUp();
        pdf = dir.filePath(QStringLiteral("page.pdf"));
        engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &printer);
        // The preview measures and chooses its fonts with the printer.
        engineServices().device = printer.pageDevice();
        Layout l;
        LayoutBlock line;
        line.name = QStringLiteral("Ligne");
        line.height = 200;
        l.blocks << line;
        // The field is about 260 units wide, far too narrow for the designation, which therefore
        // wraps over several lines.
        LayoutItem designation = textItem(kItemObjectField, QRect(QPoint(40, 20), QPoint(300, 190)));
        designation.name = QStringLiteral("Clients");
        designation.expression = QStringLiteral("Nom");
        designation.displayFlags = kMultiLine;
        l.items << designation;
        layout = l;
    }
    QString pdf;
    PrinterOutput printer{[this] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageMargins(QMarginsF(0, 0, 0, 0));
        return platformprint::wrap(std::move(p));
    }};
};

// Long words only: a line that broke elsewhere would end a whole word
// away.
class LongWords : public CustomerList {
public:
    QVariant field(const QString&) const override
    {
        return QStringLiteral("Fourniture installation carrelage antidérapant rectifié extérieur, collage "
                              "spécifique mortier-colle flexible, jointoiement hydrofuge, plinthes assorties "
                              "découpées, nettoyage chantier complémentaire");
    }
};

} // namespace

TEST_F(SameBreaksTest, ThePreviewAndAPdfPrintBreakALongDesignationAtTheSameWords)
{
    LongWords words;
    // Takes the place of the fixture's customers, because inserting an existing key in a QHash
    // replaces its value.
    language.lists.insert(QStringLiteral("Clients"), &words);
    language.script = [&](PrintEngine& e) {
        // Row 0 would leave the list without a current row.
        words.row = 1;
        e.ImprimeBlocs(QStringLiteral("Ligne"));
    };
    LanceEdition(edition);
    // At zoom 1 a preview pixel is a 96th of an inch, the unit used by pdfLines.
    ASSERT_EQ(window().zoom(), 1);
    const QImage preview = window().PicVisu->image();
    MessageRecorder yes(1);
    window().Bouton_Click(frmVisu::PrintPage);
    const QList<QList<Word>> lines = pdfLines(pdf);
    // Fewer lines would leave too few breaks to compare; the PDF's text is shown if this fails.
    ASSERT_GE(lines.size(), 4) << runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).toStdString();
    for (const QList<Word>& line : lines) {
        // The band is narrowed by 3 pixels at each end to keep out the ink of the neighbouring
        // lines.
        const int top = int(line.first().top) + 3;
        const int bottom = int(line.first().bottom) - 3;
        const int printed = int(std::lround(line.last().right));
        // Searches a little beyond both sides of the field, which runs from 40 to 300.
        const int shown = inkRight(preview, top, bottom, 30, 320);
        // Well under the shortest word of the designation.
        EXPECT_NEAR(shown, printed, 12) << line.last().text.toStdString();
    }
    // Nothing of the designation below its last printed line.
    const int below = int(lines.last().first().bottom) + 4;
    // An extra line in the preview would leave ink here even if the lines above all agreed.
    EXPECT_EQ(inkRight(preview, below, below + 40, 30, 320), -1);
}
