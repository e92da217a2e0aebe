/*
 * Checks three things about workstations: which new names are refused, which stations the shared
 * settings list, and how the slots of the task file are read and blanked. The name rule works on
 * plain values, while the other two tests build their own file in a temporary directory. The slot
 * test needs an order: a task context, then the company, then the registered user, and only then
 * the offsets at which blocks are written.
 */
#include "security/stations/Stations.h"
#include "security/stations/TaskSlots.h"

#include "core/settings/Parametres.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/TaskEntries.h"
#include "core/taskfile/Taches.h"
#include "platform/files/TaskFile.h"
#include "platform/profile/Profile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(StationsNewStationRefusalTest, TwoCharactersAndNoDuplicateWhateverTheCase)
{
    const QString tooShort = QStringLiteral("!#Vous devez saisir des noms d'utilisateur@de deux caractères minimum.");
    const QString exists = QStringLiteral("i#Cet ordinateur existe déjà.");
    const QStringList listed{QStringLiteral("Serveur"), QStringLiteral("ATELIER")};
    // An empty refusal means that the name is accepted. Outer spaces do not count: " B  " is four
    // characters long but has one real character, so it is too short, and " atelier " meets the
    // listed "ATELIER" once trimmed and compared without case.
    const struct {
        const char* typed;
        QString refusal;
    } cases[] = {
        {"", tooShort}, {"A", tooShort}, {" B  ", tooShort}, {"AB", QString()},
        {"SERVEUR", exists}, {" atelier ", exists}, {"Atelier 2", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(security::newStationRefusal(listed, QString::fromUtf8(c.typed)), c.refusal) << c.typed;
}

TEST(StationsKnownStationsTest, SkipsEmptyKeysAndKeepsKeyOrder)
{
    QTemporaryDir dir;
    setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
    const QString network = QStringLiteral("Réseau");
    // Written in the order 60, 02, 61 so that the result shows key order, BUREAU before DERNIER,
    // and not the order of writing. Key 60 is still read and 61 is not.
    profile::writeString(sharedSettingsPath(), network, QStringLiteral("60"), QStringLiteral("DERNIER"));
    profile::writeString(sharedSettingsPath(), network, QStringLiteral("02"), QStringLiteral("BUREAU"));
    profile::writeString(sharedSettingsPath(), network, QStringLiteral("61"), QStringLiteral("HORS"));
    EXPECT_EQ(security::knownStations(), QStringList({"BUREAU", "DERNIER"}));
    // The path is shared by the whole test program, so it is emptied before the next test can read
    // this directory's file.
    setSharedSettingsPath(QString());
}

// The slots are read block by block from the company's first one until a
// block that starts with a null character.
TEST(StationsTaskSlotsTest, ReadsUsedBlocksOnlyAndBlanksOneSlot)
{
    QTemporaryDir dir;
    TaskFileContext context;
    context.directory = dir.path() + QLatin1Char('/');
    ScopedTaskContext use(context);
    DefinitDossierTaches(QStringLiteral("SOC01"));
    ASSERT_TRUE(InscritUtilisateur(26));
    EXPECT_TRUE(security::readTaskSlots().isEmpty());

    qint64 start = 0;
    int handle = 0;
    DonneFichierTaches(start, handle);
    using taskentries::kBlockSize;
    ASSERT_EQ(files::Tache_Put(handle, start, QByteArray("SOC01   DEVIS 1              A")), 0);
    ASSERT_EQ(files::Tache_Put(handle, start + kBlockSize, QByteArray("SOC01   DEVIS 2              A")), 0);
    // A third block that starts with a null character ends the reading.
    ASSERT_EQ(files::Tache_Put(handle, start + 2 * kBlockSize + 30, QByteArray("SOC01   DEVIS 3              A")), 0);

    const QStringList found = security::readTaskSlots();
    ASSERT_EQ(found.size(), 600);
    EXPECT_EQ(found[0], "SOC01   DEVIS 1              A");
    EXPECT_EQ(found[1], QString(30, QLatin1Char(' '))) << "null characters read as spaces";
    EXPECT_EQ(found[300], "SOC01   DEVIS 2              A");

    // The index is the one readTaskSlots gives, so 300 is the first slot of the second block.
    // Blanking must write spaces: a null there would end the reading after 300 slots.
    EXPECT_TRUE(security::blankTaskSlot(300));
    const QStringList after = security::readTaskSlots();
    ASSERT_EQ(after.size(), 600) << "a blanked slot still starts its block";
    EXPECT_EQ(after[300], QString(30, QLatin1Char(' ')));
    EXPECT_EQ(after[0], "SOC01   DEVIS 1              A");
    FermeFichierTaches();
}

} // namespace
