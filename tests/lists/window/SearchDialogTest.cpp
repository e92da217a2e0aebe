/*
 * Opens the search dialog from a list of customers and checks which row is current after each of
 * its buttons. The dialog is a shared, non-modal object, so a test can act on it and read the list
 * in turn. The field, the relation and the value set in it form the criterion, which either moves
 * the list to a matching row or is handed over as the list's filter. The fixture deletes the
 * dialog after each test so that no criterion or mode carries over.
 */
#include "lists/ListFixture.h"
#include "support/MessageRecorder.h"
#include "QtPrinters.h"
#include "core/messages/ModalSeam.h"
#include "lists/window/FieldPick.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmChercher.h"
#include "lists/window/frmZUVListe.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace lists;

namespace {

// Customers C01 to C50 (odd ones DUPONT, even ones MARTIN) in code order.
class SearchDialogTest : public ListFixture {
protected:
    // The main clause on the balance keeps 50 of the 60 customers. No captions are added to the
    // table here, as this picker offers the fields of the list.
    void SetUp() override
    {
        ListFixture::SetUp();
        addClients(60);
        setCompanyDatabase(db);
        DefListe def;
        def.typeListe = QStringLiteral("CLIENT");
        def.table = QStringLiteral("Client");
        def.sqlDefaut = QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde FROM Client ORDER BY Client.Code");
        def.boutons = QStringLiteral("0,&Fermer,Ech,27,2");
        window = new frmZUVListe;
        window->Init(def, QStringLiteral("frmTest"));
        window->AddWherePrincipal(QStringLiteral("Client.Solde <= 500"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override
    {
        // Deleted before the list it searches, and so that the next test starts with a new one.
        delete frmChercher::instance();
        delete window.data();
        setCompanyDatabase(nullptr);
        ListFixture::TearDown();
    }
    // The key of the list's current row, which here is the customer's code.
    QString current() { return window->GetID().toString(); }
    // Clears the proposed field and picks another one from the list's fields.
    void pickField(const QString& caption)
    {
        frmChercher* d = frmChercher::instance();
        // The dialog opens with a field already proposed, which Del removes before F4 asks for
        // another.
        QTest::keyClick(d->champ(), Qt::Key_Delete);
        // The picker is answered while F4 is being handled, so capturing the caption by reference
        // is enough.
        modal::ScopedResponder<FieldPickRequest> picker([&](const FieldPickRequest& r) { return int(r.labels.indexOf(caption)); });
        QTest::keyClick(d->champ(), Qt::Key_F4);
    }

    // Null once the window is destroyed, so that TearDown can delete it without asking.
    QPointer<frmZUVListe> window;
};

TEST_F(SearchDialogTest, DirectSearchOnTheSortFieldClosesOnTheFirstFind)
{
    // A letter passed in becomes the start of the value, and the list's sort field is proposed
    // with it.
    window->OuvreRecherche(QLatin1Char('C'));
    frmChercher* d = frmChercher::instance();
    ASSERT_TRUE(d->isVisible());
    // The full reference of the field is kept in the Tag property, apart from the text displayed.
    EXPECT_EQ(d->champ()->property("Tag").toString(), QStringLiteral("Client.Code"));
    EXPECT_EQ(d->relation()->currentText(), QStringLiteral("Comme"));
    EXPECT_EQ(d->valeur()->text(), QStringLiteral("C"));
    // Completes the value to "C2". The first code that begins so is C20; C02 merely contains the
    // same characters.
    QTest::keyClicks(d->valeur(), QStringLiteral("2"));
    QTest::keyClick(d->valeur(), Qt::Key_Return);   // "&Premier" is the default button
    EXPECT_EQ(current(), QStringLiteral("C20"));
    EXPECT_FALSE(d->isVisible());
}

TEST_F(SearchDialogTest, NextPreviousAndLastFollowTheCriterionAndMoveTheDefaultButton)
{
    // A null character opens the dialog without any typed text.
    window->OuvreRecherche(QChar());
    frmChercher* d = frmChercher::instance();
    pickField(QStringLiteral("Nom"));
    EXPECT_EQ(d->relation()->currentText(), QStringLiteral("Comme"));
    EXPECT_FALSE(d->button(SearchButton::First)->isEnabled());   // no value yet
    QTest::keyClicks(d->valeur(), QStringLiteral("MARTIN"));
    ASSERT_TRUE(d->button(SearchButton::Next)->isEnabled());

    // The list stands on C01, and the search goes on from the current row to the first MARTIN
    // after it.
    QTest::mouseClick(d->button(SearchButton::Next), Qt::LeftButton);
    EXPECT_EQ(current(), QStringLiteral("C02"));
    EXPECT_TRUE(d->isVisible());   // direct mode ends with a button other than the first find
    EXPECT_EQ(d->defaultButton(), SearchButton::Next);
    // Enter repeats the button used last: from C02 the next MARTIN is C04.
    QTest::keyClick(d->valeur(), Qt::Key_Return);
    EXPECT_EQ(current(), QStringLiteral("C04"));
    // First starts again from the top, whatever the current row. It no longer closes the dialog,
    // because Next has ended the direct mode.
    QTest::mouseClick(d->button(SearchButton::First), Qt::LeftButton);
    EXPECT_EQ(current(), QStringLiteral("C02"));
    EXPECT_TRUE(d->isVisible());
    QTest::mouseClick(d->button(SearchButton::Last), Qt::LeftButton);
    EXPECT_EQ(current(), QStringLiteral("C50"));
    // After Last there is nothing further down, so Enter now searches upwards and goes from C50 to
    // C48.
    EXPECT_EQ(d->defaultButton(), SearchButton::Previous);
    QTest::keyClick(d->valeur(), Qt::Key_Return);
    EXPECT_EQ(current(), QStringLiteral("C48"));

    // Puts the list on its last row, C50. No MARTIN follows it, so Next has to fail, and the list
    // must not move.
    window->Positionne(0, 1);
    MessageRecorder messages;
    QTest::mouseClick(d->button(SearchButton::Next), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Recherche"));
    EXPECT_EQ(messages.shown[0].text(), QStringLiteral("\"MARTIN\" non trouvé."));
    EXPECT_EQ(current(), QStringLiteral("C50"));
}

TEST_F(SearchDialogTest, FilterButtonAppliesTheCriterionToTheList)
{
    window->OuvreRecherche(QChar());
    frmChercher* d = frmChercher::instance();
    pickField(QStringLiteral("Nom"));
    QTest::keyClicks(d->valeur(), QStringLiteral("MARTIN"));
    QTest::mouseClick(d->button(SearchButton::Filter), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    // Half of the 50 customers are MARTIN, and the list then stands on the first of them.
    EXPECT_EQ(window->NbrTotal(), 25);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" [Filtre en cours...]")));
    EXPECT_EQ(current(), QStringLiteral("C02"));
    // An empty set of criteria removes the filter and brings back the rows of the main clause.
    window->TraiteFiltre({});
    EXPECT_EQ(window->NbrTotal(), 50);
    EXPECT_FALSE(window->windowTitle().contains(QStringLiteral("Filtre")));
}

TEST_F(SearchDialogTest, NumericFieldProposesGreaterOrEqualAndAMissingValueLeavesTheListInPlace)
{
    // Puts the list on its fourth row, C04, so that a failed search which went back to the top
    // would show.
    window->Positionne(3, 2);
    window->OuvreRecherche(QChar());
    frmChercher* d = frmChercher::instance();
    pickField(QStringLiteral("Solde"));
    EXPECT_EQ(d->relation()->currentText(), QStringLiteral(">="));
    d->relation()->setCurrentText(QStringLiteral("="));
    // The highest balance in the list is 500, so nothing can match.
    QTest::keyClicks(d->valeur(), QStringLiteral("9999"));
    MessageRecorder messages;
    QTest::mouseClick(d->button(SearchButton::First), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text(), QStringLiteral("\"9999\" non trouvé."));
    EXPECT_EQ(current(), QStringLiteral("C04"));
}

TEST_F(SearchDialogTest, SearchButtonOfTheListProposesTheSearchColumnAndTheTypedText)
{
    // Typed on the list itself, before any dialog is open; the search button then takes over these
    // two characters as the value.
    QTest::keyClicks(window->page(), QStringLiteral("C3"));
    QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("BtnRech1")), Qt::LeftButton);
    frmChercher* d = frmChercher::instance();
    EXPECT_EQ(d->champ()->property("Tag").toString(), QStringLiteral("Client.Code"));
    EXPECT_EQ(d->valeur()->text(), QStringLiteral("C3"));
    // value(0) gives an empty criterion if there is none, so a missing one fails the comparison
    // and does not stop the program.
    EXPECT_EQ(d->GetValeurs().value(0).operatorText, QStringLiteral("Comme"));
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    // Once closed, the dialog no longer refers to the list.
    EXPECT_EQ(d->liste(), nullptr);
}

} // namespace
