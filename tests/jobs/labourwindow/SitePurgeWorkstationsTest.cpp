#include "LabourWindowFixture.h"

#include "company/files/DataDirectory.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "jobs/followup/SiteHolds.h"
#include "platform/runtime/RuntimeError.h"
#include "security/rights/Works.h"
#include "support/MessageRecorder.h"
#include "support/WorkstationReports.h"
#include "utilities/purges/PurgeRun.h"

#include <iostream>
#include <string>

// A job site whose hours one workstation types in its labour window while
// another purges the sites: the site is kept and its holder named in the
// purge's report; the hours typed are saved on it, and the site goes at the
// next purge once the window has let it go. The same workstation also types
// hours for an employee deleted elsewhere meanwhile.
namespace {

const char* const kLabourSiteJob = "LABOUR_SITE_PURGE_JOB";

void report(QString what)
{
    std::cout << "@@" << what.replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString() << std::endl;
}

// What the other workstation does, in one argument.
struct Station {
    QString data, dossier;
    QString view;       // "SUIVI" or "SALARI"
    QString code;       // the site or employee shown
    QString typedSite;  // in the view by employee, a site typed on a new line
    double hours = 0;   // then typed on the first line

    QString text() const
    {
        return QStringList{data, dossier, view, code, typedSite, QString::number(hours)}.join(QLatin1Char('|'));
    }
    static Station of(const QString& text)
    {
        const QStringList f = text.split(QLatin1Char('|'));
        return {f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5).toDouble()};
    }
};

class SitePurgeWorkstationsLabourSitePurgeTest : public LabourWindowTest {
protected:
    void SetUp() override
    {
        LabourWindowTest::SetUp();
        add("Suivi", {{"Code", "CH2"}, {"Libelle", "Chantier deux"}});
        DefinitDossierTaches(dossier);
    }
    // Only `site` is old enough to go.
    static utilities::BilanPurge purge(const QString& site)
    {
        companyDatabase()->Execute(QStringLiteral("UPDATE Suivi SET DateMaj = Date()"));
        companyDatabase()->Execute(
            QStringLiteral("PARAMETERS [pCode] Text; UPDATE Suivi SET DateMaj = #03/01/2025# WHERE Code = [pCode]"), 0,
            {site});
        utilities::DemandePurge d;
        d.limite = QDate(2025, 12, 31);
        d.genres[static_cast<std::size_t>(utilities::GenrePurge::Suivis)].coche = true;
        return utilities::LancePurges(*companyDatabase(), d);
    }
    static int purged(const utilities::BilanPurge& b)
    {
        return b.purges[static_cast<std::size_t>(utilities::GenrePurge::Suivis)];
    }
    static double hoursOn(const QString& site)
    {
        return value(QStringLiteral("SELECT Sum(h.Quantite) FROM SuiviMo AS m INNER JOIN SuiviMOHisto AS h"
                                    " ON m.CodeHisto = h.CodeHisto WHERE m.CodeSuivi = '")
                     + site + QStringLiteral("'"))
            .toDouble();
    }
    Station station(const QString& view, const QString& code, const QString& typedSite, double hours) const
    {
        return {data(), dossier, view, code, typedSite, hours};
    }
};

