/*
 * Builds a small edition window on EditionWindowFrame and checks the names, grid places and
 * callbacks that the frame gives to criteria and buttons. ProbeEdition creates its fields in the
 * constructor and writes down each hook and click, so a test can compare the order of events. The
 * first test reads the finished widgets, the second drives focus, search and a mouse click on a
 * shown window.
 */
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryFormat.h"
#include "printing/editionwindow/EditionWindowFrame.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Three criteria as the edition windows lay them: a code with its name, a
// date, and an entry-format field on a row of its own.
class ProbeEdition : public printing::EditionWindowFrame {
public:
    ProbeEdition() : printing::EditionWindowFrame(QStringLiteral("Probe"), QStringLiteral("Sonde"), nullptr)
    {
        // The tests keep the window on the stack, so Qt must not delete it when it closes.
        setAttribute(Qt::WA_DeleteOnClose, false);
        // The last argument receives the label that shows the code's name. The date below passes
        // none, and the frame then creates no such label.
        code = addCriterion({0, QStringLiteral("Client:"), entry::TypeText, QStringLiteral("8"), 200}, &name);
        date = addCriterion({1, QStringLiteral("Date de début:"), entry::TypeDate, QStringLiteral("D RCH")});
        // The index is 3 but the grid row asked for is 5: object names and hooks follow the index,
        // the place follows the row.
        quantity = addCriterion(
            {3, QStringLiteral("Quantité:"), entry::TypeText, QStringLiteral("N8.0 AFF=0: Cad=G"), 60, 5, true},
            nullptr, &caption);
        addButtonBar({"&Quitter;Ech", "&Valider;F2"}, buttons, [this](int n) { clicks << n; });
    }
    using printing::EditionWindowFrame::criteriaGrid;

    ctl::StdSais* code = nullptr;
    ctl::StdSais* date = nullptr;
    ctl::StdSais* quantity = nullptr;
    QLabel* name = nullptr;
    QLabel* caption = nullptr;
    ctl::StdBout* buttons[2] = {};
    QList<int> clicks;
    QStringList hooks;

protected:
    void criterionEntered(int index) override { hooks << QStringLiteral("in%1").arg(index); }
    void criterionLeft(int index) override { hooks << QStringLiteral("out%1").arg(index); }
    void criterionSearched(int index) override { hooks << QStringLiteral("F4 %1").arg(index); }
};

TEST(EditionWindowFrameTest, CriteriaRowsKeepTheNamesAndPlacesTheFormsRelyOn)
{
    ProbeEdition w;
    QGridLayout* grid = w.criteriaGrid();
    EXPECT_EQ(w.code->objectName(), QStringLiteral("Saisie0"));
    EXPECT_EQ(w.name->objectName(), QStringLiteral("Label0"));
    EXPECT_GE(w.name->minimumWidth(), 200);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Texte0"))->buddy(), w.code);
    // No name label unless asked.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1")), nullptr);
    EXPECT_EQ(w.date->TypeChamp(), entry::TypeDate);
    // The field was declared with TypeText, yet it ends up numeric: the entry format beginning
    // with "N" decides the type.
    EXPECT_EQ(w.quantity->TypeChamp(), entry::TypeNumber);
    EXPECT_EQ(w.caption->objectName(), QStringLiteral("Texte3"));

    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(w.quantity), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 1);
    int codeRow = -1, dateRow = -1;
    grid->getItemPosition(grid->indexOf(w.code), &codeRow, &column, &rowSpan, &columnSpan);
    grid->getItemPosition(grid->indexOf(w.date), &dateRow, &column, &rowSpan, &columnSpan);
    // The date asked for no row, so it is compared with the row of the code before it rather than
    // with a fixed number.
    EXPECT_EQ(dateRow, codeRow + 1);
}

TEST(EditionWindowFrameTest, FieldsAndButtonsCallTheirWindowBack)
{
    ProbeEdition w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Focus events reach the fields only in an active window, so without this wait the hooks below
    // could stay empty.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.code->setFocus();
    // Drops what showing the window and focusing the code have already recorded, which leaves just
    // the move from code to date.
    w.hooks.clear();
    w.date->setFocus();
    // Emits the signal directly, without a key press. The hook reports 3, the criterion's index,
    // not its position as third field.
    emit w.quantity->searchRequested();
    EXPECT_EQ(w.hooks, QStringList({"out0", "in1", "F4 3"}));

    // Right-aligned, the last index first; each button says its index.
    for (int i : {0, 1}) {
        EXPECT_EQ(w.buttons[i]->objectName(), QStringLiteral("Bouton"));
        EXPECT_EQ(w.buttons[i]->property("Index").toInt(), i);
    }
    EXPECT_LT(w.buttons[1]->x(), w.buttons[0]->x());
    QTest::mouseClick(w.buttons[1], Qt::LeftButton);
    EXPECT_EQ(w.clicks, QList<int>({1}));
}

} // namespace
