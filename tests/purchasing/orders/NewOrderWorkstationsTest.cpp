/*
 * Plays two workstations against one database by running this test binary twice more as child
 * processes. The parent test passes each child its station number and the database folder in an
 * environment variable, and the child runs the job test, which is skipped when that variable is
 * empty. Each child types and splits its order, reports that it is ready, and holds its save until
 * a line arrives on its standard input. The parent releases the children after both are ready, so
 * both orders are open under the same proposed code, then checks in the database that the
 * destinations stayed apart.
 */
#include "core/tables/LockedWrite.h"
#include "platform/runtime/RuntimeError.h"
#include "purchasing/destinations/LineSplit.h"

#include "OrderFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <iostream>
#include <string>

using purchasing::Colonne;
using purchasing::Enregistrement;

// Two workstations start a new order under the same proposed code, each
// splits its line between the stock and a job site, then both save: each
// order keeps its own destinations, whichever saves first.
namespace {

const char* const kOrderJob = "NEW_ORDER_JOB";

struct Station {
    const char* supplier;
    const char* article;
    double quantity;
    const char* site;
    double share;
};
// A child picks its entry by the number it is given, so the order here is the order of the
// processes in the parent test. Suppliers, articles and sites all differ, so a row filed under the
// wrong order shows.
const Station kStations[] = {{"DUPONT", "CIMENT", 10, "CHANT1", 4}, {"MARTIN", "SABLE", 5, "CHANT2", 2}};

void report(const QStringList& fields)
{
    // The "@@" lets readReport tell these lines from what the test runner prints on the same
    // output. std::endl flushes, without which the parent could wait on a line still held in the
    // child's buffer.
    std::cout << "@@" << fields.join(QLatin1Char('|')).toStdString() << std::endl;
}

// Played by a copy of this binary: the order is typed and split, then the
// save waits for the test's word on standard input.
void typeAndSave(const QString& folder, const Station& s)
{
    auto db = OuvreBase({folder + QStringLiteral("/Pradel.mdb")});
    setCompanyDatabase(db);
    setCompanySettingsPath(folder + QStringLiteral("/Ste.ini"));
    ChargeParametresSociete();
    setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F"));
    tables::setRetryPause(0.005);
    MessageRecorder messages;
    {
        purchasing::CommandeFournisseur commande(*db);
        commande.modeTarif = QStringLiteral("00");
        commande.ChargeCommande(QString());
        commande.entete.CodeFou = QString::fromLatin1(s.supplier);
        commande.EntreLigne(0);
        if (commande.ValideReference(QString::fromLatin1(s.article)) != purchasing::Reference::Acceptee
            || !commande.ValideCellule(Colonne::Quantite, s.quantity))
            return report({QStringLiteral("line refused"), messages.texts.join(QLatin1Char(' '))});
        commande.RangeLigne();
        // The split is keyed by codeDestinations(), not by the code shown in the header, since
        // both stations are offered the same one.
        purchasing::RepartitionLigne split(*db, commande.codeDestinations(), commande.lignes[0].ID, s.quantity);
        split.Charge();
        if (!split.ChangeSuivi(1, QString::fromLatin1(s.site)))
            return report({QStringLiteral("site refused")});
        split.ChangeQuantite(1, s.share);
        if (!split.Valide())
            return report({QStringLiteral("split refused")});
        // By now the proposed code is taken and the split is validated, but the order is not
        // saved. The parent counts on this order of steps.
        report({QStringLiteral("ready"), commande.entete.Code});
        std::string go;
        std::getline(std::cin, go);
        const Enregistrement saved = commande.EnregistreCommande(true);
        report({saved == Enregistrement::Enregistre ? QStringLiteral("saved") : QStringLiteral("not saved"),
                commande.entete.Code, messages.texts.join(QLatin1Char(' '))});
    }
    setCompanySettingsPath(QString());
    setCompanyDatabase(nullptr);
    FermeBase(db);
}

QStringList readReport(QProcess& p)
{
    // Output already received is still read after the child has ended, so a report made just
    // before exit is not lost. A silent child gives "no report" after 60 seconds.
    while (p.state() != QProcess::NotRunning || p.canReadLine()) {
        if (!p.canReadLine() && !p.waitForReadyRead(60000))
            break;
        while (p.canReadLine()) {
            const QByteArray line = p.readLine().trimmed();
            if (line.startsWith("@@"))
                return QString::fromUtf8(line.mid(2)).split(QLatin1Char('|'));
        }
    }
    return {QStringLiteral("no report")};
}

class NewOrderWorkstationsTest : public OrderTest {
protected:
    QStringList destinationsOf(const QString& order)
    {
        QStringList rows;
        auto rs = base->OpenRecordset(
            QStringLiteral("SELECT ID, CodeSuivi, Qte FROM CmdFouSuiv WHERE Code = '%1' ORDER BY ID, CodeSuivi")
                .arg(order),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            rows << QStringLiteral("%1 '%2' %3")
                        .arg(rs->Fields(0).Value().toInt())
                        .arg(rs->Fields(1).Value().toString())
                        .arg(rs->Fields(2).Value().toDouble());
        return rows;
    }
};

} // namespace

TEST(NewOrderWorkstationsJobTest, Run)
{
    const QString text = qEnvironmentVariable(kOrderJob);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    try {
        // "1 /tmp/a b" gives station 1 and the folder "/tmp/a b": everything after the first space
        // is the path, spaces included.
        typeAndSave(text.section(QLatin1Char(' '), 1), kStations[text.section(QLatin1Char(' '), 0, 0).toInt()]);
    } catch (const runtime::RuntimeError& e) {
        report({QStringLiteral("error %1 %2").arg(e.number()).arg(e.description())});
    }
}

TEST_F(NewOrderWorkstationsTest, TwoNewOrdersUnderOneProposedCodeKeepTheirOwnDestinations)
{
    QProcess stations[2];
    for (int w = 0; w < 2; ++w) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kOrderJob), QStringLiteral("%1 %2").arg(w).arg(dir.path()));
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        stations[w].setProcessEnvironment(env);
        stations[w].start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=NewOrderWorkstationsJobTest.Run")});
    }
    // Both reports are awaited before either child is released. Releasing the first one earlier
    // could let it save before the second had been offered its code.
    for (QProcess& p : stations) {
        const QStringList ready = readReport(p);
        ASSERT_EQ(ready.value(0), "ready") << ready.join(' ').toStdString();
        EXPECT_EQ(ready.value(1), "00000001") << "both are offered the same code";
    }
    for (QProcess& p : stations)
        p.write("go\n");
    QStringList codes;
    for (QProcess& p : stations) {
        const QStringList saved = readReport(p);
        ASSERT_EQ(saved.value(0), "saved") << saved.join(' ').toStdString();
        codes << saved.value(1);
        p.waitForFinished(60000);
    }
    EXPECT_NE(codes[0], codes[1]);
    // The 4 sent to the site come off the 10 ordered, and the remaining 6 stay on the row without
    // a follow-up; for the other order, 5 gives 3 and 2.
    EXPECT_EQ(destinationsOf(codes[0]).join(", ").toStdString(), "1 '' 6, 1 'CHANT1' 4");
    EXPECT_EQ(destinationsOf(codes[1]).join(", ").toStdString(), "1 '' 3, 1 'CHANT2' 2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CmdFouSuiv"), 4) << "nothing left under a working code";
}