void playStation(const Station& s)
{
    company::useDataDirectory(s.data);
    setSharedSettingsPath(s.data + QStringLiteral("Pradel.ini"));
    taskContext().directory = s.data;
    resetCompanyServices();
    resetCompanyParameters();
    if (!InscritUtilisateur(60))
        return report(QStringLiteral("no workstation letter"));
    if (!AjoutePoste(QStringLiteral("Poste B")))
        return report(QStringLiteral("no workstation name"));
    setCurrentFolderName(s.dossier);
    if (OuvreSociete() != 0)
        return report(QStringLiteral("company not open"));
    calendarCache().ReposHebdo[5] = calendarCache().ReposHebdo[6] = true;

    MessageRecorder messages;
    QPointer<frmSuiviMO> form = frmSuiviMO::ActiveScroll(nullptr, s.view, s.code);
    if (!form)
        return report(QStringLiteral("not opened ") + messages.texts.join(QLatin1Char(' ')));
    QApplication::setActiveWindow(form);
    form->changePeriode(QLatin1Char('J'), kWednesday);
    auto typeCell = [&](int line, const QString& column, const QString& text) {
        form->grille().SetFocus();
        form->grille().MoveCellule(line, column);
        form->Saisie1->selectAll();
        QTest::keyClicks(form->Saisie1, text);
        QTest::keyClick(form->Saisie1, Qt::Key_Tab);
    };
    if (!s.typedSite.isEmpty())
        typeCell(1, QStringLiteral("Code"), s.typedSite);
    // The header's code, the codes of the lines, what was said.
    QStringList lines;
    for (const labour::LabourLine& line : form->sheet().lines())
        lines << line.code(form->sheet().view());
    report(QStringList{form->Code->Text(), lines.join(QLatin1Char(' ')), messages.texts.join(QLatin1Char(' '))}.join(
        QLatin1Char('|')));

    std::string go;
    std::getline(std::cin, go);
    const bool shown = !form->sheet().code().isEmpty() && !lines.join(QString()).isEmpty();
    if (shown || s.view == QLatin1String("SUIVI")) {
        if (s.view == QLatin1String("SUIVI"))
            typeCell(1, QStringLiteral("Code"), QStringLiteral("1"));
        typeCell(1, QStringLiteral("HN"), QString::number(s.hours));
    }
    QTest::mouseClick(form->Bouton[frmSuiviMO::kQuitter], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    report(QStringLiteral("closed") + messages.texts.join(QLatin1Char(' ')));
    delete form.data();
    FermeSociete();
    FermeFichierTaches();
}

} // namespace

// Played by a copy of this binary: the window shows the site until the
// test's word on standard input, then the hours are typed and the window
// closed.
TEST(SitePurgeWorkstationsLabourSitePurgeJobTest, Run)
{
    const QString text = qEnvironmentVariable(kLabourSiteJob);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    try {
        playStation(Station::of(text));
    } catch (const runtime::RuntimeError& e) {
        report(QStringLiteral("error %1 %2").arg(e.number()).arg(e.description()));
    }
}

TEST_F(SitePurgeWorkstationsLabourSitePurgeTest, ASiteWhoseHoursAreTypedElsewhereIsKeptAndNamedThenPurgedOnceLetGo)
{
    // The site of the view by site; a site line of the view by employee,
    // read with the day or typed on it.
    book(1, kWednesday, 0, 2);
    const struct {
        const char* site;
        Station station;
        const char* shown;
        double hours;
    } cases[] = {
        {"CH1", station(QStringLiteral("SUIVI"), QStringLiteral("CH1"), QString(), 7), "CH1|1|", 7},
        {"CH1", station(QStringLiteral("SALARI"), QStringLiteral("1"), QString(), 6), "1|CH1|", 6},
        {"CH2", station(QStringLiteral("SALARI"), QStringLiteral("2"), QStringLiteral("CH2"), 5), "2|CH2|", 5},
    };
    for (const auto& c : cases) {
        const QString site = QString::fromLatin1(c.site);
        SCOPED_TRACE(c.station.view.toStdString() + " " + c.site);
        if (!value(QStringLiteral("SELECT Count(*) FROM Suivi WHERE Code = '") + site + QStringLiteral("'")).toInt())
            add("Suivi", {{"Code", site}, {"Libelle", "Rouvert"}});
        if (site == QLatin1String("CH1") && hoursOn(site) == 0)
            book(1, kWednesday, 0, 2);
        InteractiveWorkstation other(kLabourSiteJob, c.station.text(), QStringLiteral("SitePurgeWorkstationsLabourSitePurgeJobTest.Run"));
        ASSERT_EQ(other.nextReport().toStdString(), c.shown);

        const utilities::BilanPurge held = purge(site);
        EXPECT_EQ(purged(held), 0);
        ASSERT_EQ(held.restes.size(), 1);
        EXPECT_TRUE(held.restes.at(0).startsWith(QStringLiteral("i#Impossible de supprimer le suivi '") + site
                                                 + QStringLiteral("'.@")))
            << held.restes.at(0).toStdString();
        EXPECT_TRUE(held.restes.at(0).endsWith(QStringLiteral("sur le poste 'Poste B'.")))
            << held.restes.at(0).toStdString();

        other.tell("go");
        EXPECT_EQ(other.nextReport().toStdString(), "closed");
        other.finish();
        EXPECT_DOUBLE_EQ(hoursOn(site), c.hours) << "the hours typed are on the site";

        const utilities::BilanPurge free = purge(site);
        EXPECT_EQ(purged(free), 1);
        EXPECT_TRUE(free.restes.isEmpty());
        EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM Suivi WHERE Code = '") + site + QStringLiteral("'"))
                      .toInt(),
                  0);
        EXPECT_DOUBLE_EQ(hoursOn(site), 0);
    }
}

