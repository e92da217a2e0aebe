/*
 * Checks how a workstation gets its identity and its number. The identity comes from the identity
 * file or the command line; InscritPoste finds or adds it in the Réseau section of the shared
 * settings and records it in the user log under the workstation's letter. Its number is its key in
 * that section. The tests take B as the workstation's own letter, so a record under A or C belongs
 * to another one.
 */
#include "core/errors/ErrorHooks.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "platform/profile/Profile.h"
#include "support/MessageRecorder.h"
#include "support/StationFilesTest.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class WorkstationTest : public StationFilesTest {
protected:
    QString network(const QString& key) const
    {
        return profile::readString(dir.filePath(QStringLiteral("Pradel.ini")), QStringLiteral("Réseau"), key);
    }
};

TEST_F(WorkstationTest, NumbersANewIdentityInTheFirstFreeKey)
{
    profile::writeString(sharedSettingsPath(), QStringLiteral("Réseau"), QStringLiteral("00"),
                         QStringLiteral("SERVEUR"));
    EcritIdentifiantPoste(QStringLiteral("ATELIER"));
    EXPECT_TRUE(InscritPoste(true));
    EXPECT_EQ(currentStationNumber(), QStringLiteral("01"));
    EXPECT_EQ(network(QStringLiteral("01")), QStringLiteral("ATELIER"));
    EXPECT_EQ(LitUtilisateurPoste(QStringLiteral("B")), QStringLiteral("ATELIER"));
    // Known identity: its own key, case aside.
    EXPECT_EQ(NumeroPoste(QStringLiteral(" serveur ")), QStringLiteral("00"));
}

TEST_F(WorkstationTest, FullNetworkSectionRefusesANewIdentity)
{
    // Fills the keys 00 to 60, padded to two digits, which leaves no free number. A new identity
    // is then refused, while P42 is already listed and still gets its 42.
    for (int n = 0; n <= 60; ++n)
        profile::writeString(sharedSettingsPath(), QStringLiteral("Réseau"),
                             QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("P%1").arg(n));
    EXPECT_EQ(PremierPosteLibre(), QString());
    EXPECT_FALSE(AjoutePoste(QStringLiteral("NOUVEAU")));
    EXPECT_TRUE(AjoutePoste(QStringLiteral("P42")));
    EXPECT_EQ(currentStationNumber(), QStringLiteral("42"));
}

TEST_F(WorkstationTest, IdentityFromCommandLineWhenNoFile)
{
    errors::setCommandLine({QStringLiteral("/ch:/srv/data"), QStringLiteral("/ut:  bureau2 ")});
    QString identity;
    EXPECT_TRUE(LitIdentifiantPoste(identity));
    // The value after /ut: loses its outer spaces and is put in capitals.
    EXPECT_EQ(identity, QStringLiteral("BUREAU2"));
}

TEST_F(WorkstationTest, NoIdentityIsTheMainWorkstation)
{
    EXPECT_FALSE(InscritPoste(true, false));
    // Without an identity InscritPoste returns false, yet the workstation still has a number, 00,
    // and a name to show.
    EXPECT_EQ(currentStationNumber(), QStringLiteral("00"));
    EXPECT_EQ(IdentifiantPoste(), QStringLiteral("Poste principal"));
}

TEST_F(WorkstationTest, IdentityInUseElsewhereAsksForAnother)
{
    EcritIdentifiantPoste(QStringLiteral("ATELIER"));
    taskfile::writeUserLog(QLatin1Char('A'), QStringLiteral("ATELIER"));
    MessageRecorder recorder;
    int asked = 0;
    // Counts the calls and reports that a choice was made, without changing the identity. That is
    // enough for InscritPoste to succeed.
    taskfile::setIdentityChooser([&] { return ++asked, true; });
    EXPECT_TRUE(InscritPoste(true));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(recorder.shown[0].text(), QStringLiteral("L'identifiant \"ATELIER\" est déjà\nutilisé sur un autre poste."));
    EXPECT_EQ(recorder.shown[0].title, QStringLiteral("Identification Ordinateur"));
    // The identity in use elsewhere has not been entered in the section, so the first key is still
    // empty.
    EXPECT_EQ(network(QStringLiteral("00")), QString());
}

// After a crash the workstation's own record still holds its identity: that
// is no other workstation, and no question is asked.
TEST_F(WorkstationTest, ItsOwnStaleRecordIsNotAnIdentityInUse)
{
    EcritIdentifiantPoste(QStringLiteral("ATELIER"));
    taskfile::writeUserLog(QLatin1Char('B'), QStringLiteral("ATELIER"));
    MessageRecorder recorder;
    int asked = 0;
    taskfile::setIdentityChooser([&] { return ++asked, true; });
    EXPECT_FALSE(IdentifiantPosteUtilise(QStringLiteral("ATELIER")));
    EXPECT_TRUE(InscritPoste(true));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(recorder.shown.isEmpty());
    EXPECT_EQ(LitUtilisateurPoste(QStringLiteral("B")), QStringLiteral("ATELIER"));
    // The same identity under another letter is still in use elsewhere.
    taskfile::writeUserLog(QLatin1Char('C'), QStringLiteral("ATELIER"));
    // B and C now both hold ATELIER. The workstation's own record is passed over, but the search
    // must go on and find the other.
    EXPECT_TRUE(IdentifiantPosteUtilise(QStringLiteral("ATELIER")));
}

} // namespace
