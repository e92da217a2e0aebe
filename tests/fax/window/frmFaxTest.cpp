/*
 * Tests the fax manager window from opening to sending, with a simulated line whose answer each
 * test chooses. Sending a fax moves its row: from ListeFax, or Erreur for a second try, to Journal
 * on success, or to Erreur on failure. The tests click the window's buttons, then compare the
 * tables, the page file on disk and the window's lists. Settings live both in the shared file and
 * in faxState(), which InitialiseFax fills once, so a test that changes them later must write the
 * state as well. The modification dialog and the mailing summary are covered on the same database.
 */
#include "company/files/DataDirectory.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "fax/FaxService.h"
#include "fax/FaxSettings.h"
#include "fax/window/frmFax.h"
#include "fax/window/frmModifFax.h"
#include "fax/window/frmSyntheseFax.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/fax/FaxModem.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A fax database opened by the service, a machine with a modem on port 1
// that this workstation may use, and one fax waiting, planned tomorrow.
class frmFaxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("data/FIC")));
        QDir().mkpath(dir.filePath(QStringLiteral("machine")));
        company::useDataDirectory(data());
        setSharedSettingsPath(data() + QStringLiteral("Pradel.ini"));
        taskfile::setIdentityFilePath(dir.filePath(QStringLiteral("machine/Pradel.dat")));
        fax::setServerProgram(dir.filePath(QStringLiteral("nowhere/zuvfax")));
        // The line answer is static, so it would carry over from one test to another; it is set
        // here and again in TearDown. With 0 a sending succeeds.
        platformfax::FaxModem::setLineAnswer(0);
        EcritParametreFax(fax::kFaxSection, QStringLiteral("PORT"), QStringLiteral("1"));
        // Written before InitialiseFax, which reads the settings. The value is "/POSTE1/", the
        // workstation's name between slashes.
        EcritParametreFax(fax::kFaxSection, QStringLiteral("UTIL"), QLatin1Char('/') + IdentifiantPoste() + QLatin1Char('/'));
        InitialiseFax();
        ASSERT_NE(fax::faxDatabase(), nullptr);
        // Planned for tomorrow, the fax is not yet due, so it stays in the queue until a test acts
        // on it.
        addWaiting(QStringLiteral("0102030405"), QDateTime::currentDateTime().addDays(1));
    }
    void TearDown() override
    {
        // The window goes before the service, since it works on the service's database. It is
        // already null when a test closed it and its deletion has run.
        if (window)
            delete window.data();
        fax::stopFaxService();
        faxState() = FaxState();
        fax::setServerProgram(QString());
        platformfax::FaxModem::setLineAnswer(0);
        taskfile::setIdentityFilePath(QString());
        setSharedSettingsPath(QString());
        company::useDataDirectory(QString());
    }
    QString data() const { return dir.filePath(QStringLiteral("data")) + QLatin1Char('/'); }
    dao::Database& db() { return *fax::faxDatabase(); }
    // Queues a fax as this workstation would: a small page file under the data directory, then a
    // row that refers to it by relative path. For 0102030405 the path is FIC/fax0102030405.PCX.
    // EnCours 'N' marks the fax as not being sent.
    void addWaiting(const QString& number, const QDateTime& at)
    {
        const QString file = QStringLiteral("FIC/fax") + number + QStringLiteral(".PCX");
        QFile page(data() + file);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("page");
        auto rs = db().OpenRecordset(QStringLiteral("ListeFax"), dao::dbOpenTable);
        rs->AddNew();
        rs->Fields(QStringLiteral("NumFax")).SetValue(number);
        rs->Fields(QStringLiteral("DateHeureCreat")).SetValue(QDateTime::currentDateTime());
        rs->Fields(QStringLiteral("DateHeureEnv")).SetValue(at);
        rs->Fields(QStringLiteral("Concepteur")).SetValue(IdentifiantPoste());
        rs->Fields(QStringLiteral("FichierPCX")).SetValue(file);
        rs->Fields(QStringLiteral("EnCours")).SetValue(QStringLiteral("N"));
        rs->Fields(QStringLiteral("NomTiers")).SetValue(QStringLiteral("Dupont"));
        rs->Fields(QStringLiteral("TitreFax")).SetValue(QStringLiteral("Devis D0001"));
        rs->Update();
    }
    // Returns a reference for convenience, valid only while the window lives; the QPointer member
    // is what tells whether it still does. EXPECT is used because ASSERT cannot appear in a
    // function that returns a value.
    frmFax& open()
    {
        window = frmFax::Ouvre(nullptr);
        EXPECT_NE(window, nullptr);
        return *window;
    }
    int count(const QString& sql)
    {
        auto rs = db().OpenRecordset(sql);
        return rs->Fields(0).Value().toInt();
    }
    // An empty result gives an invalid QVariant, which reads as an empty text or 0. A missing row
    // then fails the comparison instead of the read.
    QVariant value(const QString& sql)
    {
        auto rs = db().OpenRecordset(sql);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    static void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QTemporaryDir dir;
    TaskFileContext context;
    // The comma expression sets the identity before the context is handed over. Members are
    // initialised in order of declaration, so context must stay declared above station.
    ScopedTaskContext station{(context.identity = QStringLiteral("POSTE1"), context)};
    QPointer<frmFax> window;
};

} // namespace

