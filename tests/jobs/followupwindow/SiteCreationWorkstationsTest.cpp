#include "jobs/followupwindow/SuiviCaller.h"
#include "jobs/followupwindow/frmSuivi.h"

#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/RuntimeError.h"

#include "support/SchemaCompany.h"
#include "support/WorkstationReports.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <iostream>
#include <vector>

// Workstations creating job sites at once on one company folder, each
// taking the code F11 proposes: this test binary started again as each of
// them, with its own connection and its own follow-up form.
namespace {

const char* const kSiteJob = "SITE_CREATION_JOB";

struct SiteCaller : SuiviCaller {
    void FromSuivi(const QString& CodeSuivi, const QString&, const QString&, const QString&) override
    {
        codes << CodeSuivi;
    }
    QStringList codes;
};

struct SiteStationRun {
    int told = 0;          // sites the form said were saved
    int wrong = 0;         // of those, sites that are not this workstation's
    QStringList messages;
};

QVariant storedField(dao::Database& db, const QString& code, const QString& field)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT %1 FROM Suivi WHERE Code = '%2'").arg(field, code),
                               dao::dbOpenSnapshot);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

SiteStationRun createSites(const QString& folder, int worker, int rounds, qint64 seconds)
{
    auto db = OuvreBase({folder + QStringLiteral("/Pradel.mdb")});
    setCompanyDatabase(db);
    setCompanySettingsPath(folder + QStringLiteral("/Ste.ini"));
    // Each workstation has its own number, as at the office: the places of
    // the forms are kept under it.
    taskContext().workstationNumber = QStringLiteral("%1").arg(worker, 2, 10, QLatin1Char('0'));
    SiteStationRun run;
    modal::Seam<messages::MessageRequest>::pushResponder([&run](const messages::MessageRequest& r) {
        run.messages << r.text();
        return 1;
    });
    QWidget main;
    QElapsedTimer clock;
    clock.start();
    const QString client = QStringLiteral("C%1").arg(worker);
    for (int i = 0; seconds > 0 ? clock.elapsed() < seconds * 1000 : i < rounds; ++i) {
        const QString libelle = QStringLiteral("Poste %1 n°%2").arg(worker).arg(i);
        SiteCaller caller;
        QPointer<frmSuivi> form = new frmSuivi(&main);
        const QString opened = QStringLiteral("N%1-%2").arg(worker).arg(i);
        if (!form->CodeAGerer(0, opened, &caller)) {
            run.messages << QStringLiteral("not opened");
            continue;
        }
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form, 10000))
            run.messages << QStringLiteral("not active");
        // F11 works in the code field only: the focus may take a moment.
        for (int attempt = 0; attempt < 200 && form->Saisie[0]->Text() == opened; ++attempt) {
            form->activateWindow();
            form->Saisie[0]->setFocus();
            if (form->Saisie[0]->hasFocus())
                QTest::keyClick(form->Saisie[0], Qt::Key_F11);
            else
                QTest::qWait(20);
        }
        if (form->Saisie[0]->Text() == opened) {
            run.messages << QStringLiteral("F11 proposed nothing (focus %1)").arg(form->Saisie[0]->hasFocus());
            delete form.data();
            continue;
        }
        form->Saisie[1]->SetText(QStringLiteral("A"));
        form->Saisie[2]->SetText(client);
        form->Saisie[4]->SetText(libelle);
        form->Saisie[4]->setFocus();
        QTest::keyClick(form->Saisie[4], Qt::Key_F2);
        for (const QString& code : caller.codes) {
            ++run.told;
            if (storedField(*db, code, QStringLiteral("Libelle")).toString() != libelle
                || storedField(*db, code, QStringLiteral("CodeClient")).toString() != client)
                ++run.wrong;
        }
        delete form.data();
    }
    modal::Seam<messages::MessageRequest>::popResponder();
    forms::resetFormTable();
    setCompanySettingsPath(QString());
    setCompanyDatabase(nullptr);
    FermeBase(db);
    return run;
}

class SiteCreationWorkstationsTest : public SchemaCompanyTest {
protected:
    SiteCreationWorkstationsTest()
        : SchemaCompanyTest({"Suivi", "SuiviTranche", "SuiviConsoPrev", "SuiviConsoLib", "SuiviConso",
                             "SuiviConsoHisto", "SuiviMo", "Devis", "DevisLigne", "Facture", "FactureLigne",
                             "Client", "SysPositFiches"})
    {
    }

    SiteStationRun runWorkstations(int workers, int rounds, qint64 seconds)
    {
        SiteStationRun total;
        const auto reports = runWorkstationProcesses(
            workers, kSiteJob,
            [&](int w) { return QStringLiteral("%1 %2 %3 %4").arg(rounds).arg(seconds).arg(w).arg(dir.path()); },
            QStringLiteral("SiteCreationWorkstationsJobTest.Run"), int(seconds * 1000 + 240000));
        for (const auto& own : reports) {
            for (const QStringList& parts : own) {
                total.told += parts.value(0).toInt();
                total.wrong += parts.value(1).toInt();
                total.messages << parts.mid(2);
            }
            if (own.empty())
                total.messages << QStringLiteral("no result");
        }
        return total;
    }
};

} // namespace

