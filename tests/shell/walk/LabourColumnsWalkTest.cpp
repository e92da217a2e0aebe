#include "JobSiteFixture.h"

#include "grid/model/Colonne.h"
#include "grid/model/Scroll.h"
#include "grid/view/GridPicture.h"

namespace {

// Tab from the line's first cell to the grid's last column, the hours at
// 100 % typed on the way and the information in the last one: every cell
// entered is drawn inside the grid.
void labourTabToLastColumn(frmSuiviMO* mo, int line, const QString& hours, const QString& info)
{
    grid::Scroll& g = mo->grille();
    const QString last = g.GetIdentifiant(g.NumDernColAff());
    ASSERT_EQ(last, QStringLiteral("Info"));
    g.SetFocus();
    g.MoveCellule(line, g.GetFirstSaisissable());
    settle();
    for (int i = 0; i < g.NbCol() && g.Curcol() != last; ++i) {
        if (g.Curcol() == QLatin1String("H100")) {
            mo->Saisie1->selectAll();
            QTest::keyClicks(mo->Saisie1, hours);
        }
        QTest::keyClick(mo->Saisie1, Qt::Key_Tab);
        settle();
        const QRect cell = mo->Saisie1->geometry();
        EXPECT_LE(cell.right(), mo->Picture1->contentsRect().right()) << g.Curcol().toStdString();
    }
    ASSERT_EQ(g.Curcol(), last);
    const QRect edit = g.editRect(1, g.NumDernColAff());
    EXPECT_GE(edit.width(), 60);
    EXPECT_LE(edit.right(), g.usableWidth());
    mo->Saisie1->selectAll();
    QTest::keyClicks(mo->Saisie1, info);
    QTest::keyClick(mo->Saisie1, Qt::Key_F2);
    settle();
}

// Every column at least as wide as its short title.
void expectLabourTitlesHeld(frmSuiviMO* mo)
{
    const grid::Scroll& g = mo->grille();
    const QFontMetrics metrics(mo->font());
    for (int i = 1; i <= g.NbCol(); ++i)
        if (const grid::Colonne* c = g.colonne(i); c->shownInGrid()) {
            EXPECT_GE(c->Largeur(), metrics.horizontalAdvance(c->TitreCourt()) + 2) << c->TitreCourt().toStdString();
        }
}

QString labourHoursAt100(const QString& site)
{
    return "SELECT Sum(h.Quantite) FROM SuiviMo AS m INNER JOIN SuiviMOHisto AS h ON m.CodeHisto = h.CodeHisto"
           " WHERE m.CodeSuivi = '" + site + "' AND h.CodeRub = '[H100]'";
}

QString labourInfoOf(const QString& site)
{
    return "SELECT Max(Info) FROM SuiviMo WHERE CodeSuivi = '" + site + "'";
}

} // namespace

// Suivi de la main d'oeuvre, by site then by employee: the columns from
// "H. Intempéries" on lay past the grid's right edge, so the hours at 100 %
// could be neither seen nor typed.
using LabourColumnsWalkTest = JobSiteTest;

TEST_F(LabourColumnsWalkTest, TheLabourGridsLastColumnIsReachedWithTabInBothViews)
{
    frmMenu& w = start();
    FirstButtonAnswers answers;
    const QString site = QString::fromLatin1(shell::kDemoSite);
    const QString employee = read("SELECT Max(Code) FROM Salarie").toString();
    const double before = read(labourHoursAt100(site)).toDouble();

    w.action(QStringLiteral("SuivMo"), 0)->trigger();
    settle();
    auto* mo = shown<frmSuiviMO>();
    ASSERT_TRUE(mo);
    typeIn(mo->Code, site);
    ASSERT_EQ(mo->sheet().code(), site);
    expectLabourTitlesHeld(mo);
    mo->grille().SetFocus();
    mo->grille().MoveCellule(1, QStringLiteral("Code"));
    mo->Saisie1->selectAll();
    QTest::keyClicks(mo->Saisie1, employee);
    QTest::keyClick(mo->Saisie1, Qt::Key_Tab);
    settle();
    labourTabToLastColumn(mo, 1, QStringLiteral("3"), QStringLiteral("Dalle"));
    EXPECT_DOUBLE_EQ(read(labourHoursAt100(site)).toDouble(), before + 3) << answers.texts.join('|').toStdString();
    EXPECT_EQ(read(labourInfoOf(site)).toString(), QStringLiteral("Dalle"));
    QTest::mouseClick(mo->Bouton[frmSuiviMO::kQuitter], Qt::LeftButton);
    settle();

    w.action(QStringLiteral("SuivMo"), 1)->trigger();
    settle();
    mo = shown<frmSuiviMO>();
    ASSERT_TRUE(mo);
    typeIn(mo->Code, employee);
    ASSERT_EQ(mo->sheet().code(), employee);
    expectLabourTitlesHeld(mo);
    int line = 0;
    for (int i = 0; i < mo->sheet().lines().size(); ++i)
        if (mo->sheet().lines()[i].site == site)
            line = i + 1;
    ASSERT_GE(line, 1);
    labourTabToLastColumn(mo, line, QStringLiteral("5"), QStringLiteral("Toiture"));
    // The 3 hours typed by site were on that line: 5 replace them.
    EXPECT_DOUBLE_EQ(read(labourHoursAt100(site)).toDouble(), before + 5) << answers.texts.join('|').toStdString();
    EXPECT_EQ(read(labourInfoOf(site)).toString(), QStringLiteral("Toiture"));
    QTest::mouseClick(mo->Bouton[frmSuiviMO::kQuitter], Qt::LeftButton);
    settle();
}
