/*
 * Checks how backup methods, the daily plan, the last-backup record and the backup index are
 * stored and read back. Methods live in numbered slots as named parameters, so the tests write
 * through one function and read through another, or go straight to the stored parameter, to show
 * that both sides agree. The expected bytes and texts pin the stored layouts: a change to one of
 * them makes existing records unreadable. Messages put to the user are answered and collected by
 * Answers.
 */
#include "BackupFixture.h"

#include "utilities/backup/BackupIndex.h"
#include "utilities/backup/BackupMethods.h"
#include "utilities/backup/BackupRecord.h"

using namespace backup;

namespace {

Methode copie(const QString& nom, const QString& repertoire = QStringLiteral("/tmp/x"))
{
    Methode m;
    m.nom = nom;
    m.standard = QStringLiteral("1");
    m.sauvegarde = repertoire;
    m.restauration = repertoire;
    return m;
}

using MethodsTest = BackupTest;

TEST_F(MethodsTest, MethodsAreSavedReplacedOnlyWhenAgreedAndDeletedDownwards)
{
    int slot = -1;
    // The name is stored without its surrounding spaces, and the optional second argument receives
    // the slot used.
    ASSERT_EQ(EnregistreMethode(copie(QStringLiteral("  Clé USB  ")), &slot), SaveOutcome::Saved);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(LitParametre(QStringLiteral("Méthode 0"), QStringLiteral("Nom")), QStringLiteral("Clé USB"));
    ASSERT_EQ(EnregistreMethode(copie(QStringLiteral("Serveur"))), SaveOutcome::Saved);
    ASSERT_EQ(EnregistreMethode(copie(QStringLiteral("Bande"))), SaveOutcome::Saved);
    {
        // Answer 2 declines the overwrite. The match ignores case, so "serveur" collides with
        // "Serveur" in slot 1, whose directory must stay as it was.
        Answers a({2});
        EXPECT_EQ(EnregistreMethode(copie(QStringLiteral("serveur"), QStringLiteral("/autre"))), SaveOutcome::Refused);
        ASSERT_EQ(a.texts.size(), 1);
        EXPECT_EQ(a.texts[0], QStringLiteral("Cette méthode existe déjà .\nVoulez-vous l'écraser ?"));
        EXPECT_EQ(LireMethode(1).sauvegarde, QStringLiteral("/tmp/x"));
    }
    {
        // Answer 1 agrees: the method is rewritten in its own slot 1 instead of being added in
        // slot 3.
        Answers a({1});
        EXPECT_EQ(EnregistreMethode(copie(QStringLiteral("Serveur"), QStringLiteral("/autre")), &slot), SaveOutcome::Saved);
        EXPECT_EQ(slot, 1);
        EXPECT_EQ(LireMethode(1).sauvegarde, QStringLiteral("/autre"));
    }
    // Deleting slot 0 moves the later methods down: Serveur goes from 1 to 0, Bande from 2 to 1,
    // and slot 2 then reads back with an empty name.
    SupprimeMethode(0);
    QStringList noms;
    for (const Methode& m : methodesEnregistrees())
        noms << m.nom;
    EXPECT_EQ(noms, (QStringList{"Serveur", "Bande"}));
    EXPECT_EQ(LireMethode(0).sauvegarde, QStringLiteral("/autre"));
    EXPECT_TRUE(LireMethode(2).nom.isEmpty());
    EXPECT_EQ(methodeNommee(QStringLiteral("BANDE")).slot, 1);
}

TEST_F(MethodsTest, NoMethodIsWrittenOnceTheFirstFreeSlotIs98)
{
    // Fills slots 0 to 97 directly, which leaves 98 as the first free one.
    for (int s = 0; s < 98; ++s)
        EcritParametre(QStringLiteral("Méthode ") + QString::number(s), QStringLiteral("Nom"), QStringLiteral("M") + QString::number(s));
    Answers a;
    EXPECT_EQ(EnregistreMethode(copie(QStringLiteral("Une de trop"))), SaveOutcome::Full);
    ASSERT_EQ(a.texts.size(), 1);
    EXPECT_TRUE(a.texts[0].startsWith(QStringLiteral("Vous avez atteint le maximum de sauvegardes disponibles.")));
    EXPECT_TRUE(LireMethode(98).nom.isEmpty());
}

TEST_F(MethodsTest, DossierIsReplacedOnce)
{
    EXPECT_EQ(remplaceDossier(QStringLiteral("D:\\SAUVE\\$Dossier\\$Dossier"), QStringLiteral("Soc1")),
              QStringLiteral("D:\\SAUVE\\Soc1\\$Dossier"));
    EXPECT_EQ(remplaceDossier(QStringLiteral("/sauve"), QStringLiteral("Soc1")), QStringLiteral("/sauve"));
}

TEST_F(MethodsTest, TheRecordAndTheIndexKeepTheirLayout)
{
    const QDateTime moment(QDate(2026, 3, 5), QTime(9, 7, 2));
    ecritInfoSauvegarde(societe, moment);
    const QByteArray record = readFile(societe + QStringLiteral("svg.dat"));
    ASSERT_EQ(record.size(), 128);
    // The record opens with the text's length in two bytes, low byte first: 0x13 is 19, the length
    // of "05/03/2026 09:07:02". The explicit size 2 keeps the zero byte in the expected value.
    EXPECT_EQ(record.left(2), QByteArray("\x13\x00", 2));
    EXPECT_EQ(record.mid(2, 19), "05/03/2026 09:07:02");
    EXPECT_EQ(litInfoSauvegarde(societe), QStringLiteral("05/03/2026 09:07:02"));
    EXPECT_TRUE(sauvegardeDuJour(societe, QDate(2026, 3, 5)));
    EXPECT_FALSE(sauvegardeDuJour(societe, QDate(2026, 3, 6)));

    EXPECT_EQ(texteIndex(QStringLiteral("Soc1"), moment, {"Pradel.mdb", "Ste.ini"}),
              "Soc1;05/03/2026 09:07:02;Pradel.mdb;Ste.ini;####");
    ASSERT_TRUE(ecritIndex(dir.filePath(QStringLiteral("i.svg")), QStringLiteral("Soc1"), moment, {"a", "b"}));
    const IndexSauvegarde index = litIndex(dir.filePath(QStringLiteral("i.svg")));
    EXPECT_EQ(index.dossier, QStringLiteral("Soc1"));
    EXPECT_EQ(index.date, QStringLiteral("05/03/2026"));
    EXPECT_EQ(index.heure, QStringLiteral("09:07:02"));
    EXPECT_EQ(index.fichiers, (QStringList{"a", "b"}));
}

TEST_F(MethodsTest, TheTableIsMadeAnewWhenItStillHasJourAndKeepsItsRowOtherwise)
{
    ecritDefaut(*base, 2, QStringLiteral("a:\\"));
    CreeTableSauvegarde(*base);
    ASSERT_TRUE(litPlan(*base));
    EXPECT_EQ(litPlan(*base)->defaut, 2);
    EXPECT_EQ(litPlan(*base)->unite, QStringLiteral("a:"));

    // A table that still has the Jour column is dropped with its row, so no plan can be read until
    // the days are written again.
    base->Execute(QStringLiteral("DROP TABLE SauveGarde"));
    base->Execute(QStringLiteral("CREATE TABLE SauveGarde (Jour TEXT(10), Defaut SHORT)"));
    base->Execute(QStringLiteral("INSERT INTO SauveGarde (Jour, Defaut) VALUES ('Lundi', 1)"));
    CreeTableSauvegarde(*base);
    EXPECT_FALSE(litPlan(*base));
    ecritJours(*base, {"A", "", "", "", "", "", "G"});
    EXPECT_EQ(litPlan(*base)->jours[6], QStringLiteral("G"));
}

} // namespace
