/*
 * Checks how the fax number window fills the fax being prepared, currentFax(), from its opening
 * arguments, its fields and the address book. The fixture writes a small Fax.mdb in a temporary
 * data directory; ask() then shows the window with a fixed addressee while the test's gestures run
 * from a timer. The record is shared by the whole process, so SetUp empties it, and the tests read
 * it once the window has closed.
 */
#include "company/files/DataDirectory.h"
#include "fax/FaxServices.h"
#include "fax/window/frmRechNumFax.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "schema/fax/FaxDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The data directory holds a fax database with two address-book entries.
class frmRechNumFaxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The data directory is set before any window is built, and the file below is created
        // inside it under the name Fax.mdb.
        company::useDataDirectory(dir.path());
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Fax.mdb"));
        schema::writeDatabase(schema::faxDatabase(), path);
        auto db = dao::OpenDatabase(path);
        db->Execute(QStringLiteral("INSERT INTO Annuaire (Code, Nom, NumFax) VALUES ('DUP', 'DUPONT', '0102030405')"));
        db->Execute(QStringLiteral("INSERT INTO Annuaire (Code, Nom, NumFax) VALUES ('MAR', 'MARTIN', '0611223344')"));
        // Closed here so that the window opens the file on its own, with both entries already
        // written.
        db->Close();
        // Clears what an earlier test recorded; otherwise the checks for an empty number or code
        // could depend on the order of the tests.
        currentFax() = printing::FaxData();
    }
    void TearDown() override { company::useDataDirectory(QString()); }

    // Shows the window, runs `act` on it once it is up, and returns its answer.
    bool ask(const std::function<void(frmRechNumFax&)>& act)
    {
        frmRechNumFax w;
        // Queued first because AffRechercheFax does not return until the window closes; `act` must
        // therefore end by closing it.
        QTimer::singleShot(0, [&] { act(w); });
        return w.AffRechercheFax(QStringLiteral("01 99"), QString(), QString(), QStringLiteral("DURAND"),
                                 QStringLiteral("Facture"), QStringLiteral("DUR01"));
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(frmRechNumFaxTest, ValiderRecordsTheFaxBeingPrepared)
{
    const bool validated = ask([](frmRechNumFax& w) {
        EXPECT_EQ(w.SAISIE[1]->Text(), QStringLiteral("01 99"));
        EXPECT_EQ(w.ListAnnu->count(), 2);
        w.SAISIE[2]->SetText(QStringLiteral("24/12/2026"));
        w.SAISIE[3]->SetText(QStringLiteral("08:30"));
        QTest::keyClick(&w, Qt::Key_F2);
    });
    EXPECT_TRUE(validated);
    // The field shows "01 99" as it was passed in, while the recorded number has lost its space.
    EXPECT_EQ(currentFax().number, QStringLiteral("0199"));
    EXPECT_EQ(currentFax().name, QStringLiteral("DURAND"));
    EXPECT_EQ(currentFax().title, QStringLiteral("Facture"));
    // The date and the time come from two separate fields and are joined with one space.
    EXPECT_EQ(currentFax().sendAt, QStringLiteral("24/12/2026 08:30"));
    EXPECT_EQ(currentFax().code, QStringLiteral("DUR01"));
}

TEST_F(frmRechNumFaxTest, AnAddressBookLineGivesItsNameAndNumber)
{
    const bool validated = ask([](frmRechNumFax& w) {
        w.ListAnnu->setFocus();
        // Row 1 is the second entry, MARTIN; Return copies its name and number over those of
        // DURAND.
        w.ListAnnu->setCurrentRow(1);
        QTest::keyClick(w.ListAnnu, Qt::Key_Return);
        EXPECT_EQ(w.SAISIE[0]->Text(), QStringLiteral("MARTIN"));
        EXPECT_EQ(w.SAISIE[1]->Text(), QStringLiteral("0611223344"));
        // Button 1 validates, as F2 does in the test above.
        w.Bouton_Click(1);
    });
    EXPECT_TRUE(validated);
    EXPECT_EQ(currentFax().number, QStringLiteral("0611223344"));
    // Another addressee: the first one's code goes with it.
    EXPECT_TRUE(currentFax().code.isEmpty());
}

TEST_F(frmRechNumFaxTest, ANumberIsRequiredAndQuitterGivesUp)
{
    MessageRecorder messages;
    const bool validated = ask([&messages](frmRechNumFax& w) {
        w.SAISIE[1]->SetText(QString());
        w.Bouton_Click(1);
        // Checked inside the gestures, while the window is still up: the refusal must leave it
        // open, and it is Escape that ends it with a false answer.
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Vous devez renseigner le numéro de fax!")});
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_FALSE(validated);
    EXPECT_TRUE(currentFax().number.isEmpty());
}

TEST_F(frmRechNumFaxTest, CaptionsAreReadable)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmRechNumFax"), [] { return new frmRechNumFax; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