TEST(SiteCreationWorkstationsJobTest, Run)
{
    const QString text = qEnvironmentVariable(kSiteJob);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    SiteStationRun run;
    try {
        run = createSites(text.section(QLatin1Char(' '), 3), text.section(QLatin1Char(' '), 2, 2).toInt(),
                          text.section(QLatin1Char(' '), 0, 0).toInt(), text.section(QLatin1Char(' '), 1, 1).toLongLong());
    } catch (const runtime::RuntimeError& e) {
        run.messages << QStringLiteral("error %1 %2").arg(e.number()).arg(e.description());
    }
    QStringList line{QString::number(run.told), QString::number(run.wrong)};
    line << run.messages;
    std::cout << "@@" << line.join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString()
              << std::endl;
}

// Every site a workstation was told saved is its own, with its customer and
// label, and there are as many sites as were told. SITE_SECONDS makes it a
// timed run (60 for the office's trial).
TEST_F(SiteCreationWorkstationsTest, FourWorkstationsCreatingSitesUnderTheProposedCodeEachGetTheirOwn)
{
    for (int w = 1; w <= 4; ++w)
        add("Client", {{"Code", QStringLiteral("C%1").arg(w)}, {"Nom", QStringLiteral("Client %1").arg(w)}});
    // The year's codes follow the last one given, as at the office.
    add("Suivi", {{"Code", "CH26000"}, {"CodeClient", "C1"}, {"Libelle", "Existant"}});
    EcritDernierCode(QStringLiteral("Suivi"), QStringLiteral("CH26000"));
    const SiteStationRun run = runWorkstations(4, 25, qEnvironmentVariableIntValue("SITE_SECONDS"));
    const int sites = value(QStringLiteral("SELECT Count(*) FROM Suivi WHERE Code <> 'CH26000'")).toInt();
    std::cout << "told saved " << run.told << ", sites " << sites << ", in another's site " << run.wrong
              << ", messages " << run.messages.size() << std::endl;
    // A creation takes a free code as it saves: no workstation is told
    // anything, the optimistic-edit message least of all.
    EXPECT_EQ(run.messages.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(run.wrong, 0);
    EXPECT_EQ(sites, run.told);
    EXPECT_GT(run.told, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Min(Code) FROM Suivi WHERE Code <> 'CH26000'")).toString(), "CH26001");
    EXPECT_EQ(value(QStringLiteral("SELECT Libelle FROM Suivi WHERE Code = 'CH26000'")).toString(), "Existant");
}

// A code typed by hand that another workstation saved once it was checked
// is refused when the site is saved, and that site is left as it was.
TEST_F(SiteCreationWorkstationsTest, ATypedCodeSavedElsewhereMeanwhileIsRefusedAndTheOtherSiteKept)
{
    add("Client", {{"Code", "C1"}, {"Nom", "Dupont"}});
    QStringList texts;
    modal::Seam<messages::MessageRequest>::pushResponder([&texts](const messages::MessageRequest& r) {
        texts << r.text();
        return 1;
    });
    QWidget main;
    SiteCaller caller;
    QPointer<frmSuivi> form = new frmSuivi(&main);
    ASSERT_TRUE(form->CodeAGerer(0, QStringLiteral("CH5"), &caller));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->Saisie[1]->SetText(QStringLiteral("A"));
    form->Saisie[2]->SetText(QStringLiteral("C1"));
    form->Saisie[4]->SetText(QStringLiteral("Le mien"));
    {
        // The other workstation, on its own connection.
        auto other = dao::OpenDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        other->Execute(QStringLiteral("INSERT INTO Suivi (Code, CodeClient, Libelle, TypeSupport) "
                                      "VALUES ('CH5', 'C9', 'Le sien', 'A')"));
        other->Close();
    }
    form->Saisie[4]->setFocus();
    QTest::keyClick(form->Saisie[4], Qt::Key_F2);
    EXPECT_EQ(texts, QStringList{"Ce code fait référence à un suivi existant !\n\nVeuillez en choisir un autre."});
    EXPECT_TRUE(caller.codes.isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(value(QStringLiteral("SELECT Libelle FROM Suivi WHERE Code = 'CH5'")).toString(), "Le sien");
    EXPECT_EQ(value(QStringLiteral("SELECT CodeClient FROM Suivi WHERE Code = 'CH5'")).toString(), "C9");
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM Suivi")).toInt(), 1);
    delete form.data();
    modal::Seam<messages::MessageRequest>::popResponder();
    forms::resetFormTable();
}
