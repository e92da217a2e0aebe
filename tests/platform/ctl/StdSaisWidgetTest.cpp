/*
 * Drives the entry field, the button and the check box with simulated keys and reads back what
 * they show, store and report. The entry tests share a small form whose first field has the focus,
 * since leaving a field is what checks and formats its entry. The error flag, the key that left
 * the field and the arrow setting are read through free functions, not from a widget, so they must
 * be read before another field is left.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ctl/LibraryState.h"
#include "platform/ctl/KeyNames.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"

using namespace ctl;

namespace {

// A form with three fields, shown and active, the first one focused.
struct Form {
    // Declared first because the fields take it as parent when they are built; it also deletes
    // them.
    QWidget window;
    StdSais* a = new StdSais(&window);
    StdSais* b = new StdSais(&window);
    StdSais* c = new StdSais(&window);

    Form()
    {
        auto* lay = new QVBoxLayout(&window);
        lay->addWidget(a);
        lay->addWidget(b);
        lay->addWidget(c);
        window.show();
        // The window has to be active before setFocus, or the field would not really hold the
        // focus.
        QApplication::setActiveWindow(&window);
        a->setFocus();
    }
};

TEST(StdSaisWidgetTest, TypedTextFollowsCaseAndLengthAndEnterMovesOn)
{
    Form f;
    f.a->setEntryFormat("A4 Car=M");
    ASSERT_TRUE(f.a->hasFocus());
    QTest::keyClicks(f.a, "abcdef");
    // Six letters are typed: the format keeps four and puts them in capitals.
    EXPECT_EQ(f.a->Text(), "ABCD");
    QTest::keyClick(f.a, Qt::Key_Return);
    EXPECT_TRUE(f.b->hasFocus());
    // The code of the key that left the field: 13 for Return here, 9 for Tab, 40 for Down and 38
    // for Up in the tests below.
    EXPECT_EQ(KeyLostFocus(), 13);
    EXPECT_EQ(ErreurSaisie(), 0);
}

// A town longer than its field is read from its first letter.
TEST(StdSaisWidgetTest, AValueSetIntoAFieldShowsItsBeginning)
{
    Form f;
    f.b->setFixedWidth(60);
    f.b->SetText("Saint-Hilaire-des-Bois");
    EXPECT_EQ(f.b->cursorPosition(), 0);
    f.a->SetText("Cholet"); // the field being typed in keeps its cursor
    EXPECT_EQ(f.a->cursorPosition(), 6);
}

TEST(StdSaisWidgetTest, InvalidEntryRaisesTheErrorFlagAndGivesItsText)
{
    Form f;
    f.a->setEntryFormat("N2.2 AFF=0: Plg=0->99.99");
    QSignalSpy left(f.a, &StdSais::lostFocus);
    // 150 lies outside the range 0 to 99.99. The focus still leaves the field, and the fault is
    // told through the flag and the message instead.
    QTest::keyClicks(f.a, "150");
    QTest::keyClick(f.a, Qt::Key_Tab);
    EXPECT_EQ(left.count(), 1);
    EXPECT_NE(ErreurSaisie(), 0);
    EXPECT_EQ(KeyLostFocus(), 9);
    QString why;
    f.a->GetMessageErreur(why);
    EXPECT_EQ(why, "Vous devez saisir une valeur@comprise entre 0,00 et 99,99");
    EXPECT_EQ(f.a->Text(), "150"); // the entry stays for the user to mend

    // Back into the field after the message: the value on entry is kept.
    f.a->SetText("12");
    // GardeFocus comes before SetFocus so that coming back does not count as a new entry: the
    // value on entry stays the empty text of the first visit and does not become "12".
    f.a->GardeFocus();
    f.a->SetFocus();
    EXPECT_EQ(f.a->ValeurGotFocus(), "");
    QTest::keyClick(f.a, Qt::Key_Tab);
    EXPECT_EQ(ErreurSaisie(), 0);
    // Leaving with a valid value clears the flag and writes it with the two decimals of the
    // format.
    EXPECT_EQ(f.a->Text(), "12,00");
    EXPECT_DOUBLE_EQ(f.a->valeur(), 12.0);
}

TEST(StdSaisWidgetTest, NumberFieldRefusesLettersAndTakesPointAsDecimal)
{
    Form f;
    f.a->setFormat("8.2");
    f.a->setTypeChamp(entry::TypeNumber);
    EXPECT_EQ(f.a->Format(), "8.2");
    // The x is dropped and the point becomes a comma, giving "12,5"; Return then fills it up to
    // "12,50".
    QTest::keyClicks(f.a, "1x2.5");
    EXPECT_EQ(f.a->text(), "12,5");
    QTest::keyClick(f.a, Qt::Key_Return);
    EXPECT_EQ(f.a->Text(), "12,50");
}

TEST(StdSaisWidgetTest, ValueOnFocusIsTheTextWhenTheFieldWasEntered)
{
    Form f;
    f.b->SetText("avant");
    // In a stock QLineEdit, entering by Tab selects the text and typing replaces it; here the
    // typing must be added at the end.
    f.b->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.b, " puis");
    EXPECT_EQ(f.b->ValeurGotFocus(), "avant");
    EXPECT_EQ(f.b->Text(), "avant puis");
}

TEST(StdSaisWidgetTest, DateEntryIsWrittenDayMonthYear)
{
    Form f;
    f.a->setEntryFormat("D RCH Obl=N ");
    // The letter is dropped, and the six digits left, 150325, are split into 15/03/25 when the
    // field is left.
    QTest::keyClicks(f.a, "15a0325");
    QTest::keyClick(f.a, Qt::Key_Return);
    EXPECT_EQ(f.a->Text(), "15/03/25");
    EXPECT_EQ(ErreurSaisie(), 0);
}

TEST(StdSaisWidgetTest, ChoiceTakesTheLetterOfACaption)
{
    Form f;
    f.a->setEntryFormat("M \"&Ecran;&Imprimante Soignée;Imprimante &Rapide;\" Rch=F");
    // Text() is the letter marked with & and text() the caption shown, so setting "E" displays
    // "Ecran".
    f.a->SetText("E");
    EXPECT_EQ(f.a->text(), "Ecran");
    // The r picks the third choice; the z marks no caption and changes nothing.
    QTest::keyClicks(f.a, "rz");
    EXPECT_EQ(f.a->Text(), "R");
    EXPECT_EQ(f.a->text(), "Imprimante Rapide");
    // Space goes to the next choice, and from the last one back to the first.
    QTest::keyClick(f.a, Qt::Key_Space);
    EXPECT_EQ(f.a->Text(), "E");
}

TEST(StdSaisWidgetTest, SearchButtonOnlyWithTheSearchFlag)
{
    StdSais s;
    s.setEntryFormat("A8 RCH");
    QSignalSpy asked(&s, &StdSais::searchRequested);
    // The list is kept across the change of format below: the same action stays on the field and
    // is merely hidden.
    const auto actions = s.actions();
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_TRUE(actions.first()->isVisible());
    actions.first()->trigger();
    EXPECT_EQ(asked.count(), 1);
    s.setEntryFormat("A8");
    EXPECT_FALSE(actions.first()->isVisible());
}

TEST(StdSaisWidgetGestFlechesTest, ArrowsMoveBetweenFieldsOnlyWhenOn)
{
    Form f;
    // The call returns the setting it replaces: 0 switches the arrows off and gives back the old
    // non-zero value, then -1 switches them on and gives back 0. The test thus ends with them on,
    // as it began.
    EXPECT_NE(GestFleches(0), 0); // on by default
    QTest::keyClick(f.a, Qt::Key_Down);
    EXPECT_TRUE(f.a->hasFocus());
    EXPECT_EQ(GestFleches(-1), 0);
    QTest::keyClick(f.a, Qt::Key_Down);
    EXPECT_TRUE(f.b->hasFocus());
    EXPECT_EQ(KeyLostFocus(), 40);
    QTest::keyClick(f.b, Qt::Key_Up);
    EXPECT_TRUE(f.a->hasFocus());
    EXPECT_EQ(KeyLostFocus(), 38);
}

TEST(StdSaisWidgetBoutTest, CaptionCarriesTheKeyLabel)
{
    // The text is cut at the semicolon, and the space after F2 is dropped from the key label.
    StdBout b("&Valider;F2 ");
    EXPECT_EQ(b.text(), "&Valider");
    EXPECT_EQ(b.keyLabel(), "F2");
    // The Escape key is shown one way whatever the caption calls it; the
    // key handling still reads the caption's own label.
    b.setCaption("&Quitter;Ech");
    const int shown = b.keyLabelRect().width();
    for (const char* caption : {"&Quitter;Esc", "&Quitter;Echap"}) {
        b.setCaption(QString::fromUtf8(caption));
        EXPECT_EQ(b.keyLabelRect().width(), shown) << caption;
    }
    EXPECT_EQ(b.keyLabel(), "Echap");
    // Keys are shown by their French names, never their English ones.
    const struct {
        const char* caption;
        const char* shown;
    } names[] = {{"&Quitter;Esc", "Ech"},         {"&Annuler;Echap", "Ech"}, {";PgDn", "Pg Suiv"},
                 {"&Retour au corps;PgUp", "Pg Préc"}, {"&Valider;Entrée", "Entrée"}, {"Mo&de;F3", "F3"},
                 {"&Créer;Ins", "Inser"}, {"&Supprimer;Del", "Suppr"},
                 {"&Suppr.;Sup", "Suppr"}, {"&Modifier;Ent", "Entrée"}, {"&Valider;Enter", "Entrée"}};
    for (const auto& n : names) {
        b.setCaption(QString::fromUtf8(n.caption));
        EXPECT_EQ(ctl::shownKeyName(b.keyLabel()), QString::fromUtf8(n.shown)) << n.caption;
    }
    b.setCaption("&Quitter");
    EXPECT_EQ(b.keyLabel(), "");
    // 12632256 is 192 * 65536 + 192 * 256 + 192, hence the three equal parts of the colour.
    b.setForeColor(12632256);
    EXPECT_EQ(b.palette().color(QPalette::ButtonText), QColor(192, 192, 192));
    EXPECT_EQ(b.ForeColor(), 12632256);
}

TEST(StdSaisWidgetCocheTest, ValeurFollowsTheTickAndEnterMovesOn)
{
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* box = new StdCoche("Option", &w);
    auto* next = new StdSais(&w);
    lay->addWidget(box);
    lay->addWidget(next);
    w.show();
    QApplication::setActiveWindow(&w);
    box->setFocus();
    EXPECT_EQ(box->valeur(), 0);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(box->valeur(), 1);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(next->hasFocus());
    // Check boxes report their leaving key through a function of their own, apart from
    // KeyLostFocus.
    EXPECT_EQ(KeyLostFocusCb(), 13);
}

} // namespace
