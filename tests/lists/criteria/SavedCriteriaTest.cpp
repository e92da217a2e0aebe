/*
 * Checks the two dialogs around the SysEditions table: frmParaMasque, which lists the saved sets
 * of a type to restore, delete or make default, and FrmSauvDonnees, which asks for the name to
 * save under. Rows are inserted by SQL, the dialogs are worked by keys and clicks, and results are
 * read from the dialog and, for the list, from the table as well. SetUp must install the global
 * database and create the table before any of this. A MessageRecorder built with a number answers
 * questions with that button, counted from 1, so it is created before the key that asks.
 */
#include "QtPrinters.h"
#include "core/tables/Tables.h"
#include "lists/criteria/FrmSauvDonnees.h"
#include "lists/criteria/frmParaMasque.h"
#include "lists/views/SavedCriteria.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/win/Beep.h"
#include "support/FormTexts.h"
#include "support/ListDatabase.h"
#include "support/MessageRecorder.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace lists;

namespace {

// A company file whose saved criteria table is made on first use, as an
// older company's would be.
class SavedCriteriaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setCompanyDatabase(file.db);
        // The fixture's file is declared with a Client table only, and addSet inserts into
        // SysEditions, so a test can't go on without it.
        ASSERT_TRUE(ensureSavedCriteriaTable(file.db.get()));
    }
    void TearDown() override { setCompanyDatabase(nullptr); }
    void addSet(const QString& type, const QString& nom, bool defaut)
    {
        // Masque, Filtre and Tag stay empty, as these tests look only at the type, the name and
        // the default mark.
        file.db->Execute(QStringLiteral("INSERT INTO SysEditions (Type, Nom, Defaut, Masque, Filtre, Tag) "
                                        "VALUES ('%1', '%2', %3, '', '', '')")
                             .arg(type, nom, defaut ? QStringLiteral("True") : QStringLiteral("False")));
    }
    // "Name*" for the default sets, in name order.
    QStringList stored(const QString& type)
    {
        // Reads the table and not the dialog, so a change made only on screen would be noticed.
        QStringList names;
        for (const SavedCriteriaSet& s : savedCriteriaSets(file.db.get(), type))
            names << s.nom + (s.defaut ? QStringLiteral("*") : QString());
        return names;
    }
    // The item texts keep their prefix: "> " before the default set, three spaces before the
    // others.
    static QStringList lines(frmParaMasque& d)
    {
        QStringList l;
        for (int i = 0; i < d.list()->count(); ++i)
            l << d.list()->item(i)->text();
        return l;
    }
    // The type is set before show so that the list opens on the right sets. A failed ASSERT here
    // leaves this helper only, and the calling test carries on.
    void showList(frmParaMasque& d, const QString& type)
    {
        d.setTypeEdition(type);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    }

    ListDatabase file{QStringLiteral("Client"), {{QStringLiteral("Code"), dao::dbText, 8}}};
};

TEST_F(SavedCriteriaTest, MakingASecondSetTheDefaultMovesTheMarkInTableAndList)
{
    addSet(QStringLiteral("FAX"), QStringLiteral("Relances"), true);
    addSet(QStringLiteral("FAX"), QStringLiteral("Anciens"), false);
    // A default set of another type, there to prove that moving the mark within FAX leaves EXPORT
    // alone.
    addSet(QStringLiteral("EXPORT"), QStringLiteral("Tous"), true);
    frmParaMasque d;
    // The rows are stored under FAX, so asking for fax shows that the type is matched without
    // regard to case.
    showList(d, QStringLiteral("fax"));
    EXPECT_EQ(lines(d), (QStringList{QStringLiteral("   Anciens"), QStringLiteral("> Relances")}));
    // The default set is the one selected on opening, although it stands second in name order.
    EXPECT_EQ(d.list()->currentRow(), 1);
    EXPECT_TRUE(d.defaultBox()->isChecked());

    // An item view takes its mouse events on the viewport, so the click is aimed there, at the
    // centre of the first item. Changing the line also refreshes the default box.
    QTest::mouseClick(d.list()->viewport(), Qt::LeftButton, {}, d.list()->visualItemRect(d.list()->item(0)).center());
    EXPECT_FALSE(d.defaultBox()->isChecked());
    // The tick is written to the table at once: the stored marks are checked below before Return
    // validates the dialog.
    QTest::mouseClick(d.defaultBox(), Qt::LeftButton);
    EXPECT_EQ(lines(d), (QStringList{QStringLiteral("> Anciens"), QStringLiteral("   Relances")}));
    EXPECT_TRUE(d.defaultBox()->isChecked());
    EXPECT_EQ(stored(QStringLiteral("FAX")), (QStringList{QStringLiteral("Anciens*"), QStringLiteral("Relances")}));
    EXPECT_EQ(stored(QStringLiteral("EXPORT")), QStringList{QStringLiteral("Tous*")});

    QTest::keyClick(d.list(), Qt::Key_Return);
    EXPECT_TRUE(d.BtValide());
    // The name comes back bare, without the prefix shown in the list.
    EXPECT_EQ(d.NomEdition(), QStringLiteral("Anciens"));
}

TEST_F(SavedCriteriaTest, ATypeWithoutSetsAsksForALine)
{
    frmParaMasque d;
    showList(d, QStringLiteral("FAX"));
    EXPECT_EQ(d.list()->count(), 0);
    MessageRecorder messages;
    // With no line selected, F2 warns and leaves the dialog open and not validated.
    QTest::keyClick(&d, Qt::Key_F2);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0],
              QStringLiteral("Vous devez sélectionner dans la liste, la sauvegarde des critères d'édition à restaurer."));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Validation"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.BtValide());

    win::resetBeepCount();
    // On an empty list Del has nothing to ask about, so it beeps. The counter was reset just
    // before, which makes the one beep its own.
    QTest::keyClick(d.list(), Qt::Key_Delete);
    EXPECT_EQ(win::beepCount(), 1);
    QTest::mouseClick(d.button(0), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.BtValide());
}

