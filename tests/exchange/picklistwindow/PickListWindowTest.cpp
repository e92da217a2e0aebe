/*
 * Checks each way of leaving a pick list: by its buttons, by a double click, and by validating
 * with no line chosen. For every case a new window is opened on its second line, the way out is
 * played, and the text handed to the callback is compared with the one expected. The callback must
 * run once the window is no longer visible.
 */
#include "exchange/picklistwindow/PickListWindow.h"
#include "platform/ctl/StdBout.h"
#include "support/WaitUntil.h"

#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Deletes itself on closing, so it has to be created with new and watched through a QPointer.
class Picker : public PickListWindow {
public:
    Picker() : PickListWindow(QStringLiteral("Picker"), QStringLiteral("Liste"), nullptr)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        Liste->addItems({QStringLiteral("Articles"), QStringLiteral("Clients"), QStringLiteral("Devis")});
    }
    bool open(int row, Choix choice) { return showOver(nullptr, row, std::move(choice)); }
};

struct Case {
    const char* name;
    std::function<void(Picker&)> act;
    // Empty means that the callback did not run at all, which differs from being handed an empty
    // text.
    std::optional<QString> answer;
};

TEST(PickListWindowTest, EachWayOutHandsTheChosenTextOrNothingOnceTheListHasClosed)
{
    const Case cases[] = {
        {"Valider", [](Picker& p) { QTest::mouseClick(p.Bouton[1], Qt::LeftButton); }, QStringLiteral("Clients")},
        {"double click",
         [](Picker& p) {
             const QRect r = p.Liste->visualItemRect(p.Liste->item(2));
             // The press before the double click, as a real one comes.
             QTest::mouseClick(p.Liste->viewport(), Qt::LeftButton, {}, r.center());
             QTest::mouseDClick(p.Liste->viewport(), Qt::LeftButton, {}, r.center());
         },
         QStringLiteral("Devis")},
        {"Quitter", [](Picker& p) { QTest::mouseClick(p.Bouton[0], Qt::LeftButton); }, std::nullopt},
        {"Valider on no line",
         [](Picker& p) {
             p.Liste->setCurrentRow(-1);
             p.Bouton_Click(1);
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<Picker> picker = new Picker;
        std::optional<QString> answer;
        bool openWhenTold = false;
        ASSERT_TRUE(picker->open(1, [&](const QString& text) {
            answer = text;
            // Tests the pointer first, as the window could already be deleted when the callback
            // runs.
            openWhenTold = !picker.isNull() && picker->isVisible();
        }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
        EXPECT_EQ(picker->Liste->currentRow(), 1);
        c.act(*picker);
        // Compared without waiting, so the callback must have run during the action itself.
        EXPECT_EQ(answer, c.answer);
        EXPECT_FALSE(openWhenTold) << "the caller is told after the list has closed";
        // The deletion needs the event loop. Waiting for it also keeps the callback's references
        // to these locals from outliving them.
        ASSERT_TRUE(waitUntil([&] { return picker.isNull(); }));
    }
}

} // namespace
