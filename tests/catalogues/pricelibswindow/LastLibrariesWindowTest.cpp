/*
 * Tests the AnaBase and Weber et Broutin windows through their buttons, and the layout of those
 * two and of the Batithèque window. A test writes the library's files and its folder setting
 * first, then opens the window, which picks up the folder, and clicks Bouton[1] to convert. The
 * results are read from the messages and the database. Both window pointers belong to the fixture,
 * which deletes whatever is still open.
 */
#include "catalogues/pricelibswindow/frmInterAnabase.h"
#include "catalogues/pricelibswindow/frmInterBatitheque.h"
#include "catalogues/pricelibswindow/frmInterWB.h"

#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "security/rights/Rights.h"

#include "catalogues/pricelibs/LibraryFixture.h"
#include "catalogues/wholesalers/TariffLine.h"
#include "support/FormTexts.h"

#include <QPointer>
#include <QTest>

namespace {

class LastLibrariesWindowTest : public LibraryTest {
protected:
    void TearDown() override
    {
        // Both are deleted whichever test ran: a window that was not opened, or is already
        // destroyed, is a null QPointer, and deleting null does nothing.
        delete anabase.data();
        delete wb.data();
        LibraryTest::TearDown();
    }

    QPointer<frmInterAnabase> anabase;
    QPointer<frmInterWB> wb;
    // Being a member, it lasts from before the window opens until after TearDown has deleted it.
    security::ScopedSuspend rights;
};

TEST_F(LastLibrariesWindowTest, AnabaseAsksForItsLabourCode)
{
    // All four files must exist for the conversion to go through, even when empty. PRODUIT1.TXT is
    // then written again with a single work.
    for (const char* name : {"PRODUIT1.TXT", "PRODUIT2.TXT", "ARTICLE.TXT", "MATERIEL.TXT"})
        file(QString::fromLatin1(name), {});
    // The digits at column 266 are the labour quantity in thousandths: 0001000 comes out as 1 in
    // the component line checked at the end.
    file(QStringLiteral("PRODUIT1.TXT"), {TariffLine().put(1, "W1").put(14, "Mur").put(266, "0001000")});
    EcritParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Répertoire AnaBase"), folder());
    anabase = frmInterAnabase::Ouvre(nullptr);
    ASSERT_TRUE(anabase && QTest::qWaitForWindowActive(anabase));
    QTest::mouseClick(anabase->Bouton[1], Qt::LeftButton);
    // The labour code is still blank, so the conversion is refused and the focus goes to the field
    // to fill, where the keys below are typed.
    EXPECT_EQ(messages.texts.last(), QStringLiteral("Vous devez indiquer le code\nde la main d'oeuvre associée."));
    EXPECT_TRUE(anabase->MainOeuvre->hasFocus());
    QTest::keyClicks(anabase->MainOeuvre, QStringLiteral("mo"));
    QTest::mouseClick(anabase->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts.last(), QStringLiteral("La conversion est terminée.\n0 articles et 1 ouvrages ont été mis à jour."));
    // The code typed as "mo" is stored as MO, and it is the work's only component.
    EXPECT_EQ(components("W1"), QStringList{"MO=1"});
}

TEST_F(LastLibrariesWindowTest, WeberEtBroutinKeepsNoSupplier)
{
    // Only the articles file is written; the import goes on without the four others, so the last
    // message is still the closing one.
    fileAnsi(QStringLiteral("ARTICLES.DAT"), {TariffLine().put(1, "FWB1").put(22, "Mortier").put(277, "SAC")});
    EcritParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Répertoire Weber et Broutin"), folder());
    wb = frmInterWB::Ouvre(nullptr);
    ASSERT_TRUE(wb && QTest::qWaitForWindowActive(wb));
    // isVisibleTo tells whether the field itself was hidden, whatever the state of the window
    // around it.
    EXPECT_FALSE(wb->Fournisseur->isVisibleTo(wb));
    EXPECT_FALSE(wb->Prefixe->isVisibleTo(wb));
    QTest::mouseClick(wb->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts.last(), QStringLiteral("La conversion est terminée.\n1 articles et 0 ouvrages ont été mis à jour."));
    // Other libraries keep their supplier under the library's name; this one has none, so the
    // setting must stay empty after a run.
    EXPECT_TRUE(LitParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Weber et Broutin")).isEmpty());
}

TEST_F(LastLibrariesWindowTest, TextsFitAtEveryScale)
{
    // The problems of the three windows are gathered before the single check, so a failure lists
    // them all at once.
    QStringList problems =
        formtexts::renderAndCheck(QStringLiteral("frmInterAnabase"), [] { return frmInterAnabase::Ouvre(nullptr); });
    problems << formtexts::renderAndCheck(QStringLiteral("frmInterBatitheque"),
                                          [] { return frmInterBatitheque::Ouvre(nullptr); });
    problems << formtexts::renderAndCheck(QStringLiteral("frmInterWB"), [] { return frmInterWB::Ouvre(nullptr); });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