TEST_F(SavedCriteriaTest, DeletingAsksAndTheLastSetLeavesAnEmptyList)
{
    addSet(QStringLiteral("FAX"), QStringLiteral("Anciens"), false);
    addSet(QStringLiteral("FAX"), QStringLiteral("Relances"), false);
    frmParaMasque d;
    showList(d, QStringLiteral("FAX"));
    d.list()->setCurrentRow(1);
    {
        // Button 2 refuses and button 1 agrees. The scope ends this recorder before the next one
        // starts, so the two answers can't mix.
        MessageRecorder no(2);
        QTest::keyClick(d.list(), Qt::Key_Delete);
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_EQ(no.texts[0], QStringLiteral("Voulez-vous supprimer 'Relances' ?"));
        EXPECT_EQ(no.titles[0], QStringLiteral("Suppression"));
    }
    EXPECT_EQ(stored(QStringLiteral("FAX")).size(), 2);
    MessageRecorder yes(1);
    QTest::keyClick(d.list(), Qt::Key_Delete);
    EXPECT_EQ(lines(d), QStringList{QStringLiteral("   Anciens")});
    // The last line was deleted, so the selection falls back to the one above it. Once the final
    // set is gone there is no line to select and the row is -1.
    EXPECT_EQ(d.list()->currentRow(), 0);
    // The recorder above is still in force and answers this second question with button 1 too.
    QTest::keyClick(d.list(), Qt::Key_Delete);
    EXPECT_TRUE(stored(QStringLiteral("FAX")).isEmpty());
    EXPECT_EQ(d.list()->count(), 0);
    EXPECT_EQ(d.list()->currentRow(), -1);
}

// One save attempt. The result is what BtValide returns: 0 after Annuler, 1 to write a set under
// nameAfter, 2 to rename the current one. The answer plays no part when asked is false.
struct SaveCase {
    const char* current;
    const char* typed;
    int answer;           // button pressed in the question
    bool asked;
    int result;
    const char* nameAfter;
};

TEST_F(SavedCriteriaTest, SavingUnderANameCreatesRenamesOrCancels)
{
    // The question comes up when a current name exists and another is typed; an unchanged name or
    // a first name gives 1 straight away. Outer spaces are dropped, so "  Nouveaux " is quoted as
    // 'Nouveaux' in the question. After Annuler, NomEdition still gives the current name.
    const SaveCase cases[] = {
        {"Relances", "Relances", 1, false, 1, "Relances"},
        {"", "Relances", 1, false, 1, "Relances"},
        {"Relances", "  Nouveaux ", 1, true, 0, "Relances"},   // "&Annuler"
        {"Relances", "Nouveaux", 2, true, 1, "Nouveaux"},       // "&Créer"
        {"Relances", "Nouveaux", 3, true, 2, "Nouveaux"},       // "&Renommer"
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.typed);
        FrmSauvDonnees d;
        d.setTypeEdition(QStringLiteral("FAX"));
        d.setNomEdition(QString::fromUtf8(c.current));
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(d.field()->Text(), QString::fromUtf8(c.current));
        // The box opens with the current name in it, which has to go or the typed text would be
        // added to it.
        d.field()->selectAll();
        QTest::keyClick(d.field(), Qt::Key_Delete);
        QTest::keyClicks(d.field(), QString::fromUtf8(c.typed));
        MessageRecorder messages(c.answer);
        QTest::keyClick(&d, Qt::Key_F2);
        EXPECT_EQ(messages.texts.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(messages.texts[0], QStringLiteral("Voulez-vous renommer le paramétrage courant,\nou bien créer une "
                                                        "nouvelle sauvegarde intitulée\n'Nouveaux' ?"));
            EXPECT_EQ(messages.shown[0].title, QStringLiteral("Sauvegarde critères"));
        }
        EXPECT_EQ(d.BtValide(), c.result);
        EXPECT_EQ(d.NomEdition(), QString::fromUtf8(c.nameAfter));
        // Annuler closes the dialog too, so a caller has to look at BtValide and not at the mere
        // closing.
        EXPECT_FALSE(d.isVisible());
    }
}

TEST_F(SavedCriteriaTest, ABlankNameKeepsTheDialogAndQuitterCancels)
{
    FrmSauvDonnees d;
    d.setNomEdition(QStringLiteral("Relances"));
    d.show();
    d.field()->selectAll();
    QTest::keyClick(d.field(), Qt::Key_Delete);
    // The emptied name keeps this click from closing the dialog.
    QTest::mouseClick(d.button(1), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    // Esc closes it even with a blank box, and the name given at the start is kept.
    QTest::keyClick(d.field(), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.BtValide(), 0);
    EXPECT_EQ(d.NomEdition(), QStringLiteral("Relances"));
}

TEST_F(SavedCriteriaTest, TextsFitAtEveryScale)
{
    // Gives the list a line to draw, of the same type as the builder asks for.
    addSet(QStringLiteral("FAX"), QStringLiteral("Relances"), true);
    QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmParaMasque"), [] {
        auto* d = new frmParaMasque;
        d->setTypeEdition(QStringLiteral("FAX"));
        return d;
    });
    // Problems of both forms are gathered before the check, so those of the first don't hide those
    // of the second.
    problems << formtexts::renderAndCheck(QStringLiteral("FrmSauvDonnees"), [] { return new FrmSauvDonnees; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
