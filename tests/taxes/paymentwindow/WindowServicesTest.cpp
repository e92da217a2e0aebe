#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/forms/FormTable.h"
#include "core/positions/PositionFiche.h"
#include "taxes/payment/WindowHelp.h"
#include "taxes/paymentwindow/FormPlaces.h"

#include <QApplication>
#include <QMainWindow>
#include <gtest/gtest.h>

namespace {

TEST(PaymentWindowHelp, KeyHelpAndCutTexts)
{
    const QString gap = QStringLiteral("     ");
    EXPECT_EQ(taxes::keyHelpText(true, false, false, QStringLiteral("Client")), QStringLiteral("F4 : Liste des Clients") + gap);
    EXPECT_EQ(taxes::keyHelpText(true, false, false, QStringLiteral("Tiers")), QStringLiteral("F4 : Liste des Tiers") + gap);
    EXPECT_EQ(taxes::keyHelpText(true), QStringLiteral("F4 : ") + gap);
    EXPECT_EQ(taxes::keyHelpText(false, false, true), QStringLiteral("F11 : Premier code libre ") + gap);
    EXPECT_EQ(taxes::keyHelpText(true, true, true, QStringLiteral("Fournisseur"), QStringLiteral("F8 : Note")),
              QStringLiteral("F4 : Liste des Fournisseurs") + gap + QStringLiteral("F7 : Accès à la fiche Fournisseur")
                  + gap + QStringLiteral("F11 : Premier code libre ") + gap + QStringLiteral("F8 : Note"));
    EXPECT_EQ(taxes::keyHelpText(false, false, false, QString(), QStringLiteral("rien")), QString());
    EXPECT_EQ(taxes::TronqueTexte(4, QStringLiteral("ABCDEF")), QStringLiteral("ABCD"));
    EXPECT_EQ(taxes::TronqueTexte(10, QStringLiteral("ABCDEF")), QStringLiteral("ABCDEF"));
    EXPECT_EQ(taxes::TronqueTexte(0, QStringLiteral("ABC")), QString());
}

class RecordingGrid : public taxes::GridSettings {
public:
    QStringList calls;
    void setInitialPlacement(bool on) override { calls << (on ? "placement on" : "placement off"); }
    void EffaceDonnee() override { calls << "empty"; }
    void StockerParametrage(bool message) override { calls << (message ? "store, told" : "store"); }
};

TEST(PaymentWindowHelp, AGridIsEmptiedUnderItsInitialPlacement)
{
    RecordingGrid grid;
    taxes::VideGrille(grid);
    EXPECT_EQ(grid.calls, (QStringList{"placement on", "empty", "placement off"}));
    taxes::RegenereListeRgl(nullptr, QStringLiteral("Code"), QStringLiteral("30FM"));
}

class FormPlaceTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setCurrentFolderName(createCompany(QStringLiteral("Toitures Blanc")));
        ASSERT_EQ(OuvreSociete(), 0);
        main.setCentralWidget(new QWidget);
        main.setGeometry(50, 50, 800, 600);
        main.show();
        forms::setMainWindow(&main);
    }
    void TearDown() override
    {
        forms::setMainWindow(nullptr);
        ShellTest::TearDown();
    }
    QRect client() const
    {
        QWidget* c = main.centralWidget();
        return QRect(c->mapToGlobal(QPoint(0, 0)), c->size());
    }
    QMainWindow main;
};

TEST_F(FormPlaceTest, ASavedPlaceBeyondTheMainWindowIsPulledBackInside)
{
    QWidget form(nullptr, Qt::Window);
    form.setObjectName(QStringLiteral("frmModReg"));
    auto* surface = new QWidget(&form);
    surface->setObjectName(QStringLiteral("Picture1"));
    surface->setGeometry(10, 40, 50, 50);
    form.setGeometry(1400, 1100, 300, 200);
    form.show();
    EcritPositionFiche(&form);
    form.move(100, 100);

    taxes::RestaurePositionFiche(&form, 3000, 4500);
    const QRect area = client();
    EXPECT_EQ(form.size(), QSize(300, 200));
    EXPECT_LE(form.x() + form.width(), area.x() + area.width());
    EXPECT_LE(form.y() + form.height(), area.y() + area.height());
    EXPECT_GE(form.x(), area.x());
    EXPECT_GE(form.y(), area.y());
    // The grid surface fills the form but its margins and its own top.
    EXPECT_EQ(surface->width(), 300 - 20);
    EXPECT_EQ(surface->height(), 200 - 40 - 40);
}

TEST_F(FormPlaceTest, AFormWithoutSavedPlaceTakesTheDefaultSize)
{
    QWidget form(nullptr, Qt::Window);
    form.setObjectName(QStringLiteral("frmNouveau"));
    form.show();
    taxes::RestaurePositionFiche(&form, 3000, 4500);
    EXPECT_EQ(form.size(), QSize(300, 200));
    const QRect area = client();
    EXPECT_LE(form.x() + form.width(), area.x() + area.width());
}

} // namespace
