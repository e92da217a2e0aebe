/*
 * Follows a fax mailing from the choice of recipients to its final summary. Parties come from the
 * customer and supplier tables through the Tiers view, a FaxMailingRun queues a fax for each of
 * them in ListeFax, and sendDueFaxes plays the server that empties the queue. Tests drive the run
 * by moving the fixture's clock and calling tick, with no real waiting. The run and the sender
 * share the fax database and the settings files, so the order of ticks and sendings decides the
 * result.
 */
#include "FaxFixture.h"

#include "fax/FaxMailing.h"
#include "fax/FaxServices.h"
#include "fax/MailingSummary.h"
#include "platform/fax/WaitingFaxSender.h"
#include "schema/company/CompanyDatabase.h"

#include <QFile>

namespace {

// A fixed day keeps planned moments independent of the real date.
const QDate kDay(2031, 5, 12);

// A company with customers and suppliers, and the fax database of its data
// directory, for workstation POSTE1 whose machine sends on port 1.
class FaxMailingTest : public FaxFixture {
protected:
    void SetUp() override
    {
        // The base comes first: the settings written next and data() need its paths.
        FaxFixture::SetUp();
        EcritParametreFax(fax::kFaxSection, QStringLiteral("PORT"), QStringLiteral("1"));
        // Names between slashes are the workstations this machine sends for; faxes of others would
        // stay in the queue.
        EcritParametreFax(fax::kFaxSection, QStringLiteral("UTIL"), QStringLiteral("/POSTE1/"));
        QDir().mkpath(data() + QStringLiteral("FIC"));
        company = dao::CreateDatabase(data() + QStringLiteral("Pradel.mdb"));
        const schema::DatabaseDecl decl = schema::companyDatabase();
        for (const char* name : {"Client", "Fournisseur"})
            schema::createTable(*company, *decl.table(QString::fromLatin1(name)));
        faxDatabase = openFaxDb();
    }
    void TearDown() override
    {
        // Both databases are closed before the base gives up the directory's paths.
        faxDatabase.reset();
        company.reset();
        FaxFixture::TearDown();
    }
    // Name and fax number are built from the code, so a test can tell whose row it got: C2 is
    // called 'Nom C2' and has fax '01 02 C2'.
    void party(const char* table, const QString& code, const QString& cp)
    {
        company->Execute(QStringLiteral("INSERT INTO %1 (Code, Nom, Fax, CP) VALUES ('%2', 'Nom %2', '01 02 %2', '%3')")
                             .arg(QString::fromLatin1(table), code, cp));
    }
    // A run whose print queues one fax of the party as the fax output does.
    std::unique_ptr<fax::FaxMailingRun> mailingRun(const QString& query)
    {
        fax::FaxMailingRun::Services s;
        s.parties = [this, query] { return fax::partiesOf(*company, query); };
        // Writes a small file in place of a printed image, then queues an entry that names it.
        s.print = [this](const fax::Party& p) {
            const QString file = QStringLiteral("FIC/fax") + p.code + QStringLiteral(".PCX");
            QFile f(data() + file);
            f.open(QIODevice::WriteOnly);
            f.write("page");
            // The last value marks the row as a mailing fax. It follows the fax output's state at
            // that moment, and waiting() counts only rows so marked.
            printing::FaxQueueEntry e{p.fax, clock, QDateTime(kDay, QTime(9, 0)), p.nom, QStringLiteral("Mailing Fax"),
                                      p.code, file, sortieFaxActive()};
            return queueFax(e);
        };
        s.faxDatabase = [this] { return faxDatabase.get(); };
        // The run reads the fixture's clock through this call, so moving clock between ticks moves
        // its time.
        s.now = [this] { return clock; };
        s.poste = QStringLiteral("POSTE1");
        return std::make_unique<fax::FaxMailingRun>(s);
    }
    // Plays one pass of the fax server with the same line answer for each fax. The result counts
    // the faxes dealt with, failed ones included.
    int sendDue(int lineAnswer)
    {
        platformfax::FaxModem::setLineAnswer(lineAnswer);
        return platformfax::sendDueFaxes({sharedSettingsPath(), data(), fax::machineSettingsFile()}, clock);
    }
    int waiting() { return count(*faxDatabase, QStringLiteral("SELECT Count(*) FROM ListeFax WHERE Mailing=True")); }

