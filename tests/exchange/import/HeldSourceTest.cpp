#include "ImportFixture.h"

#include "exchange/import/SourcesTables.h"

#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "support/WriterWorkstation.h"

#include <functional>
#include <iostream>

WRITER_WORKSTATION_TEST()

namespace {

inline constexpr const char* kReaderVariable = "READER_WORKSTATION_JOB";

// Another workstation reading one value from the file: this binary again.
std::string readAsAnotherWorkstation(const QString& database, const QString& select)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kReaderVariable), database + QLatin1Char('\n') + select);
    env.remove(QStringLiteral("GTEST_SHUFFLE"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ReaderWorkstation.Reads")});
    if (!p.waitForFinished(60000))
        return "no answer";
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("@@"))
            return line.mid(2).toStdString();
    return "no answer";
}

} // namespace

TEST(ReaderWorkstation, Reads)
{
    const QStringList job = qEnvironmentVariable(kReaderVariable).split('\n');
    if (job.size() != 2)
        GTEST_SKIP() << "runs only as another workstation";
    auto db = dao::OpenDatabase(job[0], false, true);
    auto rs = db->OpenRecordset(job[1], dao::dbOpenSnapshot);
    std::cout << "@@" << (rs->Eof() ? QStringLiteral("no row") : rs->Fields(0).Value().toString()).toStdString()
              << std::endl;
    rs->Close();
    db->Close();
}

// The user may name as the source the very company this workstation has
// open: looking at it must not cost this workstation its hold on the file,
// or the next workstation to close would take itself for the last, fold
// and delete the journal, and this one's later commits would reach no one.
TEST_F(ImportTest, ImportingFromTheOpenCompanyKeepsItsLaterCommitsVisibleToTheOthers)
{
    const QString company = dir.filePath(QStringLiteral("Pradel.mdb"));
    const std::vector<std::pair<const char*, std::function<void()>>> procedures{
        {"tables listed", [&] { EXPECT_TRUE(tablesAccess(company).contains(QStringLiteral("DefSte"))); }},
        {"table opened", [&] { EXPECT_NE(ouvreAccess(company, QStringLiteral("DefSte")), nullptr); }},
    };
    int n = 0;
    for (const auto& [name, procedure] : procedures) {
        SCOPED_TRACE(name);
        base->Execute(QStringLiteral("UPDATE DefSte SET RS = 'Avant ") + QString::number(n) + QLatin1Char('\''));
        procedure();
        ASSERT_TRUE(writeAsAnotherWorkstation(company, {QStringLiteral("UPDATE DefSte SET DecQte = 3")}));
        const QString after = QStringLiteral("Après ") + QString::number(n++);
        base->Execute(QStringLiteral("UPDATE DefSte SET RS = '") + after + QLatin1Char('\''));
        EXPECT_EQ(readAsAnotherWorkstation(company, QStringLiteral("SELECT RS FROM DefSte")), after.toStdString());
    }
}
