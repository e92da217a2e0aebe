#include "core/forms/EntryState.h"
#include "platform/ctl/StdSais.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A cell field left with Tab after typing, checked against the text it had
// when the user came in.
TEST(EntryStateTest, SameChangedOrRefusedWithTheFieldsErrorShown)
{
    struct Case {
        const char* entered; // null: the text the field shows once left
        const char* typed;
        forms::EntryState state;
        bool errorShown;
    };
    const Case cases[] = {
        {nullptr, "12", forms::EntryState::Same, false},
        {"", "42", forms::EntryState::Changed, false},
        {"", "150", forms::EntryState::Refused, true},
        // Left as it came in, an out-of-range text is not told again.
        {nullptr, "150", forms::EntryState::Same, false},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* cell = new ctl::StdSais(&window);
        auto* other = new ctl::StdSais(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(cell);
        layout->addWidget(other);
        cell->setEntryFormat(QStringLiteral("N2.2 AFF=0: Plg=0->99.99"));
        window.show();
        QApplication::setActiveWindow(&window);
        cell->setFocus();
        QTest::keyClicks(cell, c.typed);
        QTest::keyClick(cell, Qt::Key_Tab);

        MessageRecorder recorder;
        const QString entered = c.entered ? QString::fromUtf8(c.entered) : cell->Text();
        EXPECT_EQ(forms::entryState(cell, entered), c.state) << c.typed;
        ASSERT_EQ(recorder.shown.size(), c.errorShown ? 1 : 0) << c.typed;
        if (c.errorShown) {
            EXPECT_EQ(recorder.titles[0], QStringLiteral("Erreur de saisie"));
            EXPECT_TRUE(cell->hasFocus());
        }
    }
}

} // namespace
