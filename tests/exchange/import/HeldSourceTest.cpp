#include "ImportFixture.h"

#include "exchange/import/SourcesTables.h"
#include "exchange/import/SourcesTexte.h"

#include "platform/runtime/RuntimeError.h"

#include "support/ReaderWorkstation.h"

#include <QFileInfo>

#include <functional>
#include <vector>

READER_WORKSTATION_TEST()

// The user may name as the source the very company this workstation has
// open: looking at it must not cost this workstation its hold on the file,
// or the next workstation to close would take itself for the last, fold
// and delete the journal, and this one's later commits would reach no one.
using HeldSourceTest = ImportTest;

TEST_F(HeldSourceTest, ImportingFromTheOpenCompanyKeepsItsLaterCommitsVisibleToTheOthers)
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

// Named as a text or dBASE source, the open company (or a journal beside
// it) is refused before any handle of our own is opened on it, so that
// this workstation keeps its hold and its later commits reach the others.
TEST_F(HeldSourceTest, TheOpenCompanyOrItsJournalAsATextOrDbaseSourceIsRefusedAndItsLaterCommitsStayVisible)
{
    const QString company = dir.filePath(QStringLiteral("Pradel.mdb"));
    const QString asDatabase = QStringLiteral("!#Ce fichier est une base de données :@il ne peut être importé que "
                                              "comme une table Access.");
    const QString asJournal = QStringLiteral("!#Ce fichier est le journal d'une base de données :@il ne peut pas "
                                             "être importé.");
    struct Case {
        const char* name;
        QString path;
        std::function<void(const QString&)> open;
        QString refusal;
    };
    const auto source = [](TypeFichier type, const QString& longEnrg, const QString& table = {}) {
        return [=](const QString& path) { ouvreSource({type, path, table, longEnrg, 0, false}); };
    };
    const auto guess = [](const QString& path) {
        TypeFichier type = TypeFichier::Fixe;
        devineLongueurOuSeparateur(path, type);
    };
    std::vector<Case> cases{
        {"fixed width", company, source(TypeFichier::Fixe, QStringLiteral("20")), asDatabase},
        {"separated", company, source(TypeFichier::Separe, QStringLiteral(";")), asDatabase},
        {"dBASE", company, source(TypeFichier::DBase, {}), asDatabase},
        {"length guessed", company, guess, asDatabase},
    };
    // In WAL the file has its index beside it, which this workstation maps.
    for (const char* journal : {"-wal", "-shm"})
        if (QFileInfo::exists(company + QLatin1String(journal))) {
            cases.push_back({journal, company + QLatin1String(journal), source(TypeFichier::Fixe, QStringLiteral("20")),
                             asJournal});
            cases.push_back({journal, company + QLatin1String(journal), source(TypeFichier::Access, {}, QStringLiteral("DefSte")),
                             asJournal});
        }
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base->Execute(QStringLiteral("UPDATE DefSte SET RS = 'Avant ") + QString::number(n) + QLatin1Char('\''));
        try {
            c.open(c.path);
            ADD_FAILURE() << "not refused";
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.description(), c.refusal);
        }
        ASSERT_EQ(readAsAnotherWorkstation(company, {QStringLiteral("UPDATE DefSte SET DecQte = 3"),
                                                     QStringLiteral("SELECT DecQte FROM DefSte")}),
                  "3");
        const QString after = QStringLiteral("Après ") + QString::number(n++);
        base->Execute(QStringLiteral("UPDATE DefSte SET RS = '") + after + QLatin1Char('\''));
        EXPECT_EQ(readAsAnotherWorkstation(company, {QStringLiteral("SELECT RS FROM DefSte")}), after.toStdString());
    }
    EXPECT_GE(n, 4);
}
