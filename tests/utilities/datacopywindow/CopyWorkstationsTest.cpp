#include "CopyWindowFixture.h"

#include "core/tables/LockedWrite.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/Taches.h"
#include "core/taskfile/TaskContext.h"
#include "security/rights/Rights.h"
#include "security/rights/RightsServices.h"
#include "support/MessageRecorder.h"
#include "support/WorkstationReports.h"
#include "utilities/datacopy/CopyGroups.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>

#include <iostream>
#include <string>

// What the exclusive right of Copie de dossier means between workstations:
// POSTE1 (this process) copies into SOC1 while POSTE2, another process, works
// in SOC1. The copy is an exclusive work: it waits for no other workstation
// to leave the company, but runs only while no other exclusive work does,
// and while it is held no work that keeps clear of exclusive ones starts.
namespace {

const char* const kOtherStation = "COPY_WORKSTATIONS_DATA";

// The rights catalogue's exclusive works that the test meets.
void markExclusiveWorks()
{
    security::LibereDroits();
    for (int r : {101, 102})
        security::AppliqueDroitMenu(r, {QString(), -1, -1, true, {}});
}

// Registers this workstation on the task file of `data` as `name`, with
// company SOC1 open.
bool joinCompany(TaskFileContext& context, const QString& data, const QString& name)
{
    context.directory = data;
    if (!InscritUtilisateur(26))
        return false;
    taskfile::writeUserLog(context.own.letter, name);
    DefinitDossierTaches(QStringLiteral("SOC1"));
    return AjouteTravail(-1);
}

class CopyWorkstationsTest : public CopyWindowFixture {
protected:
    void SetUp() override
    {
        CopyWindowFixture::SetUp();
        use = std::make_unique<ScopedTaskContext>(here);
        markExclusiveWorks();
        security::installRightsServices();
        ASSERT_TRUE(joinCompany(here, data(""), QStringLiteral("POSTE1")));
        // A library worth the while: the other workstation saves during its copy.
        auto soc2 = dao::OpenDatabase(data("Soc2/Pradel.mdb"));
        soc2->BeginTrans();
        for (int i = 0; i < 3000; ++i)
            soc2->Execute(QStringLiteral("INSERT INTO ElementArt (Code, Type, PA) VALUES ('A%1', '%2', 2.5)")
                              .arg(i, 5, 10, QLatin1Char('0'))
                              .arg(i % 3 ? QLatin1Char('F') : QLatin1Char('M')));
        soc2->CommitTrans();
    }
    void TearDown() override
    {
        CopyWindowFixture::TearDown();
        FermeFichierTaches();
        use.reset();
        security::LibereDroits();
    }

