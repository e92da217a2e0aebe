/*
 * Exercises the window that lists a follow-up's unreferenced supplies, with a stub in the place of
 * the consumption window. ActiveListe() has the stub fill the list through InitListe(), and a
 * false result there keeps the window closed. Validating or quitting calls FromZUVListe() with the
 * window's name and a button number, and the stub reads the chosen rows during that call. The
 * fixture stores supplies for three follow-ups and records the messages shown.
 */
#include "jobs/followupwindow/frmSuiviListe.h"

#include "jobs/followup/FollowupEntry.h"

#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/records/Fiche.h"
#include "core/forms/ListTabStops.h"
#include "platform/ctl/StdBout.h"

#include "support/FormTexts.h"
#include "support/SchemaCompany.h"

#include <QListWidget>
#include <QPointer>
#include <QTest>

namespace {

// The consumption window's side: fills the list from the follow-up's
// unreferenced supplies and keeps the codes chosen.
struct ConsumptionStub : SuiviListeCaller {
    bool InitListe(QListWidget* Liste) override
    {
        const auto supplies = followup::unreferencedSupplies(*companyDatabase(), suivi);
        frmSuiviListe::ajouteFournitures(Liste, supplies);
        // An empty list is reported as false, which makes ActiveListe() refuse to open.
        return !supplies.isEmpty();
    }
    void FromZUVListe(frmSuiviListe* FListe, const QString& TypeListe, int indexBouton) override
    {
        answers << TypeListe + QString::number(indexBouton);
        // 0 stands for validation and 1 for Esc; after Esc the selection is ignored.
        if (indexBouton != 0)
            return;
        // The walk ends on a negative index. With nothing selected MoveFirst() gives the current
        // entry, so validating can hand back a supply that was never clicked.
        for (int i = FListe->MoveFirst(); i >= 0; i = FListe->MoveNext())
            chosen << FListe->code(i);
    }
    QDate DateDebut() const override { return QDate(2026, 12, 1); }
    QString suivi;
    QStringList answers;
    QStringList chosen;
};

class SuppliesListTest : public SchemaCompanyTest {
protected:
    SuppliesListTest() : SchemaCompanyTest({"SuiviConsoLib"}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            return 1;
        });
        // "(1)" exists in all three follow-ups, so a supply is identified by its code and its
        // follow-up together. "CH1*" would also slip into the list of CH1 if sites were matched by
        // their first letters.
        for (const auto& [suivi, code, libelle] :
             {std::tuple{"CH1", "(1)", "Sable fin"}, {"CH1", "(2)", "Gravier"}, {"CH1", "(3)", "Visserie inox"},
              {"CH1*", "(1)", "Autre chantier"}, {"CH2", "(1)", "Ciment"}})
            add("SuiviConsoLib", {{"CodeSuivi", suivi}, {"CodeElem", code}, {"Libelle", libelle}, {"Prix", 1.5}});
    }
    void TearDown() override
    {
        delete list.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        SchemaCompanyTest::TearDown();
    }
    // The window is built before SetUp() adds the supplies, which is harmless because the list is
    // filled only when ActiveListe() is called.
    QPointer<frmSuiviListe> list = new frmSuiviListe;
    ConsumptionStub caller;
    QStringList texts;
};

TEST_F(SuppliesListTest, ListsTheLabelsInColumnsAndHandsTheChosenOnesBack)
{
    caller.suivi = QStringLiteral("CH1");
    ASSERT_TRUE(list->ActiveListe(&caller, QStringLiteral("BETON"), 12));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    EXPECT_EQ(list->windowTitle(), "Liste des fournitures non référencées");
    EXPECT_EQ(list->codeElem(), "BETON");
    EXPECT_EQ(list->codeTranche(), 12);
    EXPECT_EQ(list->DateDebut(), QDate(2026, 12, 1));
    // Sorted by label, the code in its column; no other follow-up's supply.
    QStringList shown;
    for (int i = 0; i < list->ListeSal2->count(); ++i)
        shown << list->ListeSal2->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"Gravier\t(2)", "Sable fin\t(1)", "Visserie inox\t(3)"}));
    EXPECT_EQ(listTabStopPixels(list->ListeSal2).size(), 2);

    // Nothing chosen: the current entry 0 is handed back.
    EXPECT_EQ(list->NbrSelect(), 0);
    EXPECT_EQ(list->MoveFirst(), 0);

    // Two entries chosen with the mouse, validated with F2.
    for (int row : {2, 0}) {
        const QRect r = list->ListeSal2->visualItemRect(list->ListeSal2->item(row));
        // The click goes to the viewport because visualItemRect() gives viewport coordinates. No
        // modifier key is held, yet the second click adds to the first: the list allows several
        // choices.
        QTest::mouseClick(list->ListeSal2->viewport(), Qt::LeftButton, {}, r.center());
    }
    EXPECT_EQ(list->NbrTotal(), 3);
    EXPECT_EQ(list->NbrSelect(), 2);
    QTest::keyClick(list->ListeSal2, Qt::Key_F2);
    EXPECT_EQ(caller.answers, QStringList{"frmSuiviListe0"});
    // Row 2 was clicked before row 0, but the codes come back in list order: Gravier "(2)", then
    // Visserie inox "(3)".
    EXPECT_EQ(caller.chosen, (QStringList{"(2)", "(3)"}));
    EXPECT_FALSE(list->isVisible()) << "it hides once answered";

    // Reopened and quit with Esc: answered with 1.
    ASSERT_TRUE(list->ActiveListe(&caller, QString(), 0));
    QTest::keyClick(list->ListeSal2, Qt::Key_Escape);
    EXPECT_EQ(caller.answers.last(), "frmSuiviListe1");
    EXPECT_FALSE(list->isVisible());
}

TEST_F(SuppliesListTest, AFollowUpWithoutSuppliesOpensNothing)
{
    // No supply is stored for CH3, so the stub returns false and the message takes the place of
    // the window.
    caller.suivi = QStringLiteral("CH3");
    EXPECT_FALSE(list->ActiveListe(&caller, QString(), 0));
    EXPECT_EQ(texts, QStringList{"Aucun article non référencé n'a été défini\npour ce suivi des consommations.\n\nAucune "
                                 "recherche n'est possible."});
    EXPECT_FALSE(list->isVisible());
}

TEST_F(SuppliesListTest, TextsFitAtEveryScale)
{
    // CH1 is used so that the list has real labels to measure.
    caller.suivi = QStringLiteral("CH1");
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmSuiviListe"), [this] {
        auto* f = new frmSuiviListe;
        f->ActiveListe(&caller, QString(), 0);
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
