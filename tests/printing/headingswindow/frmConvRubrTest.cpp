/*
 * Drives the heading conversion window with real mouse clicks on files in a temporary directory.
 * The fixture writes a small text source and opens the window on it; the tests then convert it and
 * read the result back, or choose another source through a scripted file request. The last test
 * needs no window of its own making and checks the colour function of the pattern directly.
 */
#include "printing/headingswindow/frmConvRubr.h"

#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/win/Beep.h"
#include "printing/layouts/HeadingsFile.h"

#include "support/MessageRecorder.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class frmConvRubrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = dir.filePath(QStringLiteral("ParamRub.txt"));
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One edition type with two headings: number 0, which the conversion must refuse, and
        // number 1, which it must keep. The file is closed before the window opens so that the
        // whole text is on disk.
        f.write("TYPE   DEVCLI\nNOM    Devis\nRUBRIQ 0:Perdue:A::::\n       1:Code:A:8::Devis\n");
        f.close();
        window = frmConvRubr::Ouvre(nullptr, source, dir.filePath(QStringLiteral("ParamRub.Dat")));
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // If the window has already deleted itself on closing, the QPointer is null and the delete
    // does nothing.
    void TearDown() override { delete window.data(); }

    QTemporaryDir dir;
    QString source;
    QPointer<frmConvRubr> window;
};

TEST_F(frmConvRubrTest, ConvertWritesTheFileAndTellsAHeadingNumberedZero)
{
    EXPECT_EQ(window->windowTitle(), "ZuvKyb - Conversion rubriques");
    // The beep count is kept outside the fixture, so it is cleared before the click that is
    // measured.
    win::resetBeepCount();
    MessageRecorder messages;
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    ASSERT_EQ(messages.texts, QStringList{"Pas de numéro de rubrique nul !"});
    EXPECT_EQ(messages.shown[0].title, "DEVCLI");
    EXPECT_EQ(win::beepCount(), 1);
    // Reading the target named in the second box shows that the refused heading did not stop the
    // conversion: the type is there with Code as its only heading.
    const auto devis = printing::readEditionType(window->Sais[1]->Text(), QStringLiteral("DEVCLI"));
    ASSERT_TRUE(devis);
    ASSERT_EQ(devis->headings.size(), 1);
    EXPECT_EQ(devis->headings[0].name, "Code");

    QTest::mouseClick(window->Bouton[0], Qt::LeftButton);
    // Closing may hide the window or destroy it, and the guarded pointer lets the test accept
    // both.
    EXPECT_FALSE(window && window->isVisible());
}

TEST_F(frmConvRubrTest, ChoosingTheSourcePutsTheFileBesideIt)
{
    const QString other = dir.filePath(QStringLiteral("autre/Source.TXT"));
    QStringList filters;
    // The responder answers in place of the file dialog and notes the filter it was asked for. It
    // captures locals by reference, so it is popped before the test ends.
    modal::Seam<OpenFileRequest>::pushResponder([&](const OpenFileRequest& r) {
        filters << r.filter;
        return QString(other);
    });
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    modal::Seam<OpenFileRequest>::popResponder();
    EXPECT_EQ(filters, QStringList{"*.TXT|*.TXT|.DAT|*.DAT|Tous|*.*"});
    EXPECT_EQ(window->Sais[0]->Text(), other);
    // The target moves to the directory of the chosen source but keeps its own name, ParamRub.Dat,
    // rather than taking the name Source.
    EXPECT_EQ(window->Sais[1]->Text(), dir.filePath(QStringLiteral("autre/ParamRub.Dat")));
}

TEST_F(frmConvRubrTest, ThePatternFollowsTheScrollBar)
{
    // The rows fit 255 less 16 per unit of distance, held at 0, with one colour component for each
    // of three moving points. For v = 4 at (4, 4) the distances 0, 8.94 and 8 give 255, 112 and
    // 127; for v = 16 at (0, 15) a distance of 1 gives 239.
    const struct {
        int v, i, j;
        QColor colour;
    } cases[] = {
        {0, 0, 0, QColor(255, 0, 0)},      // on (v, v); far from the two others
        {4, 4, 4, QColor(255, 112, 127)},  // on (v, v); 8.94 from (8, 16 - v), 8 from (16 - v, v)
        {16, 0, 15, QColor(0, 0, 239)},    // 1 from (16 - v, v)
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmConvRubr::couleurMotif(c.v, c.i, c.j), c.colour) << c.v << ' ' << c.i << ' ' << c.j;
}

} // namespace
