#include "ImportFixture.h"

#include "exchange/import/SourcesTables.h"

#include "support/ReaderWorkstation.h"

#include <functional>

READER_WORKSTATION_TEST()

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
        // Another workstation comes and goes.
        ASSERT_EQ(readAsAnotherWorkstation(company, {QStringLiteral("UPDATE DefSte SET DecQte = 3"),
                                                     QStringLiteral("SELECT DecQte FROM DefSte")}),
                  "3");
        const QString after = QStringLiteral("Après ") + QString::number(n++);
        base->Execute(QStringLiteral("UPDATE DefSte SET RS = '") + after + QLatin1Char('\''));
        EXPECT_EQ(readAsAnotherWorkstation(company, {QStringLiteral("SELECT RS FROM DefSte")}), after.toStdString());
    }
}
