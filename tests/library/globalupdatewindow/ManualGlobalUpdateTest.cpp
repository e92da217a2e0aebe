/*
 * Tests the manual mode of the global update window, where items are shown one by one with their
 * current values beside the new ones. `goManual` chooses fields, types the values to apply and
 * presses F2 to enter the mode. From then on F2 writes the item shown and moves to the next, Page
 * Up and Page Down move without writing, and F3 carries on automatically. `current` and `fresh`
 * read the two columns by the same index, in the order the fields were chosen.
 */
#include "GlobalUpdateWindowFixture.h"

#include "core/forms/FormKeys.h"
#include "platform/win/Beep.h"

#include <QGroupBox>
#include <QLineEdit>

namespace {

class ManualGlobalUpdateTest : public GlobalUpdateWindow {
protected:
    void SetUp() override
    {
        GlobalUpdateWindow::SetUp();
        // The beep counter outlives a test, so it restarts at zero for the exact counts checked
        // below.
        win::resetBeepCount();
    }
    // Chooses the fields and types their new values, then F2.
    void goManual(const QList<QPair<QString, QString>>& fields)
    {
        // Each `choose` puts its field at the end of `Saisie`, which is why `typeLast` reaches the
        // right one.
        for (const auto& [name, text] : fields) {
            choose(name);
            typeLast(text);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    }
    // Sent to whatever has the focus, as for a real user. Some widget must therefore hold it.
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    QString current(int i) { return window->SaisieOld.at(i)->Text(); }
    QString fresh(int i) { return window->Saisie.at(i)->Text(); }
};

} // namespace

TEST_F(ManualGlobalUpdateTest, ShowsEachItemBesideTheNewValuesAndWritesOnlyTheOneValidated)
{
    add("ElementArt", {{"Code", "C"}, {"libellestd", "Chaux"}, {"Unite", "t"}, {"MotCle", "liant"}});
    open();
    goManual({{"Unité", "m2"}, {"Mot clé", "promo"}});

    ASSERT_TRUE(window->modeManuel());
    EXPECT_FALSE(window->ListeChmp->isVisible());
    EXPECT_FALSE(window->Bouton[3]->isVisible());
    EXPECT_FALSE(window->Bouton[4]->isVisible());
    EXPECT_TRUE(window->PrecSuiv[0]->isVisible());
    EXPECT_EQ(window->TxtCode->text(), "Référence:");
    EXPECT_FALSE(window->CodeSaisi->isEnabled());
    EXPECT_EQ(window->Bouton[1]->text(), "&Valider;F2");
    EXPECT_EQ(window->FrameOld->title(), "Valeurs actuelles");
    EXPECT_EQ(window->FrameSaisie->title(), "Nouvelles valeurs");
    EXPECT_EQ(window->property("HelpContext").toInt(), 755);
    ASSERT_EQ(window->SaisieOld.size(), 2);
    EXPECT_TRUE(window->SaisieOld.at(0)->isReadOnly());
    EXPECT_EQ(window->SaisieOld.at(0)->palette().color(QPalette::Text), QColor(0, 0, 128));

    EXPECT_EQ(window->CodeSaisi->Text(), "A");
    EXPECT_EQ(window->Libelle->text(), "Sable");
    EXPECT_EQ(current(0), "kg");
    EXPECT_EQ(fresh(0), "m2");

    // Moving writes nothing; the values to apply come back on each item.
    typeLast("promo2");
    key(Qt::Key_PageDown);
    EXPECT_EQ(window->CodeSaisi->Text(), "B");
    EXPECT_EQ(current(0), "sac");
    EXPECT_EQ(fresh(1), "promo");
    EXPECT_EQ(articleText("A", "Unite"), "kg");

    // This item gets its own value.
    window->Saisie.at(0)->setFocus();
    window->Saisie.at(0)->selectAll();
    QTest::keyClicks(window->Saisie.at(0), "u");
    key(Qt::Key_F2);
    EXPECT_EQ(articleText("B", "Unite"), "u");
    // The change of unit was for this item only; the keyword still comes from the values to apply.
    EXPECT_EQ(articleText("B", "MotCle"), "promo");
    EXPECT_EQ(window->CodeSaisi->Text(), "C");
    EXPECT_EQ(current(1), "liant");
    EXPECT_EQ(articleText("A", "Unite"), "kg");
    EXPECT_EQ(articleText("C", "Unite"), "t");

    // At the end a move beeps and the last item stays.
    key(Qt::Key_PageDown);
    EXPECT_EQ(win::beepCount(), 1);
    EXPECT_EQ(window->CodeSaisi->Text(), "C");
    // On the last item F2 still writes, then tries to move on. That move accounts for the second
    // beep.
    key(Qt::Key_F2);
    EXPECT_EQ(articleText("C", "Unite"), "m2");
    EXPECT_EQ(win::beepCount(), 2);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_FALSE(window.isNull());
}

TEST_F(ManualGlobalUpdateTest, AutomaticGoesOnFromTheItemShown)
{
    add("ElementArt", {{"Code", "C"}, {"Unite", "t"}});
    open();
    goManual({{"Unité", "m3"}});
    key(Qt::Key_PageDown);
    ASSERT_EQ(window->CodeSaisi->Text(), "B");
    key(Qt::Key_F3);
    ASSERT_EQ(messages.shown.size(), 2) << messages.texts.join('|').toStdString();
    EXPECT_EQ(messages.texts.at(0), "Confirmez-vous la mise à jour automatique\ndes articles suivants ?");
    EXPECT_EQ(messages.shown.at(0).helpContext, 0);
    // Only B and C are written, since A was passed without validation, but the total still counts
    // all three articles.
    EXPECT_EQ(messages.texts.at(1), "2 / 3 articles modifiés.");
    EXPECT_EQ(articleText("A", "Unite"), "kg");
    EXPECT_EQ(articleText("B", "Unite"), "m3");
    EXPECT_EQ(articleText("C", "Unite"), "m3");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ManualGlobalUpdateTest, WorksShowTheirExtraFieldsAsStored)
{
    addExtraField("ElementOuv", "Garanti", dao::dbBoolean, 1, "");
    addExtraField("ElementOuv", "Livraison", dao::dbDate, 8, "F");
    {
        auto rs = base->OpenRecordset(QStringLiteral("SELECT * FROM ElementOuv WHERE Code = 'DALLE'"),
                                      dao::dbOpenDynaset);
        // A DAO recordset takes new values only between `Edit` and `Update`, and nothing is stored
        // before `Update`.
        rs->Edit();
        rs->Fields(QStringLiteral("Garanti")).SetValue(true);
        rs->Fields(QStringLiteral("Livraison")).SetValue(QDate(2024, 3, 5));
        rs->Update();
    }
    open("ELEMOUV");
    // "N" stands for false in a yes/no field, and an empty text clears the date to Null, as the
    // checks after F2 show.
    goManual({{"Garanti", "N"}, {"Livraison", ""}});
    EXPECT_EQ(window->property("HelpContext").toInt(), 841);
    // DALLE comes before MUR although the fixture adds it second, so works are walked by code and
    // not by insertion.
    ASSERT_EQ(window->CodeSaisi->Text(), "DALLE");
    EXPECT_EQ(current(0), "O");
    EXPECT_EQ(current(1), "05/03/24");
    key(Qt::Key_F2);
    EXPECT_EQ(value("SELECT Garanti FROM ElementOuv WHERE Code = 'DALLE'").toBool(), false);
    EXPECT_TRUE(value("SELECT Livraison FROM ElementOuv WHERE Code = 'DALLE'").isNull());
    EXPECT_EQ(window->CodeSaisi->Text(), "MUR");
    // MUR never had these fields filled: the yes/no field shows "N" and the date stays empty.
    EXPECT_EQ(current(0), "N");
    EXPECT_EQ(current(1), "");
}

TEST_F(ManualGlobalUpdateTest, NoItemLeftClosesTheWindow)
{
    open();
    choose("Unité");
    // The rows go after the field is chosen but before F2, so the mode finds nothing to show when
    // it starts.
    base->Execute(QStringLiteral("DELETE FROM ElementArt"));
    key(Qt::Key_F2);
    EXPECT_EQ(messages.texts, QStringList{"Aucun enregistrement à modifier n'est valable !"});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ManualGlobalUpdateTest, SelectionIsWalkedInListOrder)
{
    for (const char* code : {"C", "D"})
        add("ElementArt", {{"Code", code}, {"Unite", "u"}});
    open();
    ASSERT_TRUE(markInList({"B", "D"}));
    goManual({{"Unité", "l"}});
    EXPECT_EQ(window->CodeSaisi->Text(), "B");
    key(Qt::Key_F2);
    EXPECT_EQ(window->CodeSaisi->Text(), "D");
    // Going back is possible after a validation, and leaving D this way doesn't write it: the
    // count below stays at 1.
    key(Qt::Key_PageUp);
    EXPECT_EQ(window->CodeSaisi->Text(), "B");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt WHERE Unite = 'l'").toInt(), 1);
    EXPECT_EQ(articleText("B", "Unite"), "l");
}

// The field shows "15/03/31" once left; every item must still get 2031: the
// one validated, and those the value comes back on, by hand or automatically.
TEST_F(ManualGlobalUpdateTest, ADateTypedPast2030IsWrittenWithItsCentury)
{
    addExtraField("ElementOuv", "Livraison", dao::dbDate, 8, "F");
    open("ELEMOUV");
    choose("Livraison");
    typeLast("15/03/2031");
    key(Qt::Key_Tab);
    // The display drops the century, so the text alone no longer says which one was typed.
    EXPECT_EQ(fresh(0), "15/03/31");
    key(Qt::Key_F2);
    ASSERT_EQ(window->CodeSaisi->Text(), "DALLE");
    EXPECT_EQ(fresh(0), "15/03/31");
    key(Qt::Key_F2);
    EXPECT_EQ(value("SELECT Livraison FROM ElementOuv WHERE Code = 'DALLE'").toDate(), QDate(2031, 3, 15));
    ASSERT_EQ(window->CodeSaisi->Text(), "MUR");
    // DALLE was validated by hand; MUR takes the automatic path and must get the same year.
    key(Qt::Key_F3);
    EXPECT_EQ(value("SELECT Livraison FROM ElementOuv WHERE Code = 'MUR'").toDate(), QDate(2031, 3, 15));
}