// A site a purge is taking is shown by no labour window: neither as the site
// of the view by site nor on a line typed in the view by employee.
TEST_F(SitePurgeWorkstationsLabourSitePurgeTest, ASiteBeingPurgedIsNotShown)
{
    ASSERT_EQ(security::ReserveDocument(followup::kDroitPurges, QStringLiteral("CH2")), QString());
    const QString purging = QStringLiteral("Traitement non autorisé pour l'instant.  Travail en cours sur ");
    for (const Station& s : {station(QStringLiteral("SUIVI"), QStringLiteral("CH2"), QString(), 4),
                             station(QStringLiteral("SALARI"), QStringLiteral("2"), QStringLiteral("CH2"), 4)}) {
        SCOPED_TRACE(s.view.toStdString());
        InteractiveWorkstation other(kLabourSiteJob, s.text(), QStringLiteral("SitePurgeWorkstationsLabourSitePurgeJobTest.Run"));
        const QStringList shown = other.nextReport().split(QLatin1Char('|'));
        ASSERT_EQ(shown.size(), 3) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shown[0], s.view == QLatin1String("SUIVI") ? QString() : QStringLiteral("2"));
        EXPECT_EQ(shown[1].trimmed(), QString());
        EXPECT_TRUE(shown[2].startsWith(purging)) << shown[2].toStdString();
        other.tell("go");
        other.nextReport();
    }
    EXPECT_DOUBLE_EQ(hoursOn(QStringLiteral("CH2")), 0);
    security::SupprimeTravail(followup::kDroitPurges, QStringLiteral("CH2"));
}

// The employee of the hours typed on one workstation deleted on another
// before they are saved: nothing is written for him, and the window, closing,
// names him; the hours he had before stay as they were.
TEST_F(SitePurgeWorkstationsLabourSitePurgeTest, HoursTypedForAnEmployeeDeletedElsewhereAreNotWrittenAndTheEmployeeIsNamed)
{
    book(1, kWednesday, 0, 2);
    const struct {
        int employee;
        Station station;
        const char* shown;
        const char* site;
        double hours;  // on the site once the window is closed
    } cases[] = {
        {1, station(QStringLiteral("SUIVI"), QStringLiteral("CH1"), QString(), 7), "CH1|1|", "CH1", 2},
        {2, station(QStringLiteral("SALARI"), QStringLiteral("2"), QStringLiteral("CH2"), 5), "2|CH2|", "CH2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station.view.toStdString());
        InteractiveWorkstation other(kLabourSiteJob, c.station.text(), QStringLiteral("SitePurgeWorkstationsLabourSitePurgeJobTest.Run"));
        ASSERT_EQ(other.nextReport().toStdString(), c.shown);

        companyDatabase()->Execute(QStringLiteral("DELETE FROM Salarie WHERE Code = %1").arg(c.employee));
        other.tell("go");
        EXPECT_EQ(other.nextReport().toStdString(),
                  QStringLiteral("closedLe salarié '%1' a été supprimé par une autre tâche : les heures saisies pour"
                                 " ce salarié n'ont pas été enregistrées.")
                      .arg(c.employee)
                      .toStdString());
        other.finish();
        EXPECT_DOUBLE_EQ(hoursOn(QString::fromLatin1(c.site)), c.hours);
    }
}
