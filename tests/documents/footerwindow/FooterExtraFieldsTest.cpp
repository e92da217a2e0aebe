/*
 * Follows a header's extra field from the footer to the database: F3 opens the extra-fields
 * window, Enter on its only field closes it, and Ctrl+F2 saves the new value with the document.
 */
#include "documents/footerwindow/FooterWindowFixture.h"

#include "core/records/frmSupplement.h"

namespace {

class FooterExtraFieldsTest : public FooterWindowTest {};

TEST_F(FooterExtraFieldsTest, TheFooterShowsTheHeadersExtraFieldsAndSavesThemWithTheDocument)
{
    // The field must exist before the document is added, as the document gives it a value.
    addExtraField(QStringLiteral("Devis"), QStringLiteral("Chantier"), dao::dbText, 30, QStringLiteral("30;m"));
    addDocument(QStringLiteral("Devis"), QStringLiteral("D0001"), {priced(1, 60, 80, 100, 1)}, {{"Chantier", "Villa"}});
    ASSERT_TRUE(openFooter(QStringLiteral("DEVCLI"), QStringLiteral("D0001")));
    ASSERT_TRUE(pied->Bouton[5]->isEnabled());

    press(Qt::Key_F3);
    QWidget* window = nullptr;
    int last = -1;
    // The window belongs to the header form, which hands it over through its arguments.
    form->GetFrmSup(window, last);
    auto* extra = qobject_cast<frmSupplement*>(window);
    ASSERT_TRUE(extra && extra->isVisible());
    EXPECT_EQ(extra->windowTitle(), QStringLiteral("Supplément ") + pied->windowTitle());
    // Opening the window is enough to mark the footer modified, before anything is typed.
    EXPECT_TRUE(pied->modified());
    auto* chantier = qobject_cast<ctl::StdSais*>(extra->RubSup[0]);
    chantier->setFocus();
    chantier->selectAll();
    QTest::keyClicks(chantier, QStringLiteral("Maison"));
    QTest::keyClick(chantier, Qt::Key_Return);
    EXPECT_FALSE(extra->isVisible());

    pied->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pied));
    answer = [](const QString&) { return 1; };
    press(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_FALSE(pied->modified());
    EXPECT_EQ(column(QStringLiteral("Devis"), QStringLiteral("D0001"), QStringLiteral("Chantier")).toString(),
              QStringLiteral("Maison"));
}

} // namespace
