#include "DocumentEntry.h"

#include "links/transferwindow/frmTransfertCpt.h"
#include "lists/choice/frmListe.h"

#include <QLabel>
#include <QPushButton>

// Financier > Transfert en comptabilité on a company created from nothing
// through the menus: it starts with the demonstration's journals, "Non"
// gives way to the journal and comes back when the field is left empty,
// and F4 offers the journals.
using TransferJournalsWalkTest = FirstButtonEntryTest;

TEST_F(TransferJournalsWalkTest, ACreatedCompanyTransfersToTheDemonstrationsJournals)
{
    frmMenu& w = start();
    const QString demo = currentFolderName();
    ASSERT_FALSE(demo.isEmpty());
    EXPECT_EQ(read("SELECT JalVente FROM DefSteCompta").toString(), "VE");
    EXPECT_EQ(read("SELECT JalAchat FROM DefSteCompta").toString(), "AC");
    closeAllButMain();
    const QString created = createCompany(QStringLiteral("Menuiserie Joubert"));
    ASSERT_FALSE(created.isEmpty()) << texts_.join('|').toStdString();
    ASSERT_NE(created, demo);
    EXPECT_EQ(read("SELECT JalVente FROM DefSteCompta").toString(), "VE");
    EXPECT_EQ(read("SELECT JalAchat FROM DefSteCompta").toString(), "AC");

    w.action(QStringLiteral("Financ"), 4)->trigger();
    settle();
    QPointer<frmTransfertCpt> transfer = shown<frmTransfertCpt>();
    ASSERT_TRUE(transfer) << texts_.join('|').toStdString();
    QApplication::setActiveWindow(transfer);
    const struct {
        int index;
        const char* code;
        const char* name;
    } journals[] = {{2, "VE", "Journal des ventes"}, {3, "AC", "Journal des achats"}};
    for (const auto& j : journals) {
        SCOPED_TRACE(j.code);
        ctl::StdSais* field = transfer->Saisie[size_t(j.index)];
        QPushButton* no = transfer->Non[size_t(j.index)];
        EXPECT_TRUE(field->isVisible());
        EXPECT_FALSE(no->isVisible());
        EXPECT_EQ(field->Text(), j.code);
        EXPECT_EQ(transfer->LibelleJournaux[size_t(j.index)]->text(), j.name);

        // Emptied and left: "Non", the journal is not transferred.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClick(field, Qt::Key_Tab);
        settle();
        EXPECT_FALSE(field->isVisible());
        EXPECT_TRUE(no->isVisible());

        // Space on "Non": the journal comes back with its code, ready to
        // be typed over.
        no->setFocus();
        QTest::keyClick(no, Qt::Key_Space);
        settle();
        EXPECT_TRUE(field->isVisible());
        EXPECT_FALSE(no->isVisible());
        EXPECT_EQ(field->Text(), j.code);
        EXPECT_EQ(transfer->LibelleJournaux[size_t(j.index)]->text(), j.name);
        EXPECT_TRUE(field->hasFocus());

        // F4 lists the journals of the field's type; the one chosen is
        // put in.
        QStringList offered;
        {
            modal::ScopedResponder<lists::ChoiceListRequest> list([&](const lists::ChoiceListRequest& r) {
                offered = r.lines;
                return 1;
            });
            field->selectAll();
            QTest::keyClicks(field, "XX");
            QTest::keyClick(field, Qt::Key_F4);
            settle();
        }
        EXPECT_EQ(offered, QStringList({QString::fromLatin1(j.code) + " " + QString::fromLatin1(j.name)}));
        EXPECT_EQ(field->Text(), j.code);
    }

    // Clicked, "Non" gives way as Space does.
    transfer->Saisie[2]->setFocus();
    transfer->Saisie[2]->selectAll();
    QTest::keyClick(transfer->Saisie[2], Qt::Key_Delete);
    QTest::keyClick(transfer->Saisie[2], Qt::Key_Tab);
    settle();
    ASSERT_TRUE(transfer->Non[2]->isVisible());
    QTest::mouseClick(transfer->Non[2], Qt::LeftButton);
    settle();
    EXPECT_TRUE(transfer->Saisie[2]->isVisible());
    EXPECT_EQ(transfer->Saisie[2]->Text(), "VE");
    EXPECT_EQ(currentFolderName(), created);
}
