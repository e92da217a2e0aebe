/*
 * Checks the window of user-defined fields attached to the estimate header, from its greyed button
 * to the saved columns. The columns are added and filled before the header opens; the tests then
 * reach the window through GetFrmSup and its entry boxes by index, in the order the columns were
 * added. Text typed there is written with the header, when F2 is pressed in it.
 */
#include "HeaderWindowFixture.h"

#include "core/records/frmSupplement.h"
#include "platform/entry/EntryFormat.h"

#include <QLabel>

namespace {

// The estimate header with the extra fields the company defined on `Devis`.
class ExtraFieldsTest : public HeaderWindowTest {
protected:
    void SetUp() override
    {
        HeaderWindowTest::SetUp();
        customer(QStringLiteral("CL0001"), {{"CalculEuro", false}});
    }

    // Gives null when the header has no such window or one of another class, since qobject_cast
    // answers null for both.
    frmSupplement* extra() const
    {
        QWidget* window = nullptr;
        int last = -1;
        form->GetFrmSup(window, last);
        return qobject_cast<frmSupplement*>(window);
    }
    // The window must exist before this is called, as extra() is used without a check.
    ctl::StdSais* rub(int n) const { return qobject_cast<ctl::StdSais*>(extra()->RubSup[n]); }
};

TEST_F(ExtraFieldsTest, WithoutExtraFieldsTheButtonIsGreyAndTheWindowNeverShows)
{
    document(QStringLiteral("Devis"), QStringLiteral("D0001"), {{"CodeClient", "CL0001"}, {"Etat", "0"}});
    ASSERT_TRUE(open(QStringLiteral("DEVCLI"), 1, QStringLiteral("D0001")));
    EXPECT_FALSE(form->Bouton[2]->isEnabled());
    // Both ways in are tried. A greyed button takes no click, but its handler can still be called
    // and must refuse by itself.
    key(Qt::Key_F3);
    form->Bouton_Click(2);
    // The window exists even without fields; it just stays hidden.
    ASSERT_TRUE(extra());
    EXPECT_FALSE(extra()->isVisible());
    EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
}

TEST_F(ExtraFieldsTest, TheFieldsShowWithTheirCaptionsMarkTheHeaderModifiedAndAreSavedWithIt)
{
    addExtraField(QStringLiteral("Devis"), QStringLiteral("Chantier"), dao::dbText, 30, QStringLiteral("30;m"));
    addExtraField(QStringLiteral("Devis"), QStringLiteral("Visite"), dao::dbDate, 0, QStringLiteral("F"));
    document(QStringLiteral("Devis"), QStringLiteral("D0001"),
             {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"Chantier", "Villa"}, {"Visite", day(2025, 3, 10)}});
    ASSERT_TRUE(open(QStringLiteral("DEVCLI"), 1, QStringLiteral("D0001")));
    ASSERT_TRUE(form->Bouton[2]->isEnabled());

    key(Qt::Key_F3);
    ASSERT_TRUE(extra() && extra()->isVisible());
    EXPECT_EQ(extra()->windowTitle(), QStringLiteral("Supplément Devis [D0001 - DUPONT SA]"));
    // Captions of boxes that are not in use are children too, so only the visible ones are
    // compared.
    const QList<QLabel*> captions = extra()->findChildren<QLabel*>();
    QStringList shown;
    for (QLabel* l : captions)
        if (l->isVisible())
            shown << l->text();
    EXPECT_EQ(shown, (QStringList{"Chantier:", "Visite:"}));
    EXPECT_EQ(rub(0)->Text(), QStringLiteral("Villa"));
    EXPECT_EQ(rub(1)->TypeChamp(), entry::TypeDate);
    // Two columns were added, so the third box, at index 2, stays hidden.
    EXPECT_FALSE(extra()->RubSup[2]->isVisible());
    // Filling and showing the fields must not count as a change; the typing below must.
    EXPECT_FALSE(form->rules()->modified());

    rub(0)->setFocus();
    rub(0)->selectAll();
    QTest::keyClicks(rub(0), QStringLiteral("Maison"));
    EXPECT_TRUE(form->rules()->modified());
    // Escape hides the window but keeps what was typed: the save below still finds Maison.
    QTest::keyClick(rub(0), Qt::Key_Escape);
    EXPECT_FALSE(extra()->isVisible());

    // key() sends to the widget with the focus, so the header has to be active again before F2.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    key(Qt::Key_F2);
    EXPECT_EQ(column(QStringLiteral("Devis"), QStringLiteral("D0001"), QStringLiteral("Chantier")).toString(),
              QStringLiteral("Maison"));
    // The date was not touched and has to come through the save unchanged.
    EXPECT_EQ(column(QStringLiteral("Devis"), QStringLiteral("D0001"), QStringLiteral("Visite")).toDate(),
              QDate(2025, 3, 10));
    EXPECT_EQ(bodies.size(), 1u);
}

TEST_F(ExtraFieldsTest, ANewDocumentEmptiesTheFieldsAndDatesThemTodayWithTheWholeYear)
{
    addExtraField(QStringLiteral("Devis"), QStringLiteral("Chantier"), dao::dbText, 30, QStringLiteral("30;m"));
    addExtraField(QStringLiteral("Devis"), QStringLiteral("Visite"), dao::dbDate, 0, QStringLiteral("F"));
    document(QStringLiteral("Devis"), QStringLiteral("D0001"),
             {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"Chantier", "Villa"}, {"Visite", day(2025, 3, 10)}});
    ASSERT_TRUE(open(QStringLiteral("DEVCLI"), 1, QStringLiteral("D0001")));
    // The new document starts in a window already loaded with Villa and 10 March 2025, so anything
    // left over from the old one would show.
    ASSERT_TRUE(form->CreationDF(1));
    EXPECT_EQ(rub(0)->Text(), QString());
    // The year has four digits here, while the header's own date fields show two.
    EXPECT_EQ(rub(1)->Text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    int jour = 0, mois = 0, annee = 0;
    // Date hands back day, month and year in that order, whereas QDate takes the year first.
    ASSERT_TRUE(rub(1)->Date(jour, mois, annee));
    EXPECT_EQ(QDate(annee, mois, jour), QDate::currentDate());
}

} // namespace