TEST_F(frmFaxTest, AFaxPlannedLaterIsListedAndSentAtOnceByHand)
{
    frmFax& w = open();
    ASSERT_EQ(w.ListFaxAtt->count(), 1);
    EXPECT_EQ(w.ListFaxAtt->item(0)->text(), QStringLiteral("Devis D0001\tDupont"));
    // Opening selects nothing in the waiting list, so the send button stays disabled until a row
    // is chosen.
    EXPECT_EQ(w.ListFaxAtt->currentRow(), -1);
    EXPECT_FALSE(w.FaxAttente[0]->isEnabled());
    w.ListFaxAtt->setCurrentRow(0);
    EXPECT_EQ(w.detail(QStringLiteral("NumFax"))->text(), QStringLiteral("0102030405"));
    ASSERT_TRUE(w.FaxAttente[0]->isEnabled());
    // Sending by hand ignores the planned date. It is finished when the click returns, so the
    // results are read straight away.
    click(w.FaxAttente[0]);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM ListeFax")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Resultat FROM Journal")).toString(),
              QStringLiteral("Emission du document réalisée"));
    EXPECT_EQ(value(QStringLiteral("SELECT Tentative FROM Journal")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Debit FROM Journal")).toInt(), 14400);
    EXPECT_EQ(value(QStringLiteral("SELECT Page FROM Journal")).toInt(), 1);
    // A successful sending deletes the page file, since the journal row needs no page to send
    // again.
    EXPECT_FALSE(QFile::exists(data() + QStringLiteral("FIC/fax0102030405.PCX")));
    EXPECT_EQ(w.ListEnvoi->count(), 1);
    EXPECT_EQ(w.ListFaxAtt->count(), 0);
}

TEST_F(frmFaxTest, ABusyNumberUsesTheAttemptsOfTheSettingsAtLeastOnce)
{
    struct Case {
        const char* setting;
        int attempts;
    };
    // This answer makes each dialling fail as busy, so the number of diallings shows how many
    // attempts are allowed.
    platformfax::FaxModem::setLineAnswer(32009);
    // "3" gives three attempts. "0" gives 0, and so does the empty text through toInt(), yet both
    // must still dial once.
    for (const Case& c : {Case{"3", 3}, Case{"0", 1}, Case{"", 1}}) {
        // Each round leaves one failed row; deleting it ensures that value() below reads the row
        // of the current round.
        db().Execute(QStringLiteral("DELETE FROM Erreur"));
        // A failure takes the fax out of the queue, so the second and third rounds have to queue
        // it again; the first uses the one from SetUp.
        if (count(QStringLiteral("SELECT Count(*) FROM ListeFax")) == 0)
            addWaiting(QStringLiteral("0102030405"), QDateTime::currentDateTime().addDays(1));
        EcritParametreFax(fax::kFaxSection, QStringLiteral("TENTATIVE"), QString::fromLatin1(c.setting));
        // InitialiseFax has already run, so the new setting is copied into the state by hand.
        faxState().attempts = QString::fromLatin1(c.setting).toInt();
        frmFax& w = open();
        int dials = 0;
        // Called after each modem action. The comparison counts as 1 only for a send, so other
        // actions leave the total alone.
        w.Fax.afterAction = [&](int action) { dials += action == platformfax::kSend; };
        w.ListFaxAtt->setCurrentRow(0);
        click(w.FaxAttente[0]);
        EXPECT_EQ(dials, c.attempts) << c.setting;
        EXPECT_EQ(value(QStringLiteral("SELECT Tentative FROM Erreur")).toInt(), c.attempts) << c.setting;
        EXPECT_EQ(value(QStringLiteral("SELECT Resultat FROM Erreur")).toString(),
                  QStringLiteral("Le numéro de fax est occupé"));
        EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM ListeFax")), 0);
        // A failed fax keeps its page for a later sending.
        EXPECT_TRUE(QFile::exists(data() + QStringLiteral("FIC/fax0102030405.PCX")));
        EXPECT_EQ(w.ListErreur->count(), 1);
        // Unlike the waiting list, the failed list has its first row selected.
        EXPECT_EQ(w.ListErreur->currentRow(), 0);
        w.close();
    }
}

TEST_F(frmFaxTest, QuitterDuringASendingAsksThenCancelsAndTheWindowStays)
{
    frmFax& w = open();
    MessageRecorder yes(1);
    // The hook runs inside the sending, the one moment at which a click on the quit button can
    // meet a sending in progress.
    w.Fax.afterAction = [&](int action) {
        if (action == platformfax::kSend) {
            EXPECT_TRUE(w.sending());
            click(w.Bouton[0]);
        }
    };
    w.ListFaxAtt->setCurrentRow(0);
    click(w.FaxAttente[0]);
    ASSERT_EQ(yes.texts.size(), 1);
    EXPECT_EQ(yes.texts[0], QStringLiteral("Vous avez demandé l'annulation de l'émission du fax.\nConfirmez-vous cette action ?"));
    EXPECT_EQ(yes.titles[0], QStringLiteral("Confirmation"));
    // A cancelled fax is recorded as a failure, so it can be sent again later. The cancel flag
    // must be lowered afterwards, or it would still be up for the next sending.
    EXPECT_EQ(value(QStringLiteral("SELECT Resultat FROM Erreur")).toString(), QStringLiteral("Emission annulée"));
    EXPECT_FALSE(faxState().cancel);
    // Checked first, because w would refer to a destroyed window if the button had closed it.
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.sending());
}

