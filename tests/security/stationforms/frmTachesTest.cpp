/*
 * Tests the window that shows the task file slot by slot and can blank a slot. Two contexts write
 * to one file through reserve(), while the window works for the first of them. Its list changes
 * only when it reads the file again, by timer or Enter, or when it blanks a slot itself, so the
 * tests compare the lines before and after such a step.
 */
#include "security/stationforms/frmTaches.h"

#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Two workstations on one data directory; the window is the first one's.
class frmTachesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (TaskFileContext* c : {&first, &second}) {
            c->directory = dir.path() + QLatin1Char('/');
            ScopedTaskContext use(*c);
            DefinitDossierTaches(QStringLiteral("SOC01"));
            ASSERT_TRUE(InscritUtilisateur(26));
        }
    }
    void TearDown() override
    {
        // The window goes first, while the task file it reads from is still open.
        form.reset();
        for (TaskFileContext* c : {&second, &first}) {
            ScopedTaskContext use(*c);
            FermeFichierTaches();
        }
    }
    // Empty when the entry was made; otherwise the entry that stands in the way, whose last
    // character is the letter of its holder. The local context replaces the fixture's for this
    // call only.
    QString reserve(TaskFileContext& c, const QString& work)
    {
        ScopedTaskContext use(c);
        return InscritTache(work, QStringLiteral("*"));
    }
    frmTaches& show()
    {
        form = std::make_unique<frmTaches>();
        form->show();
        // The tests send keys to the list, so the window is made active and the list focused
        // before events are processed.
        QApplication::setActiveWindow(form.get());
        form->LstTaches->setFocus();
        QCoreApplication::processEvents();
        return *form;
    }
    QString line(int row) const { return form->LstTaches->item(row)->text(); }

    QTemporaryDir dir;
    TaskFileContext first;
    TaskFileContext second;
    // The order of these members matters: use needs first to exist already, and form, declared
    // last, is destroyed before the contexts and the directory.
    ScopedTaskContext use{first};
    std::unique_ptr<frmTaches> form;
};

TEST_F(frmTachesTest, ListsBothWorkstationsAndFollowsTheTimer)
{
    show();
    EXPECT_EQ(form->LstTaches->count(), 0) << "a fresh file has no used block";
    EXPECT_EQ(reserve(first, QStringLiteral("FACTURE 3")), QString());
    EXPECT_EQ(form->Timer->interval(), 2000);
    EXPECT_TRUE(form->Timer->isActive());
    form->Timer_Timer();
    // The first reservation creates the block, and its free slots are listed too, as 30 spaces
    // each.
    ASSERT_EQ(form->LstTaches->count(), 300) << "one line per slot of the block";
    // 8 characters for the company, 21 for the work and the letter: 30, the width of a blank line.
    EXPECT_EQ(line(0), QStringLiteral("SOC01   FACTURE 3            A"));
    EXPECT_EQ(line(1), QString(30, QLatin1Char(' ')));

    EXPECT_EQ(reserve(second, QStringLiteral("DEVIS 12")), QString());
    // No events are processed between the reservation and this line, so the running timer cannot
    // have fired.
    EXPECT_EQ(line(1), QString(30, QLatin1Char(' '))) << "nothing read before the tick";
    form->Timer_Timer();
    EXPECT_EQ(line(1), QStringLiteral("SOC01   DEVIS 12             B"));

    // Enter reads again too.
    EXPECT_EQ(reserve(second, QStringLiteral("DEVIS 13")), QString());
    QTest::keyClick(form->LstTaches, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(line(2), QStringLiteral("SOC01   DEVIS 13             B"));
}

TEST_F(frmTachesTest, BlankingASlotFreesTheDocumentAtOnce)
{
    EXPECT_EQ(reserve(second, QStringLiteral("DEVIS 12")), QString());
    show();
    // The refusal returns the entry of the second workstation, hence the B at its end.
    ASSERT_EQ(reserve(first, QStringLiteral("DEVIS 12")).right(1), QStringLiteral("B"));
    form->LstTaches->setCurrentRow(0);
    // The slot belongs to the second workstation, but the window of the first may blank it.
    QTest::keyClick(form->LstTaches, Qt::Key_F10);
    QCoreApplication::processEvents();
    EXPECT_EQ(line(0), QString(30, QLatin1Char(' ')));
    // Proves that the file was changed and not just the line in the list.
    EXPECT_EQ(reserve(first, QStringLiteral("DEVIS 12")), QString()) << "the first workstation takes it";
    form->Timer_Timer();
    // The freed slot is used again: the new entry is back in row 0, now with the letter A.
    EXPECT_EQ(line(0), QStringLiteral("SOC01   DEVIS 12             A"));
}

TEST_F(frmTachesTest, EscCloses)
{
    show();
    QTest::keyClick(form->LstTaches, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(frmTachesTest, TextsFitAtEveryScale)
{
    // Gives the list a real entry to draw besides blank lines.
    reserve(first, QStringLiteral("FACTURE 3"));
    const QStringList problems
        = formtexts::renderAndCheck(QStringLiteral("frmTaches"), [] { return new frmTaches; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
