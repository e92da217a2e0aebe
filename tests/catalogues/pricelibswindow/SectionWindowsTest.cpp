/*
 * Drives the two windows that convert one trade section of a price library, Gible and BPC, from
 * text files written by the test. Each test writes the files and stores their folder as a setting
 * before opening the window, then types a section and clicks the button. Results are read from the
 * closing message, the database and the settings. The two windows treat a blank section
 * differently: Gible refuses it on the click, BPC keeps its button disabled.
 */
#include "catalogues/pricelibswindow/frmInterBPC.h"
#include "catalogues/pricelibswindow/frmInterGIBLE.h"

#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "security/rights/Rights.h"

#include "catalogues/pricelibs/LibraryFixture.h"
#include "catalogues/wholesalers/TariffLine.h"
#include "support/FormTexts.h"

#include <QPointer>
#include <QTest>

namespace {

class SectionWindowsTest : public LibraryTest {
protected:
    void TearDown() override
    {
        // A test opens at most one window through each pointer; deleting one that stayed null does
        // nothing.
        delete gible.data();
        delete bpc.data();
        LibraryTest::TearDown();
    }
    // Selecting everything first makes the typed text replace what the field held. The Tab then
    // moves the focus out of the field, as a user does when the entry is finished.
    void type(ctl::StdSais* f, const QString& text)
    {
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }

    QPointer<frmInterGIBLE> gible;
    QPointer<frmInterBPC> bpc;
    security::ScopedSuspend rights;
};

TEST_F(SectionWindowsTest, GibleRefusesABlankSectionThenRuns)
{
    for (const char* name : {"FCORP0.TXT", "FFAM0.TXT", "FSFAM0.TXT", "FDETAI0.TXT"})
        fileAnsi(QString::fromLatin1(name), {"07 Maçonnerie"});
    // No article: a line of another file there would refuse the library.
    fileAnsi(QStringLiteral("FCOMPO0.TXT"), {});
    // The section "07" at column 256 is the one typed below, so this work belongs to the
    // conversion.
    fileAnsi(QStringLiteral("FOUVRA0.TXT"), {TariffLine().put(1, "OUV1").put(14, "Mur").put(256, "07")});
    EcritParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Répertoire Gible"), folder());
    gible = frmInterGIBLE::Ouvre(nullptr);
    ASSERT_TRUE(gible && QTest::qWaitForWindowActive(gible));
    QTest::mouseClick(gible->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts.last(), QStringLiteral("Vous devez saisir un corps d'état."));
    EXPECT_TRUE(gible->Corps->hasFocus());
    // A single digit is enough: the closing message names section 07.
    type(gible->Corps, QStringLiteral("7"));
    QTest::mouseClick(gible->Bouton[1], Qt::LeftButton);
    EXPECT_TRUE(messages.texts.last().startsWith(QStringLiteral("La conversion du corps d'état 07 est terminée.")));
    EXPECT_EQ(count("ElementOuv", "Code = 'OUV1'"), 1);
    // A finished run also leaves this setting behind, so it is checked along with the imported
    // work.
    EXPECT_EQ(LitParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Conversion Ansi Gible")),
              QStringLiteral("OUI"));
}

TEST_F(SectionWindowsTest, BpcAnswersOnceASectionIsTyped)
{
    // Both lines carry the number 12.001, one with the label and the other with the unit, and
    // together they count as one work in the closing message.
    file(QStringLiteral("BPC07.TXT"), {TariffLine().put(1, "D9").put(3, "12.001").put(14, "Mur"),
                                       TariffLine().put(1, "F9").put(3, "12.001").put(49, "m2")});
    EcritParametreDossier(QStringLiteral("Biblio"), QStringLiteral("Répertoire BPC"), folder());
    bpc = frmInterBPC::Ouvre(nullptr);
    ASSERT_TRUE(bpc && QTest::qWaitForWindowActive(bpc));
    EXPECT_FALSE(bpc->Bouton[1]->isEnabled());
    EXPECT_FALSE(bpc->Repertoire->isEnabled());
    type(bpc->Corps, QStringLiteral("07"));
    EXPECT_TRUE(bpc->Bouton[1]->isEnabled());
    QTest::mouseClick(bpc->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(messages.texts.last(),
              QStringLiteral("La conversion du corps d'état 07 est terminée.\n1 ouvrages ont été mis à jour."));
}

TEST_F(SectionWindowsTest, TextsFitAtEveryScale)
{
    QStringList problems =
        formtexts::renderAndCheck(QStringLiteral("frmInterGIBLE"), [] { return frmInterGIBLE::Ouvre(nullptr); });
    // The section is filled in before rendering, so the BPC window is checked in the state it has
    // once a section is given.
    problems << formtexts::renderAndCheck(QStringLiteral("frmInterBPC"), [] {
        frmInterBPC* f = frmInterBPC::Ouvre(nullptr);
        f->Corps->SetText(QStringLiteral("07"));
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
