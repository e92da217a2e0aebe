#include "company/settings/ParametresSociete.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "documents/engine/CalculeTotauxDocument.h"
#include "estimate_tools/estimateupdate/EstimateUpdate.h"
#include "platform/dao/Database.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// The prices of 1,000 estimates of 100 lines each brought up to date from a
// library of 200 articles whose purchase prices moved since the last run
// (every article line, work and section rewritten, then the totals), next
// to computing and saving the totals of the same estimates alone.
namespace {

constexpr int kEstimates = 1000;
constexpr int kArticles = 200;

QString estimateCode(int i) { return QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0')); }

struct Estimates : bench::CompanyFile {
    Estimates() : CompanyFile({"DefSte", "Devis", "DevisLigne", "DevisPoste", "ElementArt", "ElementOuv", "ElementPrixAchat"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* art = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementArt (Code, Type, PA, Pv, CodeTva) VALUES (?, 'F', ?, ?, 1)", -1, &art,
                           nullptr);
        for (int i = 0; i < kArticles; ++i) {
            const QByteArray code = QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_text(art, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(art, 2, 5 + i % 37);
            sqlite3_bind_double(art, 3, 9 + i % 41);
            sqlite3_step(art);
            sqlite3_reset(art);
        }
        sqlite3_finalize(art);
        sqlite3_stmt* devis = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Devis (Code, Nom, DossierEuro, CalculEuro, Locked, Taux1, Taux2, Actua)"
                           " VALUES (?, 'Client', 0, 0, 0, 20, 5.5, 0)",
                           -1, &devis, nullptr);
        sqlite3_stmt* ligne = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO DevisLigne (Code, NumLig, Type, NivTr, NivOuv, IdTranche, CodeElem, Qte, Deb,"
                           " Fg, Pr, Ben, coef, Pv, PvNet, PvEuro, PvNetEuro, Tva)"
                           " VALUES (?, ?, ?, 1, ?, '01', ?, ?, 4, 10, 4.4, 36.3636, 1.5, 6, 6, 0.91, 0.91, 1)",
                           -1, &ligne, nullptr);
        for (int d = 0; d < kEstimates; ++d) {
            const QByteArray code = estimateCode(d).toUtf8();
            sqlite3_bind_text(devis, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(devis);
            sqlite3_reset(devis);
            // A section, nine works of four components, then article lines.
            for (int n = 0; n < 100; ++n) {
                const char* type = "F";
                int nivOuv = 0;
                if (n == 0) {
                    type = "T";
                } else if (n <= 45) {
                    const bool work = (n - 1) % 5 == 0;
                    type = work ? "O" : (n % 3 ? "F" : "M");
                    nivOuv = 1;
                }
                const QByteArray elem = QStringLiteral("A%1").arg((d * 7 + n) % kArticles, 3, 10, QLatin1Char('0')).toUtf8();
                sqlite3_bind_text(ligne, 1, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(ligne, 2, n + 1);
                sqlite3_bind_text(ligne, 3, type, -1, SQLITE_STATIC);
                sqlite3_bind_int(ligne, 4, nivOuv);
                sqlite3_bind_text(ligne, 5, elem.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(ligne, 6, n == 0 ? 1 : 1 + n % 4);
                sqlite3_step(ligne);
                sqlite3_reset(ligne);
            }
        }
        sqlite3_finalize(devis);
        sqlite3_finalize(ligne);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Estimates& estimates()
{
    static Estimates e;
    return e;
}

class NoProgress : public estimateupdate::Suivi {
public:
    void debut(const QString&, int, const QString&, const QString&) override {}
    bool avance(int, const QString&) override { return true; }
    void fin() override {}
};

// The company open on a workstation of its task file, as the window runs.
struct Session {
    Session()
    {
        documentSettings().DossierEuro = false;
        documentSettings().TauxEuro = 6.55957;
        db = OuvreBase({estimates().path});
        setCompanyDatabase(db);
        context.directory = estimates().dir.path() + QLatin1Char('/');
        use = std::make_unique<ScopedTaskContext>(context);
        InscritUtilisateur(26);
        DefinitDossierTaches(QStringLiteral("SOC01"));
        security::AjouteTravail(-1);
    }
    ~Session()
    {
        FermeFichierTaches();
        use.reset();
        setCompanyDatabase(nullptr);
        FermeBase(db);
    }
    std::shared_ptr<dao::Database> db;
    TaskFileContext context;
    std::unique_ptr<ScopedTaskContext> use;
    modal::ScopedResponder<messages::MessageRequest> silent{[](const messages::MessageRequest&) { return 1; }};
};

QStringList allCodes()
{
    QStringList codes;
    for (int d = 0; d < kEstimates; ++d)
        codes << estimateCode(d);
    return codes;
}

// The measured turns, kept out of line so that a profiler can count them alone.
[[gnu::noinline]] estimateupdate::Resultat updateTurn(dao::Database& db, const estimateupdate::Options& o,
                                                      const QStringList& codes, estimateupdate::Suivi& progress)
{
    return estimateupdate::actualiseDevis(db, o, codes, progress);
}

[[gnu::noinline]] void totalsTurn(dao::Database& db, const QStringList& codes)
{
    for (const QString& code : codes)
        benchmark::DoNotOptimize(CalculeTotauxDocument(db, QStringLiteral("DEVCLI"), code, 1));
}

void BM_ActualiseDevis(benchmark::State& state)
{
    Session s;
    estimateupdate::Options o;
    o.tarifs = true;
    o.recalculPV = true;
    const QStringList codes = allCodes();
    NoProgress progress;
    static int tour = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The suppliers' prices moved: every article line changes.
        s.db->Execute(QStringLiteral("UPDATE ElementArt SET PA = PA + %1").arg(++tour % 2 ? 1 : -1));
        state.ResumeTiming();
        const estimateupdate::Resultat r = updateTurn(*s.db, o, codes, progress);
        state.counters["updated"] = r.actualises;
    }
}
BENCHMARK(BM_ActualiseDevis)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CalculeTotauxDocumentAlone(benchmark::State& state)
{
    Session s;
    const QStringList codes = allCodes();
    for (auto _ : state)
        totalsTurn(*s.db, codes);
}
BENCHMARK(BM_CalculeTotauxDocumentAlone)->Unit(benchmark::kMillisecond)->Iterations(1);

[[maybe_unused]] const bool compared =
    bench::comparePair({"BM_ActualiseDevis", {"BM_CalculeTotauxDocumentAlone"}, 3.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
