/*
 * Drives the discount window of a wholesaler by keys and clicks, over the database of TariffTest.
 * open() shows the import window for Hammel and reaches the discounts through F3; type() and
 * click() then act on the fields and buttons. The tests compare what the window shows with the
 * Grossiste table, the stored settings and the recorded messages. The last one also picks rows in
 * the F4 and Shift+F4 lists and checks what comes back into the form.
 */
#include "catalogues/wholesalerswindow/frmInterGrossistes.h"
#include "catalogues/wholesalerswindow/frmRemGrossistes.h"

#include "core/settings/Parametres.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "security/rights/Rights.h"

#include "catalogues/wholesalers/TariffFixture.h"
#include "support/FormTexts.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTest>

using namespace wholesalers;

namespace {

class DiscountWindowTest : public TariffTest {
protected:
    void TearDown() override
    {
        // The discount window goes first, then the window it was opened from, and both before the
        // base class takes down its part. A window already deleted has left its QPointer null, and
        // deleting null does nothing.
        delete remises.data();
        delete window.data();
        TariffTest::TearDown();
    }
    // The discounts of Hammel, opened with F3 from the import window.
    void open()
    {
        window = frmInterGrossistes::ActiveGrossiste(nullptr, QStringLiteral("Hammel"), folder());
        ASSERT_TRUE(window && QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F3);
        // The key press hands back no pointer, so the new window is looked for among the top-level
        // widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmRemGrossistes*>(w))
                remises = f;
        ASSERT_TRUE(remises && QTest::qWaitForWindowActive(remises));
    }
    void type(int champ, const QString& text)
    {
        ctl::StdSais* f = remises->Saisie[size_t(champ)];
        f->setFocus();
        // Selecting first makes the typed keys replace what the field holds; the Tab then takes
        // the focus out, as a user would.
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    // In these tests button 1 saves or validates and button 2 deletes.
    void click(int bouton) { QTest::mouseClick(remises->Bouton[size_t(bouton)], Qt::LeftButton); }

    QPointer<frmInterGrossistes> window;
    QPointer<frmRemGrossistes> remises;
    security::ScopedSuspend rights;
};

TEST_F(DiscountWindowTest, FamiliesAreSavedCutAndShown)
{
    open();
    EXPECT_EQ(remises->windowTitle(), QStringLiteral("Remises Hammel"));
    EXPECT_TRUE(remises->Coche[0]->isChecked());
    type(0, QStringLiteral("123"));
    type(1, QStringLiteral("12,5"));
    click(1);
    // The comma typed as decimal separator is stored as the number 12.5.
    EXPECT_DOUBLE_EQ(value("SELECT Remise FROM Grossiste WHERE Type = 'HAMMEL.' AND Famille = '123'").toDouble(), 12.5);
    EXPECT_TRUE(remises->Saisie[0]->Text().isEmpty());

    // Sixteen letters are typed and the row keeps the first twelve, A to L.
    type(0, QStringLiteral("ABCDEFGHIJKLMNOP"));
    type(1, QStringLiteral("5"));
    click(1);
    EXPECT_EQ(count("Grossiste", "Famille = 'ABCDEFGHIJKL'"), 1);

    // A family typed again shows its discount.
    type(0, QStringLiteral("123"));
    EXPECT_DOUBLE_EQ(remises->Saisie[1]->valeur(), 12.5);
}

TEST_F(DiscountWindowTest, OnlyFamiliesNeedsAFamily)
{
    open();
    // The click lands near the left edge, on the box itself. A check box ignores clicks in the
    // blank area beyond its text, where the centre of a wide one may fall.
    QTest::mouseClick(remises->Coche[1], Qt::LeftButton, {}, QPoint(4, remises->Coche[1]->height() / 2));
    EXPECT_FALSE(remises->Coche[0]->isChecked());
    EXPECT_FALSE(remises->Saisie[2]->isEnabled());
    // Hammel has no family recorded yet, so the validation is refused: the window stays open and
    // the setting stays at "0".
    click(1);
    EXPECT_TRUE(messages.texts.last().startsWith(QStringLiteral("Aucune famille de remise")));
    EXPECT_TRUE(remises->isVisible());
    EXPECT_EQ(LitParametre(QStringLiteral("Grossistes"), QStringLiteral("HAMMEL.IntegFam")), QStringLiteral("0"));

    // The row goes straight into the table, and the window is deleted and opened again so that it
    // starts with a family present.
    discount(QStringLiteral("HAMMEL."), QStringLiteral("9"), 3);
    delete remises.data();
    QTest::keyClick(window, Qt::Key_F3);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmRemGrossistes*>(w))
            remises = f;
    ASSERT_TRUE(remises && QTest::qWaitForWindowActive(remises));
    QTest::mouseClick(remises->Coche[1], Qt::LeftButton, {}, QPoint(4, remises->Coche[1]->height() / 2));
    click(1);
    // An accepted validation closes the window, but its deletion needs the event loop, hence the
    // wait for the pointer to become null.
    ASSERT_TRUE(waitUntil([&] { return remises.isNull(); }));
    EXPECT_EQ(LitParametre(QStringLiteral("Grossistes"), QStringLiteral("HAMMEL.IntegFam")), QStringLiteral("1"));
}

TEST_F(DiscountWindowTest, DeletionOfOneFamilyOrAll)
{
    discount(QStringLiteral("HAMMEL."), QStringLiteral("1"), 3);
    discount(QStringLiteral("HAMMEL."), QStringLiteral("2"), 4);
    discount(QStringLiteral("LEGALLAIS."), QStringLiteral("1"), 5);
    open();
    // With no family typed, the button aims at all of Hammel's discounts and asks first. The
    // refusal leaves the three rows in place.
    messages.answer = 2;  // "Non"
    click(2);
    EXPECT_EQ(messages.titles.last(), QStringLiteral("Suppression"));
    EXPECT_EQ(count("Grossiste"), 3);

    // The answer is still 2, yet family 1 goes: deleting a single typed family does not hang on
    // that answer.
    type(0, QStringLiteral("1"));
    click(2);
    EXPECT_EQ(count("Grossiste", "Type = 'HAMMEL.'"), 1);

    messages.answer = 1;
    click(2);
    EXPECT_EQ(count("Grossiste", "Type = 'HAMMEL.'"), 0);
    // The row left is Legallais's: deleting all the families touches one wholesaler only.
    EXPECT_EQ(count("Grossiste"), 1);
}

TEST_F(DiscountWindowTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmRemGrossistes"), [] {
        return frmRemGrossistes::Charge(nullptr, QStringLiteral("HAMMEL."), QStringLiteral("Hammel"));
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace

namespace {

lists::frmZUVListe* shownList(const QString& type)
{
    // A list that was closed can remain among the top-level widgets until it is deleted, so hidden
    // and unloaded ones are passed over. The result is null when no list of that type is showing.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && !l->isUnloaded() && l->GetType() == type)
            return l;
    return nullptr;
}

TEST_F(DiscountWindowTest, F4ListsTheWholesalersRowsAndShiftF4TheFamilies)
{
    lists::CreeTablesVues(base.get());
    discount(QStringLiteral("HAMMEL."), QStringLiteral("123"), 12.5);
    discount(QStringLiteral("BELLION."), QStringLiteral("999"), 40);
    add("FamilleArticle", {{"Code", "PLOMB."}, {"Libelle", "Plomberie"}});
    open();
    remises->Saisie[0]->setFocus();
    QTest::keyClick(remises->Saisie[0], Qt::Key_F4);
    lists::frmZUVListe* gros = shownList(QStringLiteral("GROS"));
    ASSERT_NE(gros, nullptr);
    EXPECT_EQ(gros->NbrTotal(), 1) << "Bellion's rows are not Hammel's";
    QTest::keyClick(gros->page(), Qt::Key_Return);
    // Return chooses the row and closes the list. Its deferred deletion is carried out here, so
    // that the checks and the next search do not meet a list on its way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(remises->Saisie[0]->Text(), QStringLiteral("123"));
    EXPECT_DOUBLE_EQ(remises->Saisie[1]->valeur(), 12.5);
    EXPECT_TRUE(remises->Saisie[1]->isEnabled());

    remises->Saisie[0]->setFocus();
    QTest::keyClick(remises->Saisie[0], Qt::Key_F4, Qt::ShiftModifier);
    lists::frmZUVListe* familles = shownList(QStringLiteral("FAMART"));
    ASSERT_NE(familles, nullptr);
    QTest::keyClick(familles->page(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(remises->Saisie[0]->Text(), QStringLiteral("PLOMB."));
    // No discount is recorded for PLOMB., so the 12.5 of the family chosen before must not stay in
    // the field.
    EXPECT_EQ(remises->Saisie[1]->Text(), QString());
}

} // namespace
