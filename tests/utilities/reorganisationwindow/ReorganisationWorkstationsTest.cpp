#include "company/support/CompanyFixture.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/RuntimeError.h"
#include "support/HoldingWorkstation.h"
#include "support/WorkstationReports.h"
#include "utilities/reorganisation/ReorganisationRun.h"
#include "utilities/reorganisationwindow/frmUtiReorg.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <iostream>
#include <optional>

HOLDING_WORKSTATION_TEST()

namespace {

// Another workstation that opens the company database, saves customers one
// at a time, says how many it was told saved ("saved|n", or "refused|error"
// when the file would not open), and keeps the file open until told to quit.
constexpr const char* kSavingVariable = "SAVING_WORKSTATION_JOB";

} // namespace

TEST(ReorganisationWorkstationsSavingWorkstationTest, Saves)
{
    const QStringList job = qEnvironmentVariable(kSavingVariable).split(QLatin1Char('\n'));
    if (job.size() < 2)
        GTEST_SKIP() << "runs only as another workstation";
    std::unique_ptr<dao::Database> db;
    try {
        db = dao::OpenDatabase(job[0]);
    } catch (const runtime::RuntimeError& e) {
        std::cout << "@@refused|" << e.number() << std::endl;
        return;
    }
    int saved = 0;
    for (int i = 1; i <= job[1].toInt(); ++i)
        try {
            db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom) VALUES ('B%1', 'Poste B')").arg(i, 3, 10, QLatin1Char('0')));
            ++saved;
        } catch (const runtime::RuntimeError&) {
        }
    std::cout << "@@saved|" << saved << std::endl;
    std::string word;
    std::getline(std::cin, word);
    db->Close();
    std::cout << "@@closed" << std::endl;
}

namespace {

class ReorganisationWorkstationsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        dossier = createCompany(QStringLiteral("Martin BTP"));
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
    }
    QString companyName()
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT RS FROM DefSte"), dao::dbOpenSnapshot);
        return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
    }

    void TearDown() override
    {
        reorg::setCompactor({});
        delete window;
        ShellTest::TearDown();
    }

    QString pradel() { return folder(dossier) + QStringLiteral("Pradel.mdb"); }

    // The customers the other workstation saved that the file holds.
    int savedElsewhere()
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Client WHERE Nom = 'Poste B'"),
                                                   dao::dbOpenSnapshot);
        return rs->Fields(0).Value().toInt();
    }

    static int told(const QString& report)
    {
        return report.startsWith(QLatin1String("saved|")) ? report.section(QLatin1Char('|'), 1).toInt() : 0;
    }

    void runFromMenu()
    {
        window = frmUtiReorg::Reorganisation(nullptr);
        ASSERT_TRUE(window);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    }

    QString dossier;
    QPointer<frmUtiReorg> window;
};

// Another workstation that has the company open stops a run in safe mode;
// the files the run had changed are put back, never the one the other
// workstation holds: replaced under it, its later saves would go into a
// file no one reads.
TEST_F(ReorganisationWorkstationsTest, AStopPutsBackNoFileAnotherWorkstationHasOpen)
{
    HoldingWorkstation other(folder(dossier) + QStringLiteral("Pradel.mdb"),
                             {QStringLiteral("UPDATE DefSte SET RS = 'Vu sur l''autre poste'")});
    ASSERT_TRUE(other.holds());
    Messages messages;
    window = frmUtiReorg::Reorganisation(nullptr);
    ASSERT_TRUE(window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);

    EXPECT_TRUE(messages.any(QStringLiteral("La réorganisation ne peut s'effectuer\ndans le contexte actuel.")))
        << messages.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(companyDatabase());
    ASSERT_EQ(other.goOn(), "written");
    EXPECT_EQ(companyName(), QStringLiteral("Vu sur l'autre poste"));
}

// The default run ("Sécurisée") stopped by a workstation that came in
// between two of its steps and saved while the run went on: what it saved
// stays, and the user is told which file was put back and which was kept.
TEST_F(ReorganisationWorkstationsTest, ASafeStopKeepsWhatAnotherWorkstationSavedMeanwhile)
{
    {
        // Converted once already: the run's first steps mark every file.
        Messages messages;
        ASSERT_EQ(reorg::runReorganisation({}, {}), reorg::RunEnd::Done);
    }
    std::optional<InteractiveWorkstation> other;
    QString report;
    // While the run compacts the layouts, the other workstation opens the
    // company and saves; the run's next step on the company file meets it.
    reorg::setCompactor([&](const QString& source, const QString& temporary) {
        dao::CompactDatabase(source, temporary);
        if (!other && source.endsWith(QLatin1String("PrmEdt.mdb"))) {
            other.emplace(kSavingVariable, pradel() + QStringLiteral("\n20"), QStringLiteral("ReorganisationWorkstationsSavingWorkstationTest.Saves"));
            report = other->nextReport();
        }
    });
    // It quits while the stop is on the screen.
    QStringList texts;
    modal::ScopedResponder<messages::MessageRequest> responder([&](const messages::MessageRequest& r) {
        texts << r.text();
        if (other && r.text().contains(QLatin1String("ne peut s'effectuer")))
            other->finish();
        return 1;
    });
    runFromMenu();

    ASSERT_EQ(told(report), 20) << report.toStdString();
    EXPECT_TRUE(texts.filter(QStringLiteral("dans le contexte actuel")).size() == 1) << texts.join(u'|').toStdString();
    ASSERT_TRUE(companyDatabase());
    EXPECT_EQ(savedElsewhere(), 20) << "every save the other workstation was told done is in the file";
    const QStringList kept = texts.filter(QStringLiteral("Un autre poste a ouvert ou modifié des fichiers"));
    ASSERT_EQ(kept.size(), 1) << texts.join(u'|').toStdString();
    EXPECT_TRUE(kept[0].contains(QStringLiteral("- Pradel.mdb : conservé tel quel, non réorganisé"))) << kept[0].toStdString();
    EXPECT_TRUE(kept[0].contains(QStringLiteral("- PrmEdt.mdb : remis dans son état d'avant la réorganisation")))
        << kept[0].toStdString();
}

// A workstation that opens the company between the compaction and the
// rename of the compacted copy (the gap widened through the compactor) is
// refused: it never writes into the file the copy replaces.
TEST_F(ReorganisationWorkstationsTest, NoOpeningFallsBetweenTheCompactionAndTheRename)
{
    QString report;
    reorg::setCompactor([&](const QString& source, const QString& temporary) {
        dao::CompactDatabase(source, temporary);
        if (report.isEmpty() && source == pradel()) {
            InteractiveWorkstation other(kSavingVariable, pradel() + QStringLiteral("\n10"),
                                         QStringLiteral("ReorganisationWorkstationsSavingWorkstationTest.Saves"));
            report = other.nextReport();
        }
    });
    Messages messages;
    runFromMenu();

    ASSERT_FALSE(report.isEmpty());
    EXPECT_EQ(window->Avancement->text(), QStringLiteral("Procédure terminée"));
    ASSERT_TRUE(companyDatabase());
    EXPECT_EQ(savedElsewhere(), told(report)) << report.toStdString();
    EXPECT_TRUE(report.startsWith(QLatin1String("refused|"))) << report.toStdString();
}

} // namespace
