/*
 * Tests the windows of the Quirbal family, here as Tessavore, and of Placoplatre, from the first
 * refusal to the result of a conversion. Each scenario first clicks Bouton[1] with a required
 * value missing, checks the message, fills the value in and clicks again on the same window.
 * Files, settings and the answer to the rejected list must be in place before the click that uses
 * them, because the conversion runs within it. The fixture deletes the windows left open.
 */
#include "catalogues/pricelibswindow/frmInterPlacoplatre.h"
#include "catalogues/pricelibswindow/frmInterQuirbal700.h"

#include "lists/choice/frmListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "security/rights/Rights.h"

#include "catalogues/pricelibs/LibraryFixture.h"
#include "support/FormTexts.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

class LibraryWindowsTest : public LibraryTest {
protected:
    void TearDown() override
    {
        // The windows go before the base fixture is taken down; a pointer left null by a test that
        // did not use it is harmless here.
        delete quirbal.data();
        delete placo.data();
        LibraryTest::TearDown();
    }
    // Tab moves the focus away, so the field's own checks run before the test clicks a button.
    void type(ctl::StdSais* f, const QString& text)
    {
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }

    QPointer<frmInterQuirbal700> quirbal;
    QPointer<frmInterPlacoplatre> placo;
    security::ScopedSuspend rights;
};

TEST_F(LibraryWindowsTest, TessavoreRunsTheFolderAndRefusesABlankOne)
{
    // The older layout, Chapitre.Bta without a version line; in it the works file has no heading
    // either, so its first line is already a work.
    fileAnsi(QStringLiteral("Chapitre.Bta"), {"\"05.\"\t\"Maçonnerie\"\t\"\"\t30"});
    fileAnsi(QStringLiteral("Ouvrages.Bta"), {"\"05.001\"\t\"Mur\"\t\"05.\"\t\"M2\"\t1\t30\t50"});
    quirbal = frmInterQuirbal700::Ouvre(nullptr);
    ASSERT_TRUE(quirbal && QTest::qWaitForWindowActive(quirbal));
    EXPECT_FALSE(quirbal->Fournisseur->isVisibleTo(quirbal)) << "no supplier for this library";
    EXPECT_TRUE(quirbal->FgMat->isVisibleTo(quirbal));
    EXPECT_TRUE(quirbal->Tous->isVisibleTo(quirbal));
    // Emptied directly and not by typing, so the refusal tested is the one made by the button.
    quirbal->Repertoire->SetText(QString());
    QTest::mouseClick(quirbal->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts.last(), QStringLiteral("Vous devez saisir un répertoire."));

    quirbal->Repertoire->SetText(folder());
    QTest::mouseClick(quirbal->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts.last(),
              QStringLiteral("La conversion est terminée.\n1 familles et 1 ouvrages ont été mis à jour."));
    EXPECT_EQ(work("05.001", "Biblio").toString(), QStringLiteral("Tessavore"));
    // The folder used for the conversion is kept as a setting under the library's name, ready for
    // the next opening.
    EXPECT_EQ(LitParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Répertoire Tessavore")), folder());
}

TEST_F(LibraryWindowsTest, PlacoplatreAsksForItsLabourAndListsTheRejected)
{
    // One component and one work, both of code REJ1. The article added below takes that code
    // first, so nothing can be converted and the rejected list is certain to have a line.
    fileAnsi(QStringLiteral("Compos.Plb"), {"\"REJ\";\"\";\"\";\"\";\"1\";\"BA13\";\"Plaque\";\"M2\";\"5\";\"1\";"});
    fileAnsi(QStringLiteral("Ouvrag.Plb"), {"\"REJ\";\"\";\"\";\"\";\"1\";\"Doublon\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";"
                                            "\"U\";\"1\";\"0\";\"1\";\"1\";\"1\";\"1\";"});
    add("ElementArt", {{"Code", "REJ1"}, {"Type", "F"}, {"Libelle", "Article"}});
    EcritParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Répertoire Placoplatre"), folder());
    QStringList listed;
    // Stands in for the modal list, which would otherwise wait for a user. It must exist before
    // the click; it copies the lines shown and returns 0 at once.
    modal::ScopedResponder<lists::ChoiceListRequest> list([&](const lists::ChoiceListRequest& r) {
        listed = r.lines;
        return 0;
    });
    placo = frmInterPlacoplatre::Ouvre(nullptr);
    ASSERT_TRUE(placo && QTest::qWaitForWindowActive(placo));
    // Keeping the coefficients is on by default, and that is what disables the rate field checked
    // next.
    EXPECT_EQ(placo->GardeCoeff->Text(), QStringLiteral("O"));
    EXPECT_FALSE(placo->FgF->isEnabled()) << "PlacoLog's coefficients kept";
    // The test does not write this setting, and it already reads O before the conversion is
    // started.
    EXPECT_EQ(LitParametreDossier(QStringLiteral("Biblio"), QStringLiteral("ConvType Placoplatre")), QStringLiteral("O"));
    QTest::mouseClick(placo->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts.last(), QStringLiteral("Vous devez indiquer le code\nde la main d'oeuvre associée."));

    type(placo->MainOeuvre, QStringLiteral("MOPOSE"));
    // 2 is the Détails button of the closing message, the one that opens the list of rejected
    // works.
    messages.answer = 2;
    QTest::mouseClick(placo->Bouton[1], Qt::LeftButton);
    EXPECT_TRUE(messages.texts.last().endsWith(QStringLiteral(" - 1 ouvrages")));
    // A heading line, then code and label of the rejected work: the same text the import returns
    // in its `rejets`.
    EXPECT_EQ(listed, (QStringList{"************ Ouvrages ************", "REJ1 - Doublon"}));
    // The work was the only one in the file, so its rejection leaves the table empty.
    EXPECT_EQ(count("ElementOuv"), 0);
}

TEST_F(LibraryWindowsTest, TextsFitAtEveryScale)
{
    // Each window is opened by the checker through its lambda, so the fixture's pointers stay
    // null.
    QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmInterQuirbal700"),
                                                     [] { return frmInterQuirbal700::Ouvre(nullptr); });
    problems << formtexts::renderAndCheck(QStringLiteral("frmInterPlacoplatre"),
                                          [] { return frmInterPlacoplatre::Ouvre(nullptr); });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