    TaskFileContext here;
    std::unique_ptr<ScopedTaskContext> use;
};

TEST_F(CopyWorkstationsTest, TheCopyIsOneExclusiveWorkAmongWorkstationsWorkingInTheCompany)
{
    InteractiveWorkstation poste2(kOtherStation, data(""),
                                  QStringLiteral("CopyWorkstationsOtherStationTest.WorksInTheCompany"));
    ASSERT_EQ(poste2.nextReport(), "ready");

    // Another exclusive work running there keeps the copy from opening.
    poste2.tell("purge");
    ASSERT_EQ(poste2.nextReport(), "held");
    EXPECT_FALSE(open());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].toStdString(),
              "Traitement non autorisé pour l'instant.@@Purge des données en cours sur le poste 'POSTE2'.");
    poste2.tell("end purge");
    ASSERT_EQ(poste2.nextReport(), "ended");

    // Open, the copy keeps out what keeps clear of exclusive works: the
    // customer form there, the footer's payment terms here.
    texts.clear();
    ASSERT_TRUE(open()) << qPrintable(texts.join('|'));
    type("Soc2");
    ASSERT_EQ(window->Libelle->text(), "Société Soc2") << qPrintable(texts.join('|'));
    poste2.tell("customer");
    EXPECT_EQ(poste2.nextReport().toStdString(),
              "refused Traitement non autorisé pour l'instant.@@Copie des données en cours sur le poste 'POSTE1'.");
    EXPECT_FALSE(VerifieDroitAcces(18));

    // POSTE2 saves customers, one after another, through the whole copy.
    poste2.tell("write");
    ASSERT_EQ(poste2.nextReport(), "writing");
    texts.clear();
    copy({utilities::kArticles});
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last().toStdString(), "La copie des données du dossier@[Soc2] est terminée.@@Tables vides, "
                                          "données actuelles conservées :@Tarifs Fournisseurs");
    QFile stop(data("stop"));
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
    stop.close();
    const QStringList wrote = poste2.nextReport().split('|');
    ASSERT_EQ(wrote.size(), 4) << qPrintable(wrote.join('|'));
    EXPECT_EQ(wrote[0], "wrote");
    EXPECT_EQ(wrote[2], "0") << "saves failed on POSTE2";
    std::cout << "POSTE2 saved " << wrote[1].toStdString() << " customers during the copy, the longest in "
              << wrote[3].toStdString() << " ms" << std::endl;
    // Every save of POSTE2 is there, and the library is the source's, whole.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Client WHERE Code LIKE 'P2*'").toInt(), wrote[1].toInt());
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementArt").toInt(), 3001);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementStock").toInt(), 2001);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementMvtStock").toInt(), 0);

    // The copy over, the window left open holds nothing: neither POSTE2's
    // customer form nor this workstation's footer is refused.
    poste2.tell("customer");
    EXPECT_EQ(poste2.nextReport().toStdString(), "granted");
    texts.clear();
    EXPECT_TRUE(VerifieDroitAcces(18));
    TravailExclusifEnCours(18);
    EXPECT_TRUE(texts.isEmpty()) << qPrintable(texts.join('|'));
    poste2.tell("quit");
    EXPECT_TRUE(poste2.finish());
}

// POSTE2: SOC1 open, doing what it is told; reports on lines "@@…".
TEST(CopyWorkstationsOtherStationTest, WorksInTheCompany)
{
    const QString data = qEnvironmentVariable(kOtherStation);
    if (data.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    TaskFileContext there;
    ScopedTaskContext use(there);
    markExclusiveWorks();
    security::installRightsServices();
    MessageRecorder said;
    const auto report = [](const QString& text) { std::cout << "@@" << text.toStdString() << std::endl; };
    const auto lastSaid = [&] { return said.texts.isEmpty() ? QString() : said.texts.last().replace('\n', '@'); };
    if (!joinCompany(there, data, QStringLiteral("POSTE2"))) {
        report("no letter");
        return;
    }
    auto db = OuvreBase({data + "SOC1/Pradel.mdb"});
    report("ready");
    std::string word;
    while (std::getline(std::cin, word) && word != "quit") {
        if (word == "purge") {
            report(AjouteTravail(102) ? "held" : "refused " + lastSaid());
        } else if (word == "end purge") {
            TravailExclusifEnCours(102);
            report("ended");
        } else if (word == "customer") {
            const bool granted = VerifieDroitAcces(39);
            if (granted)
                TravailExclusifEnCours(39);
            report(granted ? QStringLiteral("granted") : "refused " + lastSaid());
        } else if (word == "write") {
            // Saves until told to stop, each as a customer form saves.
            int saved = 0;
            int failed = 0;
            qint64 longest = 0;
            while (!QFileInfo::exists(data + "stop") && saved + failed < 99999) {
                QElapsedTimer t;
                t.start();
                try {
                    executeWaitingForLocks(*db, QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('P2%1', "
                                                               "'Poste 2')")
                                                    .arg(saved, 5, 10, QLatin1Char('0')));
                    ++saved;
                } catch (const runtime::RuntimeError&) {
                    ++failed;
                }
                longest = std::max(longest, t.elapsed());
                if (saved + failed == 1)
                    report("writing");
            }
            report(QStringLiteral("wrote|%1|%2|%3").arg(saved).arg(failed).arg(longest));
        }
    }
    FermeBase(db);
    FermeFichierTaches();
}

} // namespace
