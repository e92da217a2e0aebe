/*
 * Drives the stock form of an article as a user would, with focus, typed text and keys, and checks
 * what it shows and what it saves. FromElements gives it an article code and a cost, AffichStock
 * shows it for a host, and ValideStock writes the stock row. The fixture holds the form, a stub
 * host that records the changes announced to it, and one stock row for CIMENT. Fields are reached
 * by their index in Saisie, and saved rows are read back by SQL.
 */
#include "library/subforms/frmElemStock.h"

#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include "library/ArticleHostStub.h"
#include "library/LibraryFixture.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// In the Saisie indexes used here, 0 is the supplied quantity, 2 the stock, 3 the average price, 4
// the stock value, 5 the safety threshold and 6 the working stock.
class StockFormTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        add("ElementStock", {{"CodeElem", "CIMENT"}, {"QttAppro", 10}, {"QttConso", 4}, {"PAMP", 2.5},
                             {"SeuilSecu", 8}, {"QteNormale", 9}});
        form = new frmElemStock;
    }
    // The form goes before the database it reads. The QPointer is null if the form has already
    // been destroyed, and deleting null does nothing.
    void TearDown() override
    {
        delete form.data();
        LibraryTest::TearDown();
    }
    // The window must be active and exposed before keys are sent, or the fields would not take the
    // focus. A failed ASSERT here returns from open() but does not stop the calling test.
    void open(const QString& code, double debArt)
    {
        form->FromElements(code, debArt);
        form->AffichStock(&host);
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        QCoreApplication::processEvents();
    }
    QString shown(int i) const { return form->Saisie[size_t(i)]->Text(); }
    // Selecting the whole text first makes the typed text replace the old value instead of adding
    // to it.
    void type(int i, const QString& text)
    {
        ctl::StdSais* f = form->Saisie[size_t(i)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
    }
    // Returns an empty map when there is no row, which differs from a row of zeros. The values are
    // turned into doubles, hence the 10.0 style in the expected maps.
    QVariantMap stock(const QString& code)
    {
        QVariantMap row;
        auto rs = base->OpenRecordset(QStringLiteral("SELECT * FROM ElementStock WHERE CodeElem = '%1'").arg(code),
                                      dao::dbOpenSnapshot);
        if (!rs->Eof())
            for (const char* f : {"QttAppro", "QttConso", "PAMP", "SeuilSecu", "QteNormale"})
                row.insert(QString::fromLatin1(f), rs->Fields(QString::fromLatin1(f)).Value().toDouble());
        return row;
    }
    QColor stockColour() const { return form->Saisie[2]->palette().color(QPalette::Text); }

    ArticleHostStub host;
    QPointer<frmElemStock> form;
};

TEST_F(StockFormTest, TheStockBelowItsThresholdIsDrawnRed)
{
    open(QStringLiteral("CIMENT"), 2);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stock Article [CIMENT]"));
    EXPECT_TRUE(form->Panel->text().startsWith(QStringLiteral("Etat du stock au ")));
    EXPECT_EQ(shown(0), QStringLiteral("10,00"));
    EXPECT_EQ(shown(2), QStringLiteral("6,00"));
    EXPECT_EQ(shown(3), QStringLiteral("2,50"));
    // The stock is 10 - 4 = 6 and its value 6 × 2.50 = 15.00. The stored average is used and not
    // the cost of 2 passed to open(). As 6 is below the threshold of 8, the stock is red.
    EXPECT_EQ(shown(4), QStringLiteral("15,00"));
    EXPECT_EQ(stockColour(), QColor(255, 0, 0));

    // A lower threshold is checked again when the form comes back.
    type(5, QStringLiteral("5"));
    // Leaving the window and coming back makes the form compare again: 6 is not below 5, so the
    // red goes.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(form);
    QCoreApplication::processEvents();
    EXPECT_EQ(stockColour(), QColor(0, 0, 0));
}

TEST_F(StockFormTest, AWorkingStockBelowTheThresholdIsRefused)
{
    open(QStringLiteral("CIMENT"), 2);
    MessageRecorder messages;
    type(5, QStringLiteral("8"));
    type(6, QStringLiteral("5"));
    // F2 validates. With 5 under the threshold of 8 the form stays open, puts the focus back on
    // the working stock and tells the host nothing.
    QTest::keyClick(form->Saisie[6], Qt::Key_F2);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Le stock de roulement ne peut être\ninférieur au seuil de sécurité !"));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Erreur de saisie"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->Saisie[6]);
    EXPECT_EQ(host.modifications, 0);

    // Enter on the working stock validates.
    type(6, QStringLiteral("12"));
    QTest::keyClick(form->Saisie[6], Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(host.modifications, 1);
    EXPECT_EQ(host.motif, QStringLiteral("Propriétés du stock"));
    // Closing the form announced the change to the host; the test then calls ValideStock itself
    // before it reads the row.
    ASSERT_TRUE(form->ValideStock());
    EXPECT_EQ(stock("CIMENT"), (QVariantMap{{"QttAppro", 10.0}, {"QttConso", 4.0}, {"PAMP", 2.5},
                                            {"SeuilSecu", 8.0}, {"QteNormale", 12.0}}));
}

TEST_F(StockFormTest, AnArticleWithoutStockRowGetsOneAtItsDryCost)
{
    open(QStringLiteral("NEUF"), 12);
    EXPECT_EQ(shown(0), QString());
    // With no stored average to show, the form falls back on the cost given to open().
    EXPECT_EQ(shown(3), QStringLiteral("12,00"));
    // Nothing typed: the missing row alone is a change.
    QTest::keyClick(form->Saisie[5], Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(form->ValideStock());
    EXPECT_EQ(stock("NEUF"), (QVariantMap{{"QttAppro", 0.0}, {"QttConso", 0.0}, {"PAMP", 12.0}, {"SeuilSecu", 0.0},
                                          {"QteNormale", 0.0}}));
    // Saved once, nothing is written again.
    base->Execute(QStringLiteral("UPDATE ElementStock SET PAMP = 13 WHERE CodeElem = 'NEUF'"));
    // The price was set to 13 behind the form's back. A second write would put 12 back, so finding
    // 13 shows that none took place.
    ASSERT_TRUE(form->ValideStock());
    EXPECT_EQ(stock("NEUF").value("PAMP").toDouble(), 13.0);
}

// The threshold and working stock are copied from CIMENT, but the average is the cost passed to
// open(), 3, and not the 2.50 of the source row, which is left untouched.
TEST_F(StockFormTest, ACopySavesTheParametersUnderTheNewCodeWithQuantitiesZero)
{
    open(QStringLiteral("CIMENT"), 3);
    ASSERT_TRUE(form->ValideStock(QStringLiteral("CIMENT2")));
    EXPECT_EQ(stock("CIMENT2"), (QVariantMap{{"QttAppro", 0.0}, {"QttConso", 0.0}, {"PAMP", 3.0}, {"SeuilSecu", 8.0},
                                             {"QteNormale", 9.0}}));
    EXPECT_EQ(stock("CIMENT").value("QttAppro").toDouble(), 10.0);
}

TEST_F(StockFormTest, CaptionsFitAtEveryScale)
{
    // The check is given a function that builds a filled form, so it does not depend on the form
    // held by the fixture.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmElemStock"), [] {
        auto* f = new frmElemStock;
        f->FromElements(QStringLiteral("CIMENT"), 2);
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
