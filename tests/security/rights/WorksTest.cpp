/*
 * Plays two workstations in one process to test how rights and running works refuse each other.
 * Each workstation is a TaskFileContext, and a ScopedTaskContext decides which of them the free
 * functions act for until its block ends. Both contexts point to the same directory and so meet in
 * one task file. A request passes through the rights and the entries already in that file; the
 * tests look at its return value, the recorded messages and the raw bytes of the file.
 */
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "security/rights/Rights.h"
#include "security/rights/WorkMessage.h"
#include "security/rights/Works.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace security;

namespace {

// A message as the recorder reads it: no icon nor beeps, "@" a line break.
QString shown(const QString& raw)
{
    QString text = raw;
    // At most one icon character goes, then every leading "#": "!#L'accès" becomes "L'accès". The
    // empty test guards at(0), which needs a character to read.
    if (!text.isEmpty() && QStringLiteral("!i?").contains(text.at(0)))
        text.remove(0, 1);
    while (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    return text.replace(QLatin1Char('@'), QLatin1Char('\n'));
}

// The works checked against each other on one estimate. While 49 holds D0001, both 49 and 51 are
// refused on D0001, but D0002 stays free.
const QList<int> kEstimateWorks = {49, 50, 51, 55, 52, 54, 53, 109};

// Two workstations, A ("Atelier") and B ("Bureau"), on one task file with
// company SOC01 open on both; the catalogue marks the exclusive works.
class WorksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LibereDroits();
        // Works of these rights become exclusive: 94 is entered as "X 94", where an ordinary work
        // such as 39 stands as its plain number.
        for (int r : {5, 94, 97})
            AppliqueDroitMenu(r, {QString(), -1, -1, true, {}});
        for (auto [c, name] : {std::pair{&a, "Atelier"}, std::pair{&b, "Bureau"}}) {
            c->directory = dir.path() + QLatin1Char('/');
            ScopedTaskContext use(*c);
            // The registration comes before the user log, which is written under the workstation's
            // own letter. Context a registers first and is A, b is B; the expected messages depend
            // on this order.
            ASSERT_TRUE(InscritUtilisateur(26));
            taskfile::writeUserLog(c->own.letter, QString::fromUtf8(name));
            DefinitDossierTaches(QStringLiteral("SOC01"));
            // Work -1 is the entry that says the company is open. It stays in the file during the
            // tests and is what refuses a request for the whole company.
            ASSERT_TRUE(AjouteTravail(-1));
        }
    }
    void TearDown() override
    {
        // Both workstations leave the task file while its directory still exists, and the rights
        // are released last so that no exclusive mark or denied right reaches the next test.
        for (TaskFileContext* c : {&b, &a}) {
            ScopedTaskContext use(*c);
            FermeFichierTaches();
        }
        LibereDroits();
    }
    // The raw bytes let a test compare the file before and after a refusal. An entry starts with
    // the company padded to eight characters, then the work, as in "SOC01   49=D0001".
    QByteArray taskFile() const
    {
        QFile f(dir.filePath(QStringLiteral("TacheRes.Dat")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared before the contexts, so it is destroyed after them.
    QTemporaryDir dir;
    TaskFileContext a;
    TaskFileContext b;
};

TEST_F(WorksTest, AReservedDocumentIsRefusedToBUntilAReleasesIt)
{
    {
        ScopedTaskContext as(a);
        // An empty result means the document is reserved; otherwise the result is the text of the
        // refusal.
        ASSERT_EQ(ReserveDocument(49, QStringLiteral("D0001"), kEstimateWorks), QString());
    }
    const QByteArray before = taskFile();
    {
        ScopedTaskContext as(b);
        // The text is returned and not shown, so its "@" is still there and shown() is not needed.
        EXPECT_EQ(ReserveDocument(49, QStringLiteral("D0001"), kEstimateWorks),
                  QStringLiteral("Le devis [D0001] est en cours de modification@sur le poste 'Atelier'."));
        // Printing the same estimate conflicts too; another estimate does not.
        EXPECT_EQ(ReserveDocument(51, QStringLiteral("D0001"), kEstimateWorks),
                  QStringLiteral("Le devis [D0001] est en cours de modification@sur le poste 'Atelier'."));
        // Refused requests must not leave a trace in the task file.
        EXPECT_EQ(taskFile(), before);
        EXPECT_EQ(ReserveDocument(49, QStringLiteral("D0002"), kEstimateWorks), QString());
        SupprimeTravail(49, QStringLiteral("D0002"));
    }
    {
        ScopedTaskContext as(a);
        // The same document twice on one workstation is refused as well.
        EXPECT_EQ(ReserveDocument(49, QStringLiteral("D0001"), kEstimateWorks),
                  QStringLiteral("Le devis [D0001] est en cours de modification@sur votre poste."));
        SupprimeTravail(49, QStringLiteral("D0001"));
    }
    ScopedTaskContext as(b);
    EXPECT_EQ(ReserveDocument(49, QStringLiteral("D0001"), kEstimateWorks), QString());
    EXPECT_TRUE(taskFile().contains("SOC01   49=D0001"));
}

TEST_F(WorksTest, AnExclusiveWorkOfABlocksTheWorksOfB)
{
    {
        ScopedTaskContext as(a);
        ASSERT_TRUE(AjouteTravail(94));
        EXPECT_TRUE(taskFile().contains("SOC01   X 94"));
    }
    ScopedTaskContext as(b);
    MessageRecorder m;
    // Nobody is doing work 39; the exclusive entry of A alone refuses it. Unlike ReserveDocument,
    // this call shows the reason itself and returns only false.
    EXPECT_FALSE(AjouteTravail(39));
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], shown(QStringLiteral("i#Traitement non autorisé pour l'instant.@@Sauvegarde en cours "
                                               "sur le poste 'Atelier'.")));
    EXPECT_EQ(m.titles[0], QStringLiteral("Accès refusé"));
    EXPECT_FALSE(taskFile().contains("SOC01   39"));
    // Without "X " among the conflict keys the exclusive work is no obstacle.
    EXPECT_TRUE(AjouteTravail(39, QStringLiteral("*")));
    // This call ends a work, whatever its name suggests: after the same call for 94 below, "X 94"
    // is gone from the file. Here it gives 39 back so that the last request starts without it.
    TravailExclusifEnCours(39);
    {
        ScopedTaskContext as(a);
        TravailExclusifEnCours(94);
        EXPECT_FALSE(taskFile().contains("X 94"));
    }
    EXPECT_TRUE(AjouteTravail(39));
}

// The import opens its own list: this workstation's own exclusive work does
// not refuse its list openings, and its own lists (their entries stay while
// they are up) do not refuse its works. Another workstation is still
// refused by both, and a document is still reserved once.
TEST_F(WorksTest, OwnListsAndTheirOwnExclusiveWorkDoNotRefuseEachOther)
{
    // Two more exclusive works for this test only; TearDown releases them with the others.
    for (int r : {98, 101})
        AppliqueDroitMenu(r, {QString(), -1, -1, true, {}});
    MessageRecorder m;
    {
        // The import asks for the whole company: B is not in it yet.
        ScopedTaskContext as(b);
        FermeFichierTaches();
    }
    {
        ScopedTaskContext as(a);
        ASSERT_TRUE(AjouteTravail(98, QStringLiteral("{")));
        // Work -2 is the opening of a list. It is let through although this workstation's own
        // exclusive 98 is in the file.
        EXPECT_TRUE(AjouteTravail(-2));
        // The import's deletion gives its work back and takes it again.
        TravailExclusifEnCours(98);
        // Taken again while the entry of the list is still there, so "{" has to pass over the
        // workstation's own list too.
        EXPECT_TRUE(AjouteTravail(98, QStringLiteral("{")));
        EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join('|').toStdString();
    }
    {
        ScopedTaskContext as(b);
        // B closed its task file above, so it has to register and name the company again before it
        // can ask for anything.
        ASSERT_TRUE(InscritUtilisateur(26));
        DefinitDossierTaches(QStringLiteral("SOC01"));
        // The same -2 that A could open is refused here, because the exclusive 98 belongs to
        // another workstation.
        EXPECT_FALSE(AjouteTravail(-2));
        EXPECT_FALSE(AjouteTravail(101, QStringLiteral("{")));
        ASSERT_EQ(m.texts.size(), 2);
        EXPECT_TRUE(m.texts[0].contains(QStringLiteral("Import de données en cours")) && m.texts[0].contains(QStringLiteral("Atelier")))
            << m.texts[0].toStdString();
    }
    ScopedTaskContext as(a);
    EXPECT_EQ(ReserveDocument(49, QStringLiteral("D0001")), QString());
    // The allowance for own entries does not extend to documents: the second request comes from
    // the same workstation and is still refused.
    EXPECT_NE(ReserveDocument(49, QStringLiteral("D0001")), QString());
    TravailExclusifEnCours(98);
    TravailExclusifEnCours(-2);
}

// "{" alone matches every entry of the company but the workstation's own
// company-open entry.
TEST_F(WorksTest, TheWholeCompanyKeyPassesOnlyTheOwnOpenEntry)
{
    MessageRecorder m;
    {
        ScopedTaskContext as(b);
        // The open entry of A is enough to refuse this. Work -1 has no wording of its own, hence
        // the general "Travail en cours".
        EXPECT_FALSE(AjouteTravail(5, QStringLiteral("{")));
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_EQ(m.texts[0], shown(QStringLiteral("i#Traitement non autorisé pour l'instant.@@Travail en cours "
                                                   "sur le poste 'Atelier'.")));
    }
    {
        ScopedTaskContext as(a);
        FermeFichierTaches();
    }
    ScopedTaskContext as(b);
    EXPECT_TRUE(AjouteTravail(5, QStringLiteral("{")));
    EXPECT_TRUE(taskFile().contains("SOC01   X 5"));
    // Its own work now blocks the next one asking for the whole company.
    EXPECT_FALSE(AjouteTravail(97, QStringLiteral("{")));
    // Being its own does not help here: the exclusive 5 of B refuses 97 on the same workstation,
    // and the text says so.
    EXPECT_TRUE(m.texts.last().endsWith(QStringLiteral("sur votre poste.")));
}

TEST_F(WorksTest, DeniedAndInUseRightsAreRefusedWithTheirTexts)
{
    ScopedTaskContext as(b);
    // The denied rights, each between slashes. The loop also proves that 5 and 6 stay granted
    // although their digits occur in 56.
    LitDroitsUtilisateur(QStringLiteral("/49//56/"));
    for (int r = 1; r <= kRightCount; ++r)
        EXPECT_EQ(DroitAccorde(r), r != 49 && r != 56) << r;
    // Right 5 is granted but marked as in use, which leads to the second text, "pour l'instant",
    // instead of the plain denial.
    rightSlot(5)->inUse = 1;
    const QByteArray before = taskFile();
    MessageRecorder m;
    EXPECT_FALSE(VerifieDroitAcces(49));
    EXPECT_FALSE(VerifieDroitAcces(5));
    EXPECT_EQ(m.texts, (QStringList{shown(QStringLiteral("!#L'accès à cette option ne@vous est pas autorisé.")),
                                    shown(QStringLiteral("!#L'accès à cette option n'est pas@autorisé pour l'instant."))}));
    EXPECT_EQ(m.titles, (QStringList{QStringLiteral("Droit d'accès"), QStringLiteral("Droit d'accès")}));
    EXPECT_EQ(taskFile(), before);
    // More than a question: when the right is granted, the call also enters the work in the task
    // file, as the next line checks.
    EXPECT_TRUE(VerifieDroitAcces(50));
    EXPECT_TRUE(taskFile().contains("SOC01   50 "));
}

TEST_F(WorksTest, WithChecksSuspendedEveryOptionOpensAndNothingIsWritten)
{
    {
        ScopedTaskContext as(a);
        // The first of three obstacles: an exclusive work of A, then a denied right 49 and a right
        // 5 in use. Each would refuse one of the requests below.
        ASSERT_TRUE(AjouteTravail(94));
    }
    ScopedTaskContext as(b);
    LitDroitsUtilisateur(QStringLiteral("/49/"));
    rightSlot(5)->inUse = 1;
    const QByteArray before = taskFile();
    MessageRecorder m;
    {
        // Checks are off from here to the end of the block; suspended() confirms afterwards that
        // they are on again.
        const ScopedSuspend hold;
        EXPECT_TRUE(VerifieDroitAcces(49));
        EXPECT_TRUE(VerifieDroitAcces(5));
        EXPECT_TRUE(AjouteTravail(97, QStringLiteral("{")));
        EXPECT_EQ(ReserveDocument(49, QStringLiteral("D0009")), QString());
        // Ending works must do nothing either. B really has a -1 entry, so a removal would change
        // the bytes compared below.
        TravailExclusifEnCours(-1);
        SupprimeTravail(49, QStringLiteral("D0009"));
    }
    EXPECT_TRUE(m.texts.isEmpty());
    EXPECT_EQ(taskFile(), before);
    EXPECT_FALSE(suspended());
}

TEST_F(WorksTest, WorkMessagesNameTheWorkAndWhereItRuns)
{
    // The document flag picks the wording: "49=D0001" names the estimate with it and gives the
    // general text without it. A work that has no document wording, such as 12, falls back to the
    // general text even with the flag. The letter gives the place: A is the current workstation, B
    // is known by name, and Q has no name and becomes "un autre poste".
    const struct {
        const char* key;
        char letter;
        bool document;
        const char* expected;
    } cases[] = {
        {"X 94", 'B', false, "Traitement non autorisé pour l'instant.@@Sauvegarde en cours sur le poste 'Bureau'."},
        {"49=D0001", 'B', true, "Le devis [D0001] est en cours de modification@sur le poste 'Bureau'."},
        {"65=S12", 'A', true, "Le suivi des fournitures [S12] est@en cours de rédaction sur votre poste."},
        {"74=F0003", 'Q', true, "La facture [F0003] est en cours de suppression@sur un autre poste."},
        {"62=c0004", 'B', true, "La commande [c0004] est en cours d'impression@sur le poste 'Bureau'."},
        {"49=D0001", 'B', false, "Traitement non autorisé pour l'instant.@@Travail en cours sur le poste 'Bureau'."},
        {"23", 'A', false, "Traitement non autorisé pour l'instant.@@Paramétrage des états de devis en cours@sur votre poste."},
        {"12=X", 'B', true, "Traitement non autorisé pour l'instant.@@Travail en cours sur le poste 'Bureau'."},
        {"-1", 'Q', false, "Traitement non autorisé pour l'instant.@@Travail en cours sur un autre poste."},
    };
    ScopedTaskContext as(a);
    // An entry is built as it stands in the file: 8 characters of company, 21 of work and 1
    // letter, 30 in all.
    for (const auto& c : cases)
        EXPECT_EQ(MessageTravailEnCours(QStringLiteral("SOC01   ") + QString::fromUtf8(c.key).leftJustified(21)
                                            + QLatin1Char(c.letter),
                                        c.document),
                  QString::fromUtf8(c.expected))
            << c.key;
    EXPECT_EQ(MessageTravailEnCours(QString()), QString());
}

} // namespace