    TaskFileContext context;
    // The comma expression fills in the identity before the context is passed on. Members are
    // initialized in the order they are declared, so context has to stay above station.
    ScopedTaskContext station{(context.identity = QStringLiteral("POSTE1"), context)};
    std::unique_ptr<dao::Database> company;
    std::unique_ptr<dao::Database> faxDatabase;
    // Half a minute before the 09:00 that the long test plans for.
    QDateTime clock{kDay, QTime(8, 59, 30)};
};

} // namespace

TEST(FaxMailingCodesTest, CodesAreKeptWithinTheFieldLength)
{
    QStringList codes;
    // Codes of eight characters: a C and seven digits.
    for (int i = 0; i < 30; ++i)
        codes << QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0'));
    // With commas, 28 codes take 28 * 8 + 27 = 251 characters and fit in 255; 29 would take 260.
    // The 29th is left out whole, and cut tells that something was dropped.
    const struct {
        int given;
        int kept;
        bool cut;
    } cases[] = {{1, 1, false}, {28, 28, false}, {29, 28, true}, {30, 28, true}};
    for (const auto& c : cases) {
        const fax::JoinedCodes j = fax::joinCodes(codes.mid(0, c.given));
        EXPECT_EQ(j.kept, c.kept) << c.given;
        EXPECT_EQ(j.cut, c.cut) << c.given;
        EXPECT_LE(j.text.size(), 255);
        EXPECT_EQ(j.text, QStringList(codes.mid(0, c.kept)).join(QLatin1Char(',')));
    }
}

TEST(FaxMailingMomentTest, EmptyFieldsMeanNowAndTheMinuteCounts)
{
    const QDateTime now(kDay, QTime(14, 37, 20));
    EXPECT_TRUE(fax::isDue(fax::plannedMoment(QString(), QString(), now), now));
    // Planned to the minute, the moment falls on second 0: it is not due at 09:14:59 and is due at
    // 09:15:00.
    const QDateTime planned = fax::plannedMoment(QStringLiteral("13/05/2031"), QStringLiteral("09:15"), now);
    EXPECT_EQ(planned, QDateTime(QDate(2031, 5, 13), QTime(9, 15)));
    EXPECT_FALSE(fax::isDue(planned, QDateTime(QDate(2031, 5, 13), QTime(9, 14, 59))));
    EXPECT_TRUE(fax::isDue(planned, QDateTime(QDate(2031, 5, 13), QTime(9, 15, 0))));
    // Only a time: today at that time.
    EXPECT_EQ(fax::plannedMoment(QString(), QStringLiteral("16:00"), now), QDateTime(kDay, QTime(16, 0)));
}

