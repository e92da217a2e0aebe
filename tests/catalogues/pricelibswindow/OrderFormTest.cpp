#include "catalogues/pricelibswindow/frmCmdeBatiprix.h"

#include "catalogues/pricelibs/BonCommandeBatiprix.h"
#include "core/taskfile/Postes.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "security/rights/Rights.h"

#include "catalogues/pricelibs/LibraryFixture.h"
#include "support/FormTexts.h"

#include <QPointer>
#include <QTest>

namespace {

const QString kCross = QString(QChar(215));

class OrderForm : public LibraryTest {
protected:
    void TearDown() override
    {
        delete form.data();
        LibraryTest::TearDown();
    }
    // The station's default layout of the order form.
    void layout(int number)
    {
        EcritParametreDossier(QStringLiteral("Poste : ") + currentStationNumber(), QStringLiteral("ParamDéfaut_CDEBTP98"),
                              number == 0 ? QString() : QString::number(number));
    }

    QPointer<frmCmdeBatiprix> form;
    security::ScopedSuspend rights;
};

TEST(OrderFormValues, CrossesCountAndFormat)
{
    pricelibs::BonCommandeBatiprix b;
    b.disquettes[1] = b.disquettes[4] = true;
    EXPECT_EQ(b.valeur(2).toInt(), 2);
    for (int v = 3; v <= 9; ++v)
        EXPECT_EQ(b.valeur(v).toString(), v == 4 || v == 7 ? kCross : QString()) << v;
    b.disquettes.fill(true);
    for (int v = 3; v <= 8; ++v)
        EXPECT_EQ(b.valeur(v).toString(), QString()) << v;
    EXPECT_EQ(b.valeur(9).toString(), kCross) << "all six: line 9 only";
    EXPECT_EQ(b.valeur(1).toString(), QStringLiteral("3' ½"));
    b.format = QStringLiteral("5");
    EXPECT_EQ(b.valeur(1).toString(), QStringLiteral("5' ¼"));
}

TEST_F(OrderForm, TicksAnswerThePrintEngineAndNoTickIsRefused)
{
    layout(1);
    form = frmCmdeBatiprix::Ouvre(nullptr);
    ASSERT_TRUE(form && QTest::qWaitForWindowActive(form));
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Vous devez choisir au moins une disquette à commander !")});
    EXPECT_EQ(messages.titles.last(), QStringLiteral("Bon de commande Batiprix"));
    for (int i : {1, 4})
        QTest::mouseClick(form->Coche[size_t(i)], Qt::LeftButton, {}, QPoint(4, form->Coche[size_t(i)]->height() / 2));
    EXPECT_EQ(form->FROMZUVIMPR(3, {2}).toInt(), 2);
    EXPECT_EQ(form->FROMZUVIMPR(3, {4}).toString(), kCross);
    EXPECT_EQ(form->FROMZUVIMPR(3, {7}).toString(), kCross);
    EXPECT_EQ(form->FROMZUVIMPR(3, {3}).toString(), QString());
}

TEST_F(OrderForm, WithoutALayoutTheWindowDoesNotOpen)
{
    layout(0);
    EXPECT_EQ(frmCmdeBatiprix::Ouvre(nullptr), nullptr);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.first().startsWith(QStringLiteral("Aucun paramétrage d'édition n'a été")));
    EXPECT_EQ(messages.titles.first(), QStringLiteral("Bon de commande Batiprix"));
}

TEST_F(OrderForm, TextsFitAtEveryScale)
{
    layout(1);
    const QStringList problems =
        formtexts::renderAndCheck(QStringLiteral("frmCmdeBatiprix"), [] { return frmCmdeBatiprix::Ouvre(nullptr); });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