TEST_F(frmFaxTest, ValiderWritesTheTickedComputersAndTheSettingsReadBack)
{
    EcritParametre(QStringLiteral("Réseau"), QStringLiteral("00"), QStringLiteral("POSTE1"));
    EcritParametre(QStringLiteral("Réseau"), QStringLiteral("01"), QStringLiteral("POSTE2"));
    // An empty entry is not listed, and the jump to 60 shows that a gap in the numbering does not
    // end the reading. Four keys thus give three computers.
    EcritParametre(QStringLiteral("Réseau"), QStringLiteral("02"), QString());
    EcritParametre(QStringLiteral("Réseau"), QStringLiteral("60"), QStringLiteral("POSTE3"));
    {
        frmFax& w = open();
        // From the first tab, Page Up wraps to the last one, index 4, where the settings are.
        QTest::keyClick(&w, Qt::Key_PageUp);
        EXPECT_EQ(w.Onglet->currentIndex(), 4);
        ASSERT_EQ(w.ListUt->count(), 3);
        // This workstation is ticked from the start: "UTIL" names it.
        EXPECT_EQ(w.ListUt->item(0)->checkState(), Qt::Checked);
        w.ListUt->item(0)->setCheckState(Qt::Unchecked);
        w.ListUt->item(1)->setCheckState(Qt::Checked);
        w.ListUt->item(2)->setCheckState(Qt::Checked);
        w.Saisie[0]->SetText(QStringLiteral("3"));
        w.Saisie[1]->SetText(QStringLiteral("O"));
        w.Saisie[2]->SetText(QStringLiteral("4"));
        MessageRecorder m;
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(w.isVisible());
    }
    // The window is destroyed by a deferred deletion once closed; running it here lets the second
    // opening build a new window from the stored settings.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // Each ticked name carries its own pair of slashes, hence the double slash between two names.
    // POSTE1 was unticked and is gone.
    EXPECT_EQ(LitParametreFax(fax::kFaxSection, QStringLiteral("UTIL")), QStringLiteral("/POSTE2//POSTE3/"));
    EXPECT_EQ(LitParametreFax(fax::kFaxSection, QStringLiteral("PORT")), QStringLiteral("3"));
    EXPECT_EQ(LitParametreFax(fax::kFaxSection, QStringLiteral("ENTETE")), QStringLiteral("O"));
    EXPECT_EQ(LitParametreFax(fax::kFaxSection, QStringLiteral("TENTATIVE")), QStringLiteral("4"));
    // Validation updates the running state too, so the new values apply without another
    // InitialiseFax.
    EXPECT_EQ(faxState().attempts, 4);
    EXPECT_EQ(faxState().port, QStringLiteral("3"));

    frmFax& again = open();
    EXPECT_EQ(again.ListUt->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(again.ListUt->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(again.ListUt->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(again.Saisie[0]->Text(), QStringLiteral("3"));
    EXPECT_EQ(again.Saisie[2]->Text(), QStringLiteral("4"));
    // The page header reads as its choice, not as the letter stored.
    EXPECT_EQ(again.Saisie[1]->Text(), QStringLiteral("O"));
    EXPECT_EQ(again.Saisie[1]->text(), QStringLiteral("Oui"));
    // Computers no longer allowed hide their faxes from this modem.
    EXPECT_EQ(again.ListFaxAtt->count(), 0);
}

TEST_F(frmFaxTest, PageKeysWrapAroundTheTabs)
{
    frmFax& w = open();
    EXPECT_EQ(w.Onglet->currentIndex(), 0);
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_EQ(w.Onglet->currentIndex(), 1);
    // Index 4 is the last of five tabs, so one more Page Down returns to 0.
    w.Onglet->setCurrentIndex(4);
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_EQ(w.Onglet->currentIndex(), 0);
}

TEST_F(frmFaxTest, DeletingAWaitingMailingFaxEndsTheMailingRequestAndKeepsThePage)
{
    // Turns the fax from SetUp into part of a mailing, and the only one, so deleting it leaves the
    // mailing with nothing to send.
    db().Execute(QStringLiteral("UPDATE ListeFax SET Mailing=True"));
    EcritParametre(QStringLiteral("Mailing"), QStringLiteral("Demande"), IdentifiantPoste());
    faxState().mailingRunning = true;
    frmFax& w = open();
    w.ListFaxAtt->setCurrentRow(0);
    MessageRecorder yes(1);
    click(w.FaxAttente[2]);
    ASSERT_EQ(yes.texts.size(), 1);
    EXPECT_EQ(yes.texts[0], QStringLiteral("Etes-vous sûr de vouloir supprimer l'enregistrement 0102030405"));
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM ListeFax")), 0);
    // The request is cleared in both places that record it: the shared settings, which other
    // workstations read, and the local state.
    EXPECT_TRUE(LitParametre(QStringLiteral("Mailing"), QStringLiteral("Demande")).isEmpty());
    EXPECT_FALSE(faxState().mailingRunning);
    EXPECT_TRUE(QFile::exists(data() + QStringLiteral("FIC/fax0102030405.PCX")));
}

TEST_F(frmFaxTest, AFailedNumberIsCorrectedThroughTheModificationDialog)
{
    db().Execute(QStringLiteral("INSERT INTO Erreur (NumFax, Resultat, EnCours) VALUES ('0100', 'Aucune réponse du modem', 'N')"));
    frmFax& w = open();
    ASSERT_EQ(w.ListErreur->currentRow(), 0);
    // Set before the click, because the click does not return while the modal dialog is open; the
    // timer fires in the dialog's own loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<frmModifFax*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->SAISIE->Text(), QStringLiteral("0100"));
        {
            // An empty number is refused with a message and the dialog stays open, so it can be
            // answered a second time with a valid one.
            MessageRecorder m;
            dialog->SAISIE->SetText(QString());
            QTest::keyClick(dialog->SAISIE, Qt::Key_Return);
            EXPECT_EQ(m.texts, QStringList{QStringLiteral("Vous devez renseigner le numéro de fax!")});
        }
        dialog->SAISIE->SetText(QStringLiteral("0299"));
        QTest::keyClick(dialog, Qt::Key_F2);
    });
    click(w.BtErreur[2]);
    EXPECT_EQ(value(QStringLiteral("SELECT NumFax FROM Erreur")).toString(), QStringLiteral("0299"));
    // The details of a failed fax have their own labels, with the prefix "Err", and must be
    // refreshed after the correction.
    EXPECT_EQ(w.detail(QStringLiteral("ErrNumFax"))->text(), QStringLiteral("0299"));
}

TEST_F(frmFaxTest, AMailingWithoutRejectShowsNoRejectAndZeroPercent)
{
    // Both rows carry the text of a successful sending; the summary counts a row with another
    // result, such as the busy one added below, as rejected.
    for (const char* code : {"C1", "C2"})
        db().Execute(QStringLiteral("INSERT INTO ResultatMailing (IdTiers, Utilisateur, Resultat) VALUES ('%1', '%2', "
                                    "'Emission du document réalisée')")
                         .arg(QString::fromLatin1(code), IdentifiantPoste()));
    auto* summary = new frmSyntheseFax;
    // Suits only a form made with new: closing deletes it. The later summaries are local variables
    // and must not have this attribute.
    summary->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(summary->ActiveForm());
    // Two successes out of two rows give 100 %, and no reject reads "0 soit 0 %" with an empty
    // list.
    EXPECT_EQ(summary->TextEnvoi->text(), QStringLiteral("2 soit 100 %"));
    EXPECT_EQ(summary->TextRejet->text(), QStringLiteral("0 soit 0 %"));
    EXPECT_EQ(summary->ListRejet->count(), 0) << (summary->ListRejet->count() ? summary->ListRejet->item(0)->text().toStdString() : std::string());
    summary->close();

    db().Execute(QStringLiteral("INSERT INTO ResultatMailing (IdTiers, NomTiers, Utilisateur, Resultat) VALUES ('C3', "
                                "'Martin', '%1', 'Le numéro de fax est occupé')")
                     .arg(IdentifiantPoste()));
    frmSyntheseFax second;
    ASSERT_TRUE(second.ActiveForm());
    // One reject in three rows is 33.3 %. Comparing the first eight characters, "1 soit 3", leaves
    // the number of decimals free.
    EXPECT_EQ(second.TextRejet->text().left(8), QStringLiteral("1 soit 3"));
    ASSERT_EQ(second.ListRejet->count(), 1);
    EXPECT_EQ(second.ListRejet->item(0)->text(), QStringLiteral("C3\tMartin\tLe numéro de fax est occupé"));
    second.close();
    db().Execute(QStringLiteral("DELETE FROM ResultatMailing"));
    frmSyntheseFax none;
    // With no results at all there is nothing to summarise, and ActiveForm reports that by
    // returning false.
    EXPECT_FALSE(none.ActiveForm());
}

TEST_F(frmFaxTest, TextsFitAtEveryScale)
{
    // Storing the makers as std::function gives three different lambdas one type, so a single loop
    // can go through them.
    for (const auto& [name, make] : std::initializer_list<std::pair<QString, std::function<QWidget*()>>>{
             {QStringLiteral("frmFax"), [] { return new frmFax; }},
             {QStringLiteral("frmModifFax"), [] { return new frmModifFax; }},
             {QStringLiteral("frmSyntheseFax"), [] { return new frmSyntheseFax; }}}) {
        const QStringList problems = formtexts::renderAndCheck(name, make);
        EXPECT_TRUE(problems.isEmpty()) << name.toStdString() << problems.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(frmFaxTest, AFailedFaxSentAgainLeavesTheFailedListForTheJournal)
{
    QFile page(data() + QStringLiteral("FIC/faxE.PCX"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    db().Execute(QStringLiteral("INSERT INTO Erreur (NumFax, FichierPCX, Resultat, Tentative, EnCours, NomTiers) VALUES "
                                "('0100', 'FIC/faxE.PCX', 'Aucune réponse du modem', 2, 'N', 'Martin')"));
    // With this answer the sending fails, which sends the fax back to the failed list it came
    // from.
    platformfax::FaxModem::setLineAnswer(32001);
    frmFax& w = open();
    click(w.BtErreur[0]);
    // Failing again updates the same failed fax.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Erreur")), 1);
    // The row started with 2 attempts and now holds 1: a new sending replaces the count instead of
    // adding to it, which would give 3.
    EXPECT_EQ(value(QStringLiteral("SELECT Tentative FROM Erreur")).toInt(), 1);
    // Back to 'N' after the failure, so the fax is free to be sent again just below.
    EXPECT_EQ(value(QStringLiteral("SELECT EnCours FROM Erreur")).toString(), QStringLiteral("N"));
    platformfax::FaxModem::setLineAnswer(0);
    click(w.BtErreur[0]);
    // On success the row leaves Erreur for Journal with its addressee's name, and the page is
    // deleted as for a first sending.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM Erreur")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT NomTiers FROM Journal")).toString(), QStringLiteral("Martin"));
    EXPECT_FALSE(QFile::exists(data() + QStringLiteral("FIC/faxE.PCX")));
    EXPECT_EQ(w.ListErreur->count(), 0);
    // The list is now empty, so there is no row left to send and the button is disabled.
    EXPECT_FALSE(w.BtErreur[0]->isEnabled());
}

TEST_F(frmFaxTest, AMachineWithoutModemListsOnlyItsOwnFaxes)
{
    addWaiting(QStringLiteral("0600"), QDateTime::currentDateTime());
    // Gives the second fax to another workstation, so the queue holds one fax from each.
    db().Execute(QStringLiteral("UPDATE ListeFax SET Concepteur='POSTE2' WHERE NumFax='0600'"));
    // Emptied in the state only, after InitialiseFax and before the window opens, since the window
    // goes by the state to decide whose faxes to list.
    faxState().port.clear();
    frmFax& w = open();
    ASSERT_EQ(w.ListFaxAtt->count(), 1);
    w.ListFaxAtt->setCurrentRow(0);
    EXPECT_EQ(w.detail(QStringLiteral("NumFax"))->text(), QStringLiteral("0102030405"));
}