TEST_F(FaxMailingTest, TheViewSelectsByFamilyCodeAndSector)
{
    party("Client", QStringLiteral("C1"), QStringLiteral("75001"));
    party("Client", QStringLiteral("C2"), QStringLiteral("69002"));
    party("Fournisseur", QStringLiteral("F1"), QStringLiteral("75010"));
    fax::prepareTiers(*company);
    fax::prepareTiers(*company); // made once, kept after
    // Runs the query built from the criteria and returns the sorted codes, so the order of the
    // view's rows does not matter.
    auto codes = [this](const fax::MailingCriteria& c) {
        QStringList out;
        const std::optional<QString> q = fax::mailingQuery(c);
        EXPECT_TRUE(q.has_value());
        for (const fax::Party& p : fax::partiesOf(*company, *q))
            out << p.code;
        out.sort();
        return out;
    };
    // The sector '{Tout}' adds no condition, just as 'Toutes' and 'Tous' add none. The text is
    // compared exactly, double spaces included.
    EXPECT_EQ(fax::mailingQuery({QStringLiteral("Toutes"), QStringLiteral("Tous"), QStringLiteral("{Tout}"), {}}),
              QStringLiteral("Select distinctrow Tiers.* FROM  Tiers  "));
    EXPECT_EQ(codes({QStringLiteral("Toutes"), QStringLiteral("Tous"), QStringLiteral("Toutes"), {}}),
              QStringList({"C1", "C2", "F1"}));
    EXPECT_EQ(codes({QStringLiteral("Client"), QStringLiteral("Tous"), QStringLiteral("Toutes"), {}}),
              QStringList({"C1", "C2"}));
    // The sector is the start of the postcode: 75 takes 75001 and 75010 but not 69002.
    EXPECT_EQ(codes({QStringLiteral("Toutes"), QStringLiteral("Tous"), QStringLiteral("75"), {}}),
              QStringList({"C1", "F1"}));
    // Conditions add up: F1 is in the list and in the sector, but it is a supplier.
    EXPECT_EQ(codes({QStringLiteral("Client"), QStringLiteral("C1,F1"), QStringLiteral("75"), {}}), QStringList({"C1"}));
    EXPECT_EQ(codes({QStringLiteral("Toutes"), QStringLiteral("Tous"), QStringLiteral("Toutes"),
                     QStringLiteral("Tiers.Nom='Nom C2'")}),
              QStringList({"C2"}));
    // A code holding a quote stays a value.
    EXPECT_EQ(codes({QStringLiteral("Toutes"), QStringLiteral("x' OR 'a'='a"), QStringLiteral("Toutes"), {}}),
              QStringList());
    // The pages of one party's fax are its own.
    const QString all = *fax::mailingQuery({QStringLiteral("Client"), {}, {}, {}});
    const QList<fax::Party> one = fax::partiesOf(*company, fax::onePartyQuery(all, QStringLiteral("C2")));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].fax, QStringLiteral("01 02 C2"));
}

// A customer and a supplier of one code are two recipients: each fax holds
// its own party's page only.
TEST_F(FaxMailingTest, ACustomerAndASupplierOfOneCodeGetOneFaxEach)
{
    party("Client", QStringLiteral("D1"), QStringLiteral("75001"));
    party("Fournisseur", QStringLiteral("D1"), QStringLiteral("75002"));
    fax::prepareTiers(*company);
    // Empty criteria select both families.
    const QString all = *fax::mailingQuery({});
    const QList<fax::Party> parties = fax::partiesOf(*company, all);
    ASSERT_EQ(parties.size(), 2);
    QStringList familles;
    for (const fax::Party& p : parties) {
        familles << p.famille;
        // The code D1 names two parties here, so the family has to go with it to single one out.
        const QList<fax::Party> pages = fax::partiesOf(*company, fax::onePartyQuery(all, p.code, p.famille));
        ASSERT_EQ(pages.size(), 1) << p.famille.toStdString();
        EXPECT_EQ(pages[0].famille, p.famille);
    }
    familles.sort();
    EXPECT_EQ(familles, QStringList({QStringLiteral("Client"), QStringLiteral("Fournisseur")}));
}

