/*
 * Opens the tip window on small tip files and follows two stored values: the number of the tip to
 * show and the state of the box. Opening reads both, moving on changes the number, and closing
 * stores the number after the tip shown. Each test has its own data directory and shared settings,
 * so values written before opening act as those of an earlier session.
 */
#include "company/files/DataDirectory.h"
#include "core/forms/FormTable.h"
#include "core/settings/Parametres.h"
#include "platform/ctl/StdCoche.h"
#include "shell/tips/Astuces.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("Poste : 01");

// A data directory with its shared settings and, when given, its tips.
class TipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = dir.path() + QLatin1Char('/');
        company::useDataDirectory(data);
        setSharedSettingsPath(data + QStringLiteral("Pradel.ini"));
        main.show();
        forms::setMainWindow(&main);
    }
    void TearDown() override
    {
        // A window left open is closed while the settings path is still set, because closing
        // writes the number and the box there.
        if (tips::tipWindow())
            FermeAstuces();
        forms::setMainWindow(nullptr);
        setSharedSettingsPath(QString());
        company::useDataDirectory(QString());
    }
    void writeTips(const QByteArray& lines)
    {
        // Opening for writing truncates, so a second call replaces the tips; the file is closed
        // when f goes out of scope.
        QFile f(data + QStringLiteral("Astuces.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
    }
    // Empty when no window is open, so a comparison fails rather than following a null pointer.
    QString shownTip() const { return tips::tipWindow() ? tips::tipWindow()->TexteTips->text() : QString(); }

    QTemporaryDir dir;
    QString data;
    QWidget main;
};

// One tip per line; the final line break does not make a fourth.
const QByteArray kThreeTips = "Premier conseil\r\nDeuxième conseil\r\nTroisième conseil\r\n";

TEST_F(TipsTest, TheNumberWrapsRoundTheFileAndClosingStoresTheNextOne)
{
    writeTips(kThreeTips);
    // Five is past the three tips and wraps: 5 - 3 = 2, the second tip. Closing then stores 3.
    EcritParametre(kSection, QStringLiteral("NumeroAstuce"), 5);
    AfficheAstuce(&main, true);
    ASSERT_NE(tips::tipWindow(), nullptr);
    EXPECT_EQ(shownTip(), QStringLiteral("Deuxième conseil"));
    FermeAstuces();
    EXPECT_EQ(tips::tipWindow(), nullptr);
    EXPECT_EQ(LitParametre(kSection, QStringLiteral("NumeroAstuce")), QStringLiteral("3"));
}

TEST_F(TipsTest, NextGoesRoundToTheFirstTipAfterTheLast)
{
    writeTips(kThreeTips);
    EcritParametre(kSection, QStringLiteral("NumeroAstuce"), 2);
    AfficheAstuce(&main, false);
    QStringList seen{shownTip()};
    for (int i = 0; i < 3; ++i) {
        AstuceSuivante();
        seen << shownTip();
    }
    // From 2 the sequence is 2, 3, 1, 2, and the number stored is again 3.
    EXPECT_EQ(seen, QStringList({"Deuxième conseil", "Troisième conseil", "Premier conseil", "Deuxième conseil"}));
    FermeAstuces();
    EXPECT_EQ(LitParametre(kSection, QStringLiteral("NumeroAstuce")), QStringLiteral("3"));
}

TEST_F(TipsTest, AnUntickedBoxShowsNothingAtStartButTheMenuStillShowsTheTip)
{
    writeTips(kThreeTips);
    EcritParametre(kSection, QStringLiteral("CaseCochee"), 0);
    // The second argument tells the call at start, which obeys the box, from the menu's, which
    // shows the tip regardless.
    AfficheAstuce(&main, true);
    EXPECT_EQ(tips::tipWindow(), nullptr);
    AfficheAstuce(&main, false);
    ASSERT_NE(tips::tipWindow(), nullptr);
    EXPECT_FALSE(tips::tipWindow()->Coche->isChecked());
    EXPECT_EQ(shownTip(), QStringLiteral("Premier conseil"));
}

TEST_F(TipsTest, WithoutTheTipsFileNothingShowsEitherWay)
{
    AfficheAstuce(&main, true);
    EXPECT_EQ(tips::tipWindow(), nullptr);
    AfficheAstuce(&main, false);
    EXPECT_EQ(tips::tipWindow(), nullptr);
    // The file now exists but holds no tip, a different case from the missing file above.
    writeTips("");
    AfficheAstuce(&main, false);
    EXPECT_EQ(tips::tipWindow(), nullptr) << "an empty file shows nothing either";
}

TEST_F(TipsTest, ANewWorkstationSeesTheFirstTipWithTheBoxTicked)
{
    // No number or box has been stored yet, so the defaults apply: tip 1, box ticked.
    writeTips(kThreeTips);
    AfficheAstuce(&main, true);
    ASSERT_NE(tips::tipWindow(), nullptr);
    EXPECT_EQ(shownTip(), QStringLiteral("Premier conseil"));
    EXPECT_TRUE(tips::tipWindow()->Coche->isChecked());
}

TEST_F(TipsTest, AltATogglesTheBoxAndEscClosesStoringNumberAndBox)
{
    writeTips(kThreeTips);
    AfficheAstuce(&main, true);
    Astuces* window = tips::tipWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
    EXPECT_FALSE(window->Coche->isChecked());
    // With the first press this makes three toggles, so the box ends unticked and "0" is stored.
    // F2 then moves from tip 1 to tip 2, hence the stored 3.
    QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(window, Qt::Key_F2);
    EXPECT_EQ(shownTip(), QStringLiteral("Deuxième conseil"));
    QTest::keyClick(window, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(tips::tipWindow(), nullptr);
    EXPECT_EQ(LitParametre(kSection, QStringLiteral("NumeroAstuce")), QStringLiteral("3"));
    EXPECT_EQ(LitParametre(kSection, QStringLiteral("CaseCochee")), QStringLiteral("0"));
}

} // namespace
