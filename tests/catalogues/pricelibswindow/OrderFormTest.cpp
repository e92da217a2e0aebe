/*
 * Exercises the Batiprix order form at two levels: first the values computed from the ticked
 * diskettes, then the window itself, driven by mouse clicks. The window tests set up a layout,
 * open the form through Ouvre, and read back either the answers given to the print engine or the
 * printed text. The layout has to be in place before Ouvre, which otherwise shows a message and
 * returns null. Messages shown on the way are collected and compared as text.
 */
#include "catalogues/pricelibswindow/frmCmdeBatiprix.h"

#include "catalogues/pricelibs/BonCommandeBatiprix.h"
#include "core/taskfile/Postes.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "security/rights/Rights.h"

#include "catalogues/pricelibs/LibraryFixture.h"
#include "support/FormTexts.h"
#include "support/StandardLayoutPrinting.h"

#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kCross = QString(QChar(215));

class OrderFormTest : public LibraryTest {
protected:
    void TearDown() override
    {
        // QPointer turns null if the window has already been destroyed, so the delete is harmless
        // then. The window goes before the base class takes down what it was opened on.
        delete form.data();
        LibraryTest::TearDown();
    }
    // The station's default layout of the order form.
    void layout(int number)
    {
        // Number 0 is stored as an empty text, not as "0": that is how a test asks for a station
        // without a layout.
        EcritParametreDossier(QStringLiteral("Poste : ") + currentStationNumber(), QStringLiteral("ParamDéfaut_CDEBTP98"),
                              number == 0 ? QString() : QString::number(number));
    }

    QPointer<frmCmdeBatiprix> form;
    security::ScopedSuspend rights;
};

TEST(OrderFormValuesTest, CrossesCountAndFormat)
{
    pricelibs::BonCommandeBatiprix b;
    // Diskettes are indexed from 0 and their crosses start at value 3, so index 1 shows in value 4
    // and index 4 in value 7. Value 2 is the count.
    b.disquettes[1] = b.disquettes[4] = true;
    EXPECT_EQ(b.valeur(2).toInt(), 2);
    for (int v = 3; v <= 9; ++v)
        EXPECT_EQ(b.valeur(v).toString(), v == 4 || v == 7 ? kCross : QString()) << v;
    // With the full set the single crosses give way to the one in value 9, which was blank above
    // with two ticks.
    b.disquettes.fill(true);
    for (int v = 3; v <= 8; ++v)
        EXPECT_EQ(b.valeur(v).toString(), QString()) << v;
    EXPECT_EQ(b.valeur(9).toString(), kCross) << "all six: line 9 only";
    EXPECT_EQ(b.valeur(1).toString(), QStringLiteral("3' ½"));
    b.format = QStringLiteral("5");
    EXPECT_EQ(b.valeur(1).toString(), QStringLiteral("5' ¼"));
}

TEST_F(OrderFormTest, TicksAnswerThePrintEngineAndNoTickIsRefused)
{
    layout(1);
    form = frmCmdeBatiprix::Ouvre(nullptr);
    ASSERT_TRUE(form && QTest::qWaitForWindowActive(form));
    // Nothing is ticked yet, so the click only brings the refusal. The same window is used again
    // below.
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Vous devez choisir au moins une disquette à commander !")});
    EXPECT_EQ(messages.titles.last(), QStringLiteral("Bon de commande Batiprix"));
    // The click is aimed near the left edge at half height, instead of the widget's centre that
    // mouseClick takes by default.
    for (int i : {1, 4})
        QTest::mouseClick(form->Coche[size_t(i)], Qt::LeftButton, {}, QPoint(4, form->Coche[size_t(i)]->height() / 2));
    EXPECT_EQ(form->FROMZUVIMPR(3, {2}).toInt(), 2);
    EXPECT_EQ(form->FROMZUVIMPR(3, {4}).toString(), kCross);
    EXPECT_EQ(form->FROMZUVIMPR(3, {7}).toString(), kCross);
    EXPECT_EQ(form->FROMZUVIMPR(3, {3}).toString(), QString());
}

// The delivered layout: the diskettes ticked are crossed, then their number
// and format.
TEST_F(OrderFormTest, TheDeliveredLayoutPrintsTheDiskettesTicked)
{
    // This test makes no call to layout(): the printing helper is set up for CDEBTP98 before the
    // window opens.
    StandardLayoutPrinting printing(QDir(dir.path()), QStringLiteral("CDEBTP98"));
    form = frmCmdeBatiprix::Ouvre(nullptr);
    ASSERT_TRUE(form && QTest::qWaitForWindowActive(form)) << messages.texts.join('|').toStdString();
    for (int i : {1, 4})
        QTest::mouseClick(form->Coche[size_t(i)], Qt::LeftButton, {}, QPoint(4, form->Coche[size_t(i)]->height() / 2));
    form->Sortie->SetText(QStringLiteral("I"));
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    const QString text = printing.printed();
    EXPECT_TRUE(text.contains(QStringLiteral("Bon de commande BATIPRIX"))) << qPrintable(text);
    // Printed numbers start at 1, so indexes 1 and 4 are expected as diskettes 2 and 5.
    for (int n : {2, 5})
        EXPECT_TRUE(text.contains(QRegularExpression(kCross + QStringLiteral("\\s+Disquette n° ") + QString::number(n))))
            << n << qPrintable(text);
    // Exactly two crosses: one too many on another diskette or on the full-set line would fail
    // here.
    EXPECT_EQ(text.count(kCross), 2) << qPrintable(text);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Nombre de disquettes\\s*:\\s*2\\b")))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("3' ½"))) << qPrintable(text);
}

TEST_F(OrderFormTest, WithoutALayoutTheWindowDoesNotOpen)
{
    layout(0);
    EXPECT_EQ(frmCmdeBatiprix::Ouvre(nullptr), nullptr);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.first().startsWith(QStringLiteral("Aucun paramétrage d'édition n'a été")));
    EXPECT_EQ(messages.titles.first(), QStringLiteral("Bon de commande Batiprix"));
}

TEST_F(OrderFormTest, TextsFitAtEveryScale)
{
    layout(1);
    // The helper gets a function that opens the window, not an open window, and returns one text
    // per problem found.
    const QStringList problems =
        formtexts::renderAndCheck(QStringLiteral("frmCmdeBatiprix"), [] { return frmCmdeBatiprix::Ouvre(nullptr); });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
