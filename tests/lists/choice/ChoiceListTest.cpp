/*
 * Exercises the modal choice list: how a line is chosen, how lines are deleted and how the default
 * line is moved. GetChoix blocks while the dialog is open, so each test first queues its user
 * actions with whenShown() and then makes the call, which runs them from inside its own event
 * loop. The result is the line number counted from 1, or 0 for no choice, with the line's text in
 * the second argument. Owner records the callbacks so that their order and indexes can be compared
 * afterwards.
 */
#include "core/messages/ModalSeam.h"
#include "lists/choice/frmListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using lists::frmListe;

namespace {

struct Owner : lists::ChoiceListOwner {
    // Keeps each callback as an (operation, line index) pair, with the index counted from 0,
    // unlike the result of GetChoix.
    void FromListe(int OpCode, int ListeIndex) override { calls << qMakePair(OpCode, ListeIndex); }
    QList<QPair<int, int>> calls;
};

// Runs `steps` on the dialog once its modal loop runs.
void whenShown(frmListe& list, std::function<void()> steps)
{
    // A zero timer fires when an event loop next runs, here the one inside GetChoix, so it must be
    // set before that call. The steps are copied into the timer, but what they capture by
    // reference must outlive the dialog. Naming the list as context drops the timer if the list is
    // destroyed first.
    QTimer::singleShot(0, &list, [&list, steps] {
        list.activateWindow();
        steps();
    });
}

frmListe* filled(frmListe& list, std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        list.AddListe(QString::fromUtf8(line));
    return &list;
}

TEST(ChoiceListTest, EmptyListsAndCancelledChoicesGiveZero)
{
    frmListe empty;
    // Starts non-empty so that the check below proves the call clears it.
    QString chosen = QStringLiteral("x");
    // No steps are queued here, so the call has to return by itself, without waiting for the user.
    EXPECT_EQ(empty.GetChoix(QStringLiteral("Vide"), chosen), 0);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(empty.isVisible());

    // "&Valider" with no line selected.
    frmListe list;
    filled(list, {"Un", "Deux"});
    whenShown(list, [&] {
        // Qt keeps the current row and the selection apart, so both are cleared to leave the
        // button nothing to choose.
        list.Liste->setCurrentRow(-1);
        list.Liste->clearSelection();
        QTest::mouseClick(list.Bouton[1], Qt::LeftButton);
    });
    EXPECT_EQ(list.GetChoix(QStringLiteral("Choix"), chosen), 0);
    EXPECT_TRUE(chosen.isEmpty());

    // Esc quits without a choice.
    whenShown(list, [&] { QTest::keyClick(list.Liste, Qt::Key_Escape); });
    EXPECT_EQ(list.GetChoix(QStringLiteral("Choix"), chosen), 0);
}

TEST(ChoiceListTest, EnterOrADoubleClickChoosesTheLine)
{
    frmListe list;
    filled(list, {"Facture d'acompte", "Facture de situation", "Facture de solde"});
    QString chosen;
    // Indexes run from 0 to 2 for these three lines, so 7 is out of range. The next call
    // preselects index 1, and Enter then returns 2.
    list.SetListIndex(7);   // ignored
    list.SetListIndex(1);
    whenShown(list, [&] {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Type de facture"));
        QTest::keyClick(list.Liste, Qt::Key_Return);
    });
    EXPECT_EQ(list.GetChoix(QStringLiteral("Type de facture"), chosen), 2);
    EXPECT_EQ(chosen, QStringLiteral("Facture de situation"));

    whenShown(list, [&] {
        QCoreApplication::processEvents();   // the list lays its lines out
        const QRect r = list.Liste->visualItemRect(list.Liste->item(2));
        // The click goes to the viewport because item rectangles are in its coordinates.
        QTest::mouseClick(list.Liste->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list.Liste->viewport(), Qt::LeftButton, {}, r.center());
        if (list.isVisible())   // a double click the platform did not make of the two clicks
            emit list.Liste->itemDoubleClicked(list.Liste->item(2));
    });
    EXPECT_EQ(list.GetChoix(QStringLiteral("Type de facture"), chosen), 3);
    EXPECT_EQ(chosen, QStringLiteral("Facture de solde"));

    // A test of another form answers in place of the window.
    modal::ScopedResponder<lists::ChoiceListRequest> answer([](const lists::ChoiceListRequest& r) {
        EXPECT_EQ(r.lines.size(), 3);
        return 1;
    });
    // The responder answers with a line number counted from 1, and the matching text is still
    // filled in from the list. It stays in force until the end of the test, so no steps are
    // queued.
    EXPECT_EQ(list.GetChoix(QStringLiteral("Type"), chosen), 1);
    EXPECT_EQ(chosen, QStringLiteral("Facture d'acompte"));
}

TEST(ChoiceListTest, DeletingLinesTellsTheCallerAndTheLastOneClosesTheDialog)
{
    Owner owner;
    frmListe list;
    // The first flag allows deletion and shows its button; the second, false here, is the one that
    // turns on the default box in the next test.
    list.InitListe(&owner, QStringLiteral("Modèles"), true, false);
    filled(list, {"A", "B"});
    EXPECT_TRUE(list.minimumWidth() >= 196 && list.minimumHeight() >= 213);
    MessageRecorder yes(1);
    QString chosen;
    whenShown(list, [&] {
        ASSERT_TRUE(list.Bouton[2]->isVisible());
        // The last line goes first, so the other keeps index 0. Ctrl+Delete reports (9, 1) and the
        // button reports (9, 0), each after its own confirmation.
        list.Liste->setCurrentRow(1);
        QTest::keyClick(list.Liste, Qt::Key_Delete, Qt::ControlModifier);
        list.Liste->setCurrentRow(0);
        QTest::mouseClick(list.Bouton[2], Qt::LeftButton);
    });
    // None of the steps closes the dialog, so the call returns because the list has become empty.
    EXPECT_EQ(list.GetChoix(QStringLiteral("Modèles"), chosen), 0);
    EXPECT_EQ(owner.calls, (QList<QPair<int, int>>{{9, 1}, {9, 0}}));
    EXPECT_EQ(yes.texts, QStringList({"Confirmez-vous la suppression ?", "Confirmez-vous la suppression ?"}));
    EXPECT_EQ(list.Liste->count(), 0);
}

TEST(ChoiceListTest, TheDefaultBoxMovesTheDefaultLine)
{
    Owner owner;
    frmListe list;
    // A negative default index is brought back to 0, so "Standard" starts as the default line.
    list.InitListe(&owner, QStringLiteral("Vues"), false, true, QStringLiteral("Vue par &défaut"), -3);
    EXPECT_EQ(list.indexDefaut(), 0);
    filled(list, {"Standard", "Par ville", "Par solde"});
    QString chosen;
    whenShown(list, [&] {
        EXPECT_TRUE(list.Coche->isChecked()) << "line 0 is the default";
        list.Liste->setCurrentRow(2);
        EXPECT_FALSE(list.Coche->isChecked());
        QTest::mouseClick(list.Coche, Qt::LeftButton);
        EXPECT_TRUE(list.Coche->isChecked());
        // Unticked, it is ticked again: a default is only moved.
        QTest::mouseClick(list.Coche, Qt::LeftButton);
        EXPECT_TRUE(list.Coche->isChecked());
        list.Liste->setCurrentRow(1);
        QTest::keyClick(list.Liste, Qt::Key_D, Qt::AltModifier);
        QTest::keyClick(list.Liste, Qt::Key_D, Qt::AltModifier);
        // F2 validates the current row, index 1, so the result is 2.
        QTest::keyClick(list.Liste, Qt::Key_F2);
    });
    EXPECT_EQ(list.GetChoix(QStringLiteral("Vues"), chosen), 2);
    // Alt+D on an unticked box only ticks it; on a ticked one it calls back.
    EXPECT_EQ(owner.calls, (QList<QPair<int, int>>{{1, 2}, {1, 1}}));
}

} // namespace
