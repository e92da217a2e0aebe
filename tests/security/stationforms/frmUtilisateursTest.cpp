/*
 * Tests the window in which a workstation chooses its identifier, mostly by keyboard. Identifiers
 * are kept by number in the shared settings, and the chosen one also goes to the workstation's
 * identity file. A typed identifier exists only in the list until the choice is validated, whereas
 * a deletion reaches the settings at once. The tests therefore look at the list, both stores and
 * the recorded messages after each step.
 */
#include "security/stationforms/frmUtilisateurs.h"

#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "platform/ctl/StdSais.h"
#include "platform/profile/Profile.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"
#include "support/StationFilesTest.h"

#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kNetwork = QStringLiteral("Réseau");

// Two digits with a leading zero: 0 gives "00" and 60 gives "60", the form in which
// currentStationNumber() is compared too.
QString key(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

class frmUtilisateursTest : public StationFilesTest {
protected:
    void TearDown() override
    {
        // The window is destroyed before the base class takes down the files it works on.
        form.reset();
        StationFilesTest::TearDown();
    }
    // Numbers follow the order of the list, from 00 on.
    void setNetwork(const QStringList& identities)
    {
        for (int n = 0; n < identities.size(); ++n)
            profile::writeString(sharedSettingsPath(), kNetwork, key(n), identities[n]);
    }
    // A number nobody has reads as an empty text, which is how the tests recognise that nothing
    // was stored.
    QString network(int n) const { return profile::readString(sharedSettingsPath(), kNetwork, key(n)); }
    // Also empty when the file cannot be opened, so an empty result stands for "no identity
    // chosen".
    QString identityFile() const
    {
        QFile f(taskfile::identityFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }
    frmUtilisateurs& show()
    {
        form = std::make_unique<frmUtilisateurs>();
        form->show();
        QApplication::setActiveWindow(form.get());
        QCoreApplication::processEvents();
        return *form;
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // Without a target the key goes to whatever has the focus. Events are processed afterwards
    // because a key may close the panel or the window.
    void press(Qt::Key k, QWidget* target = nullptr)
    {
        QTest::keyClick(target ? target : focused(), k);
        QCoreApplication::processEvents();
    }
    // With an empty list the panel is already open, and F9 is pressed only when it is not. Text
    // left in the field is not cleared here, so callers do that after a refusal. A failed ASSERT
    // leaves this helper but not the calling test.
    void typeNew(const QString& identifier)
    {
        if (!form->FraSaisie->isVisible())
            press(Qt::Key_F9, form->LstUtil);
        ASSERT_TRUE(form->FraSaisie->isVisible());
        ASSERT_EQ(focused(), form->TxtIdent);
        QTest::keyClicks(form->TxtIdent, identifier);
        press(Qt::Key_Return, form->TxtIdent);
    }
    QStringList lines() const
    {
        QStringList l;
        for (int i = 0; i < form->LstUtil->count(); ++i)
            l << form->LstUtil->item(i)->text();
        return l;
    }

    std::unique_ptr<frmUtilisateurs> form;
};

TEST_F(frmUtilisateursTest, FirstIdentifierIsCreatedValidatedAndUsedAtTheNextStart)
{
    MessageRecorder m;
    show();
    EXPECT_TRUE(form->FraSaisie->isVisible()) << "no identifier: the entry panel opens";
    // One character is below the minimum of two; the panel stays open with the focus in the field
    // for another try.
    typeNew(QStringLiteral("A"));
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "Vous devez saisir des noms d'utilisateur\nde deux caractères minimum.");
    EXPECT_TRUE(form->FraSaisie->isVisible());
    EXPECT_EQ(focused(), form->TxtIdent);
    form->TxtIdent->clear();
    typeNew(QStringLiteral("Atelier"));
    EXPECT_FALSE(form->FraSaisie->isVisible());
    EXPECT_EQ(lines(), QStringList{"Atelier"}) << "kept as typed";
    // Enter in the list validates the selected identifier. Only then are the number and the
    // identity file written.
    press(Qt::Key_Return, form->LstUtil);
    EXPECT_EQ(m.texts.size(), 1);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(network(0), "Atelier");
    EXPECT_EQ(identityFile(), "Atelier");

    // The next start finds its identifier and asks nothing.
    DesinscritUtilisateur();
    int asked = 0;
    // Counts its calls and declines, so a start that needed to ask would both fail and show in
    // asked.
    taskfile::setIdentityChooser([&] { return ++asked, false; });
    // A new context on the same directory plays the restarted program: it shares the files but
    // none of the state in memory.
    TaskFileContext next;
    next.directory = context.directory;
    ScopedTaskContext restart(next);
    EXPECT_TRUE(InscritPoste(true));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(IdentifiantPoste(), "Atelier");
    EXPECT_EQ(currentStationNumber(), "00");
}

TEST_F(frmUtilisateursTest, NewIdentifierRefusals)
{
    setNetwork({"SERVEUR"});
    MessageRecorder m;
    show();
    EXPECT_EQ(lines(), QStringList{"SERVEUR"});
    EXPECT_EQ(form->LstUtil->currentRow(), 0);
    // Differs from "SERVEUR" only in case and is still taken as the same computer.
    typeNew(QStringLiteral("Serveur"));
    form->TxtIdent->clear();
    // Three characters long, yet refused as too short: blanks do not count towards the two
    // characters.
    typeNew(QStringLiteral("   "));
    EXPECT_EQ(m.texts, QStringList({"Cet ordinateur existe déjà.",
                                    "Vous devez saisir des noms d'utilisateur\nde deux caractères minimum."}));
    EXPECT_EQ(lines(), QStringList{"SERVEUR"});
    // Esc in the field only closes the panel.
    press(Qt::Key_Escape, form->TxtIdent);
    EXPECT_FALSE(form->FraSaisie->isVisible());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(frmUtilisateursTest, AllSixtyOneNumbersTakenRefusesANewIdentifier)
{
    QStringList all;
    // 00 to 60 are 61 numbers, which is all there are.
    for (int n = 0; n <= 60; ++n)
        all << QStringLiteral("P%1").arg(n);
    setNetwork(all);
    MessageRecorder m;
    show();
    EXPECT_EQ(form->LstUtil->count(), 61);
    typeNew(QStringLiteral("NOUVEAU"));
    press(Qt::Key_F2, form->LstUtil);
    // Entry and validation together give one message. The window stays open and NOUVEAU ends up
    // with neither a number nor an identity file.
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "Vous ne pouvez pas définir d'avantage de postes.");
    EXPECT_EQ(m.titles[0], "Attention");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(identityFile(), QString());
    EXPECT_EQ(NumeroPoste(QStringLiteral("NOUVEAU")), QString());
}

TEST_F(frmUtilisateursTest, IdentifierAtWorkElsewhereCanBeNeitherValidatedNorDeleted)
{
    setNetwork({"ATELIER", "BUREAU"});
    // The user log is what marks ATELIER as at work; being in the settings alone does not, as
    // BUREAU shows below.
    taskfile::writeUserLog(QLatin1Char('A'), QStringLiteral("ATELIER"));
    MessageRecorder m;
    show();
    // The first line is selected when the window opens, so both keys concern ATELIER.
    press(Qt::Key_F2, form->LstUtil);
    press(Qt::Key_F10, form->LstUtil);
    ASSERT_EQ(m.texts.size(), 2);
    EXPECT_EQ(m.texts[0], "L'identifiant \"ATELIER\" est déjà\nutilisé sur un autre poste.");
    EXPECT_EQ(m.titles[0], "Information");
    EXPECT_EQ(m.texts[1], "Suppression impossible.\n\"ATELIER\" travaille actuellement !");
    EXPECT_EQ(m.titles[1], "Information");
    EXPECT_EQ(network(0), "ATELIER");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(identityFile(), QString());

    // An idle one is deleted; the emptied list opens the panel.
    form->LstUtil->setCurrentRow(1);
    press(Qt::Key_F10, form->LstUtil);
    EXPECT_EQ(lines(), QStringList{"ATELIER"});
    // Deleting takes effect in the shared settings without any validation.
    EXPECT_EQ(network(1), QString());
    EXPECT_EQ(m.texts.size(), 2);
}

TEST_F(frmUtilisateursTest, DeletingTheLastIdentifierOpensThePanel)
{
    setNetwork({"BUREAU"});
    show();
    press(Qt::Key_F10, form->LstUtil);
    EXPECT_EQ(form->LstUtil->count(), 0);
    EXPECT_EQ(network(0), QString());
    EXPECT_TRUE(form->FraSaisie->isVisible());
}

TEST_F(frmUtilisateursTest, ValidationNeedsAListAndASelection)
{
    MessageRecorder m;
    show();
    // Esc closes the panel that opened by itself and leaves an empty list, the first case refused.
    // Taking the selection away with row -1 makes the second.
    press(Qt::Key_Escape, form->TxtIdent);
    press(Qt::Key_F2, form->LstUtil);
    typeNew(QStringLiteral("BUREAU"));
    form->LstUtil->setCurrentRow(-1);
    press(Qt::Key_F2, form->LstUtil);
    EXPECT_EQ(m.texts, QStringList({"Vous devez saisir un identifiant pour votre ordinateur.",
                                    "Vous devez sélectionner un identifiant dans la liste."}));
    EXPECT_EQ(m.titles, QStringList({"Validation", "Validation"}));
    EXPECT_TRUE(form->isVisible());
    // BUREAU was in the list, but without a validation it received no number.
    EXPECT_EQ(network(0), QString());
}

TEST_F(frmUtilisateursTest, ValidatingNumbersTheChosenFirstThenTheOtherListedOnes)
{
    setNetwork({"SERVEUR"});
    show();
    typeNew(QStringLiteral("POSTE2"));
    typeNew(QStringLiteral("POSTE3"));
    // A new identifier is added at the end and selected.
    EXPECT_EQ(form->LstUtil->currentRow(), 2);
    const QRect r = form->LstUtil->visualItemRect(form->LstUtil->item(2));
    QTest::mouseClick(form->LstUtil->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(form->LstUtil->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // SERVEUR keeps 00. The chosen POSTE3 gets the first free number, 01, and POSTE2 gets 02
    // although it was typed earlier.
    EXPECT_EQ(network(1), "POSTE3");
    EXPECT_EQ(network(2), "POSTE2");
    EXPECT_EQ(identityFile(), "POSTE3");
    EXPECT_EQ(currentStationNumber(), "01");
    // The letter follows the number: 00 belongs to A, so 01 is B.
    EXPECT_EQ(LitUtilisateurPoste(QStringLiteral("B")), "POSTE3");
}

TEST_F(frmUtilisateursTest, EscInTheListAndTheSystemMenuGiveUp)
{
    setNetwork({"SERVEUR"});
    show();
    typeNew(QStringLiteral("POSTE2"));
    press(Qt::Key_Escape, form->LstUtil);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(network(1), QString()) << "an identifier never validated is not kept";
    EXPECT_EQ(identityFile(), QString());

    show();
    // Closing the window in the ordinary way must count as giving up, just like Esc.
    form->close();
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(frmUtilisateursTest, RegistrationOpensTheWindowWhenTheIdentifierIsInUse)
{
    setNetwork({"ATELIER", "BUREAU"});
    // The stored identity is ATELIER and the log shows it at work under A, so the registration
    // cannot use it and has to call the chooser.
    EcritIdentifiantPoste(QStringLiteral("ATELIER"));
    taskfile::writeUserLog(QLatin1Char('A'), QStringLiteral("ATELIER"));
    taskfile::setIdentityChooser([] { return frmUtilisateurs::InitUtil(); });
    MessageRecorder m;
    // Answers the modal window once its loop runs.
    QTimer answer;
    // The modal window blocks InscritPoste, so the answer must come from inside its event loop. An
    // interval of 0 fires on each pass of that loop until the window is found visible.
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmUtilisateurs*>(w); f && f->isVisible()) {
                // Stopped before any key is sent, as handling the keys may process events and
                // would otherwise bring a second answer.
                answer.stop();
                QApplication::setActiveWindow(f);
                f->LstUtil->setCurrentRow(1);
                f->LstUtil->setFocus();
                QTest::keyClick(f->LstUtil, Qt::Key_F2);
                return;
            }
    });
    answer.start();
    EXPECT_TRUE(InscritPoste(true));
    // Only ATELIER is refused; BUREAU, the second line, is accepted without a message and brings
    // its own number, 01.
    EXPECT_EQ(m.texts, QStringList{"L'identifiant \"ATELIER\" est déjà\nutilisé sur un autre poste."});
    EXPECT_EQ(identityFile(), "BUREAU");
    EXPECT_EQ(currentStationNumber(), "01");
}

TEST_F(frmUtilisateursTest, TextsFitAtEveryScale)
{
    setNetwork({"SERVEUR"});
    // With an identifier in the list the panel stays closed, so the last argument shows it to have
    // its texts checked too.
    const QStringList problems = formtexts::renderAndCheck(
        QStringLiteral("frmUtilisateurs"), [] { return new frmUtilisateurs; },
        [](QWidget* w) { static_cast<frmUtilisateurs*>(w)->FraSaisie->show(); });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
