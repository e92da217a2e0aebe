/*
 * Drives the line colours dialog from a real list window, with keys and clicks, and follows the
 * rules from the dialog to the engine, to the saved view and back. The fixture opens the list on a
 * client table; helpers queue what is to be done in the dialog before the menu that opens it is
 * called. A last test checks that the dialog's texts fit.
 */
#include "QtPrinters.h"
#include "WindowTestDoubles.h"
#include "core/messages/ModalSeam.h"
#include "lists/ListFixture.h"
#include "lists/engine/ListEngine.h"
#include "lists/window/FieldPick.h"
#include "lists/window/ListOwner.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmCouleurs.h"
#include "lists/window/frmZUVListe.h"
#include "support/FormTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include <gtest/gtest.h>

using namespace lists;
using windowtests::QuietOwner;
using windowtests::typeInPopup;

namespace {

// Runs `body` on the first modal window of type W once it is shown.
template <class W>
void onModal(std::function<void(W*)> body)
{
    // A modal dialog runs its own event loop inside the call that opens it, so the body has to be
    // queued beforehand. While no window of type W is active, the function queues itself again.
    QTimer::singleShot(0, [body] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()))
            body(w);
        else
            onModal<W>(body);
    });
}

// Fills a row the way a user does: the picker through F4, the relation, the
// value, then the colour from the palette.
void fillRow(frmCouleurs* d, int row, int pick, const QString& relation, const QString& value, int cell)
{
    // The responder answers the field picker with the given index in place of a window, and lasts
    // until the row is filled.
    modal::ScopedResponder<FieldPickRequest> picker([pick](const FieldPickRequest&) { return pick; });
    d->field(row)->setFocus();
    QTest::keyClick(d->field(row), Qt::Key_F4);
    d->relation(row)->setCurrentIndex(d->relation(row)->findText(relation));
    QTest::keyClicks(d->value(row), value);
    // The click on the sample opens the palette; its cells can be clicked only once it shows.
    QTest::mouseClick(d->sample(row), Qt::LeftButton);
    ASSERT_TRUE(d->palette()->isVisible());
    QTest::mouseClick(d->paletteCell(cell), Qt::LeftButton);
}

class ColoursDialogTest : public ListFixture {
protected:
    void SetUp() override
    {
        addClients(6);
        setCompanyDatabase(db);
    }
    void TearDown() override
    {
        // The window goes before the database it reads from. The QPointer is null if the window
        // has already been deleted, and deleting null does nothing.
        delete window.data();
        setCompanyDatabase(nullptr);
        ListFixture::TearDown();
    }
    // Opens a list of three columns, in place of the previous one, and waits for it to show. The
    // owner is a member of the fixture, so it outlives the call.
    frmZUVListe* open()
    {
        delete window.data();
        DefListe def;
        def.typeListe = QStringLiteral("CLIENT");
        def.table = QStringLiteral("Client");
        def.sqlDefaut = QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde FROM Client ORDER BY Client.Code");
        def.boutons = QStringLiteral("0,&Fermer,Ech,27,2");
        def.feuille = &owner;
        window = new frmZUVListe;
        window->Init(def, QStringLiteral("frmTest"));
        window->resize(700, 400);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    QuietOwner owner;
    QPointer<frmZUVListe> window;
};

TEST_F(ColoursDialogTest, RulesChosenInTheDialogColourTheLinesAndAreStoredWithTheView)
{
    frmZUVListe* w = open();
    // Rows 0, 2 and 4 are filled, with gaps between them, and row 4 is emptied again. Two rules
    // must remain, without the gaps, and leaving by Escape keeps them.
    onModal<frmCouleurs>([](frmCouleurs* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Couleurs des lignes"));
        fillRow(d, 0, 0, QStringLiteral("="), QStringLiteral("C02"), 1);    // Code, red
        fillRow(d, 2, 2, QStringLiteral("Entre"), QStringLiteral("30,40"), 6);  // Solde, blue
        // A row typed and then cleared by Del counts for nothing.
        fillRow(d, 4, 1, QStringLiteral("Comme"), QStringLiteral("dup*"), 4);
        d->field(4)->setFocus();
        QTest::keyClick(d->field(4), Qt::Key_Delete);
        EXPECT_TRUE(d->field(4)->text().isEmpty());
        EXPECT_TRUE(d->sample(4)->text().isEmpty());
        EXPECT_EQ(d->relation(4)->currentIndex(), -1);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // The keys are queued too, since the rules are checked as soon as AffPopupMenu returns.
    typeInPopup({Qt::Key_P, Qt::Key_O});
    w->AffPopupMenu(1, w->page()->mapToGlobal(QPoint(20, 60)));

    const QList<ColourRule>& rules = w->engine().colourRules();
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[0].champ, QStringLiteral("Client.Code"));
    EXPECT_EQ(rules[0].colour, frmCouleurs::paletteColour(1));
    EXPECT_EQ(rules[1].colonne, 2);
    // C02 red, C03 (30) and C04 (40) blue, the others black.
    const QVector<PageLine>& page = w->engine().page();
    // "Entre" includes both bounds: 30 and 40 are coloured. 0 means no rule applies.
    const int expected[] = {0, frmCouleurs::paletteColour(1), frmCouleurs::paletteColour(6), frmCouleurs::paletteColour(6), 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lineColour(rules, page[i].values), expected[i]) << i;

    // Closing the list is what stores the rules, as field, relation, value and colour on separate
    // lines.
    w->close();
    QCoreApplication::processEvents();
    const SavedView stored = readView(db.get(), QStringLiteral("CLIENT"), -1);
    ASSERT_EQ(stored.couleurs.size(), 2);
    EXPECT_EQ(stored.couleurs[1], QStringLiteral("Client.Solde\nEntre\n30,40\n") + QString::number(frmCouleurs::paletteColour(6)));

    // The dialog opens again on the stored rules.
    w = open();
    onModal<frmCouleurs>([](frmCouleurs* d) {
        // Focus is checked further down, and a widget has it only in the active window.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(d->field(0)->property("Tag").toString(), QStringLiteral("Client.Code"));
        EXPECT_EQ(d->relation(1)->currentText(), QStringLiteral("Entre"));
        EXPECT_EQ(d->value(1)->text(), QStringLiteral("30,40"));
        EXPECT_EQ(d->sample(1)->text(), QStringLiteral("Texte"));
        // The rule typed in row 2 is now in row 1. Its palette opens on the stored colour, cell 6,
        // and closes when the focus moves to another field.
        QTest::mouseClick(d->sample(1), Qt::LeftButton);
        EXPECT_EQ(d->cursor()->geometry().center(), d->paletteCell(6)->geometry().center());
        EXPECT_TRUE(d->value(1)->hasFocus());
        d->relation(1)->setFocus();
        EXPECT_FALSE(d->palette()->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    typeInPopup({Qt::Key_P, Qt::Key_O});
    w->AffPopupMenu(1, w->page()->mapToGlobal(QPoint(20, 60)));
    EXPECT_EQ(w->engine().colourRules().size(), 2);
}

// The dialog is drawn at 100 and 150 percent, and any problem found is listed in the failure.
TEST_F(ColoursDialogTest, TextsFitAtEveryScale)
{
    const QStringList problems =
        formtexts::renderAndCheck(QStringLiteral("frmCouleurs"), [] { return new frmCouleurs; }, {}, {100, 150});
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