TEST_F(FaxMailingTest, AtThePlannedMinuteTenFaxesWaitThenTheRestAndTheSummaryCounts)
{
    // Two more than the ten faxes the run lets wait at a time, so that a second batch is needed.
    for (int i = 1; i <= 12; ++i)
        party("Client", QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("75000"));
    fax::prepareTiers(*company);
    auto run = mailingRun(*fax::mailingQuery({}));
    run->request(kDay.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("09:00"));
    EXPECT_TRUE(faxState().mailingRunning);
    EXPECT_EQ(LitParametre(QStringLiteral("Mailing"), QStringLiteral("Demande")), QStringLiteral("POSTE1"));
    // A result left from an earlier mailing of this workstation. It must be gone once the run
    // starts, or it would mix with the new results.
    faxDatabase->Execute(QStringLiteral("INSERT INTO ResultatMailing (IdTiers, Utilisateur, Resultat) "
                                        "VALUES ('OLD', 'POSTE1', 'Emission réussie')"));

    // At 08:59:30 the planned minute has not come. False means that the run is not finished.
    EXPECT_FALSE(run->tick());
    EXPECT_EQ(waiting(), 0);

    clock = QDateTime(kDay, QTime(9, 0, 10));
    EXPECT_FALSE(run->tick());
    EXPECT_EQ(waiting(), 10);
    EXPECT_EQ(count(*faxDatabase, QStringLiteral("SELECT Count(*) FROM ResultatMailing")), 0);
    EXPECT_FALSE(run->tick()); // the queue is full: nothing more
    EXPECT_EQ(waiting(), 10);

    clock = clock.addSecs(60);
    // Sending makes room in the queue, and the next tick prints the two customers left.
    EXPECT_EQ(sendDue(0), 10);
    EXPECT_FALSE(run->tick());
    EXPECT_EQ(waiting(), 2);
    // Nothing is left to print but two faxes still wait, so the run goes on, with the fax output
    // already switched off.
    EXPECT_EQ(run->state(), fax::FaxMailingRun::State::Draining);
    EXPECT_FALSE(sortieFaxActive());

    // Rejected faxes leave the queue as well, and the empty queue lets the next tick end the run
    // and clear the request.
    EXPECT_EQ(sendDue(32009), 2); // busy line
    EXPECT_TRUE(run->tick());
    EXPECT_EQ(run->state(), fax::FaxMailingRun::State::Idle);
    EXPECT_FALSE(faxState().mailingRunning);
    EXPECT_EQ(LitParametre(QStringLiteral("Mailing"), QStringLiteral("Demande")), QString());

    const std::optional<fax::MailingSummary> summary = fax::mailingSummary(*faxDatabase, QStringLiteral("POSTE1"));
    ASSERT_TRUE(summary.has_value());
    // The twelve recipients split into ten and two; the old result is not among them.
    EXPECT_EQ(summary->sent, 10);
    EXPECT_EQ(summary->rejected, 2);
}

TEST_F(FaxMailingTest, WithoutAPlannedMomentTheFirstTickStarts)
{
    party("Client", QStringLiteral("C1"), QStringLiteral("75000"));
    party("Fournisseur", QStringLiteral("F1"), QStringLiteral("13000"));
    party("Fournisseur", QStringLiteral("F2"), QStringLiteral("13000"));
    fax::prepareTiers(*company);
    auto run = mailingRun(*fax::mailingQuery({}));
    run->request(QString(), QString());
    EXPECT_FALSE(run->tick());
    // Three recipients stay under the limit of ten, so a single tick queues them. It still returns
    // false, since they have yet to be sent.
    EXPECT_EQ(waiting(), 3);
    EXPECT_EQ(run->printed(), 3);
}

TEST_F(FaxMailingTest, CancellingKeepsTheOtherWorkstationsFaxes)
{
    // Adds a waiting row together with its image file, because cancelling has to deal with both.
    auto queue = [this](const QString& poste, const QString& id, bool mailing) {
        const QString file = QStringLiteral("FIC/fax") + id + QStringLiteral(".PCX");
        QFile f(data() + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        faxDatabase->Execute(QStringLiteral("INSERT INTO ListeFax (NumFax, Concepteur, FichierPCX, EnCours, Mailing) "
                                            "VALUES ('01', '%1', '%2', 'N', %3)")
                                 .arg(poste, file, mailing ? QStringLiteral("True") : QStringLiteral("False")));
    };
    queue(QStringLiteral("POSTEA"), QStringLiteral("A1"), true);
    queue(QStringLiteral("POSTEA"), QStringLiteral("A2"), false);
    queue(QStringLiteral("POSTEB"), QStringLiteral("B1"), true);
    // Only A1 is both a mailing fax and made by POSTEA. A2 fails the first condition and B1 the
    // second, so their rows and files stay.
    fax::cancelMailingFaxes(*faxDatabase, QStringLiteral("POSTEA"), data());
    EXPECT_EQ(count(*faxDatabase, QStringLiteral("SELECT Count(*) FROM ListeFax")), 2);
    EXPECT_EQ(count(*faxDatabase, QStringLiteral("SELECT Count(*) FROM ListeFax WHERE Concepteur='POSTEB'")), 1);
    EXPECT_FALSE(QFile::exists(data() + QStringLiteral("FIC/faxA1.PCX")));
    EXPECT_TRUE(QFile::exists(data() + QStringLiteral("FIC/faxA2.PCX")));
    EXPECT_TRUE(QFile::exists(data() + QStringLiteral("FIC/faxB1.PCX")));
}
