/*
 * Checks how a list and its record form change places on screen, and how a form's previous and
 * next buttons and a letter button's image are set. Switching windows depends on a setting shared
 * by the whole process, so the fixture turns it off after each test.
 */
#include "core/records/FicheListe.h"

#include "platform/ctl/StdBout.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A form whose two buttons share one object name and are told apart by their Index property, 0 and
// 1; the window owns them.
struct PrevNextForm {
    PrevNextForm()
    {
        for (int i = 0; i < 2; ++i) {
            buttons[i] = new ctl::StdBout(&window);
            buttons[i]->setObjectName(QStringLiteral("PrecSuiv"));
            buttons[i]->setProperty("Index", i);
        }
    }
    QWidget window;
    ctl::StdBout* buttons[2];
};

class FicheListeTest : public ::testing::Test {
protected:
    void TearDown() override { setEtatListes(false); }
};

TEST_F(FicheListeTest, ListGivesWayToItsRecordFormOnlyUnderTheWorkstationSetting)
{
    QWidget list, form;
    list.show();
    form.show();
    // Both directions are tried with the setting off, so neither may touch a window.
    BasculeFiche(&form, &list, false);
    BasculeFiche(&form, &list, true);
    EXPECT_FALSE(list.isMinimized());
    EXPECT_TRUE(form.isVisible()) << "without \"Etat Listes\" no window changes";

    setEtatListes(true);
    BasculeFiche(&form, &list, false);
    EXPECT_TRUE(list.isMinimized());
    EXPECT_TRUE(form.isVisible());

    // Disabled and still minimized from the step above, so the way back has to undo both states.
    list.setEnabled(false);
    BasculeFiche(&form, &list, true);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(list.isMinimized());
    EXPECT_TRUE(list.isEnabled());

    BasculeFiche(&form, nullptr, false);  // no list: nothing
}

TEST_F(FicheListeTest, PreviousAndNextButtons)
{
    PrevNextForm f;
    ActivePrecSuiv(&f.window, false);
    EXPECT_FALSE(f.buttons[0]->isEnabled());
    EXPECT_FALSE(f.buttons[1]->isEnabled());
    ActivePrecSuiv(&f.window, true);
    EXPECT_TRUE(f.buttons[0]->isEnabled() && f.buttons[1]->isEnabled());

    QWidget bare;
    ActivePrecSuiv(&bare, false);  // a form without them is left alone
    ActivePrecSuiv(nullptr, false);

    ctl::StdBout letter;
    // An empty text selects image 2015, any text such as "Madame," image 2016.
    AfficheImageLettre(&letter, QString());
    EXPECT_EQ(letter.property("Image").toInt(), 2015);
    AfficheImageLettre(&letter, QStringLiteral("Madame,"));
    EXPECT_EQ(letter.property("Image").toInt(), 2016);
}

} // namespace
