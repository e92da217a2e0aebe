#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "documents/engine/HeaderKinds.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "purchasing/batchdocuments/GenrePiece.h"
#include "security/rights/Works.h"
#include "shell/purgewiring/PurgeByBatchDeletion.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"
#include "utilities/datacopy/CopyGroups.h"
#include "utilities/datacopy/DataCopy.h"
#include "utilities/purges/PurgeRun.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <optional>
#include <string>


// The purge of 100,000 invoices (each reserved, checked and removed with its
// lines, footer and schedule in a savepoint of its batch) next to hand-written
// statements doing the same reads, writes and commits; the copy of 1,000,000 articles from
// another company next to INSERT ... SELECT between the two SQLite files.
// Each also runs on 1,000 rows, for a quick look.
namespace {

constexpr int kFewInvoices = 1000;
constexpr int kInvoices = 100000;
constexpr int kFewArticles = 1000;
constexpr int kArticles = 1000000;

void fill(const QString& path, const char* sql, int rows, int columns)
{
    sqlite3* db = bench::openRawSqlite(path);
    bench::execRaw(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    for (int i = 0; i < rows; ++i) {
        const QByteArray code = QByteArray::number(i).rightJustified(8, '0');
        sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
        for (int c = 2; c <= columns; ++c)
            sqlite3_bind_double(st, c, i * 0.5);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    bench::execRaw(db, "COMMIT");
    sqlite3_close(db);
}

struct Invoices {
    explicit Invoices(int count)
    {
        // Dates are day numbers: 45000 is in 2023, before the limit.
        fill(file.path, "INSERT INTO Facture (Code, [Date], CodeClient, TotalTTC) VALUES (?, 45000, 'DUPONT', ?)",
             count, 2);
        fill(file.path, "INSERT INTO FactureLigne (Code, NumLig, Type) VALUES (?, 1, 'F')", count, 1);
        fill(file.path, "INSERT INTO FacturePoste (Code, NumLig) VALUES (?, 1)", count, 1);
        // Paid in full: an invoice still owed is kept by the purge.
        fill(file.path, "INSERT INTO FinancEcheancier (NumeroDoc, TypeDoc, NLigne, MontantEcheance, "
                        "Ech_MontantRegle) VALUES (?, 'FC', 1, ?, ?)",
             count, 3);
        sqlite3* db = bench::openRawSqlite(file.path);
        bench::execRaw(db, "INSERT INTO Client (Code, CA, Solde) VALUES ('DUPONT', 0, 0)");
        sqlite3_close(db);
        original = file.path + QStringLiteral(".orig");
        QFile::copy(file.path, original);
    }
    void fresh() const
    {
        // A WAL left beside the copy would be read as its own.
        for (const char* end : {"", "-wal", "-shm"})
            QFile::remove(file.path + QLatin1String(end));
        QFile::copy(original, file.path);
    }
    bench::CompanyFile file{{"Facture", "FactureLigne", "FacturePoste", "FinancEcheancier", "Client", "DefSte"}};
    QString original;
};

// One file per size, filled once.
Invoices& invoices(int count)
{
    static std::map<int, std::unique_ptr<Invoices>> files;
    auto& at = files[count];
    if (!at)
        at = std::make_unique<Invoices>(count);
    return *at;
}

// A prepared statement of the raw side, run on one code at a time.
struct RawStatement {
    RawStatement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    // Finalized before its handle closes: a statement left open keeps the
    // handle, and its WAL, alive.
    ~RawStatement() { sqlite3_finalize(st); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    // Steps it on `code`; a reading stays on its first row until reset.
    void run(const QByteArray& code)
    {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_ROW)
            sqlite3_reset(st);
    }
    void done() { sqlite3_reset(st); }
    sqlite3_stmt* st = nullptr;
};

// False, the run marked failed, when the other side left other tables.
bool sameTables(benchmark::State& state, const char* side)
{
    const auto count = int(state.range(0));
    const QByteArray digest = bench::tablesDigest(
        invoices(count).file.path, {"Facture", "FactureLigne", "FacturePoste", "FinancEcheancier", "Client"});
    return bench::sameTablesAsOtherSide(state, "purge/" + std::to_string(count), side, digest);
}


// The company open on a workstation of its task file, as the window runs.
struct Session {
    explicit Session(const bench::CompanyFile& file)
    {
        db = OuvreBase({file.path});
        setCompanyDatabase(db);
        context.directory = file.dir.path() + QLatin1Char('/');
        use = std::make_unique<ScopedTaskContext>(context);
        InscritUtilisateur(26);
        DefinitDossierTaches(QStringLiteral("SOC01"));
        security::AjouteTravail(-1);
        // As the start wires it: a purge leaves the customer's turnover as it was.
        shell::installPurgeByBatchDeletion();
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

void BM_PurgeInvoices(benchmark::State& state)
{
    const auto count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        invoices(count).fresh();
        {
            Session session(invoices(count).file);
            utilities::DemandePurge d;
            d.limite = QDate(2025, 12, 31);
            d.genres[1].coche = true;
            state.ResumeTiming();
            const utilities::BilanPurge bilan = utilities::LancePurges(*session.db, d);
            state.PauseTiming();
            if (bilan.purges[1] != count) {
                state.SkipWithError("not every invoice was purged");
                break;
            }
        }
        if (!sameTables(state, "program"))
            break;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PurgeInvoices)->Arg(kFewInvoices)->Arg(kInvoices)->Unit(benchmark::kMillisecond)->Iterations(1);

// Both sides, per invoice dated before the limit: reserve it as the invoice
// window does, read its transfer flag and the invoice that follows it, then
// in a savepoint of its own keep it when something is still owed on one of
// its due dates (the purge's rule), else delete them, its lines, footer and
// header (the customer's turnover and balance stay), and release it; one
// commit every utilities::kDocumentsPerBatch invoices purged, after which
// their reservations go, and the same tables at the end (checked).
void BM_RawDeleteInvoices(benchmark::State& state)
{
    const auto count = int(state.range(0));
    const purchasing::GenrePiece& genre = purchasing::genrePiece(QStringLiteral("FACCLI"));
    const QList<int> conflicts = headerKind(genre.type).conflicts;
    for (auto _ : state) {
        state.PauseTiming();
        invoices(count).fresh();
        std::optional<Session> session(std::in_place, invoices(count).file);
        state.ResumeTiming();
        sqlite3* db = bench::openRawSqlite(invoices(count).file.path);
        QList<QByteArray> codes;
        {
            RawStatement list(db, "SELECT Code FROM Facture WHERE [Date] < 46023 ORDER BY Code");
            while (sqlite3_step(list.st) == SQLITE_ROW)
                codes << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(list.st, 0)));
        }
        int purged = 0;
        {
            RawStatement check(db, "SELECT TransCompta, facsuiv FROM Facture WHERE Code = ?");
            // Owed: below its amount on an invoice, credit left on a credit note.
            RawStatement owed(db, "SELECT EXISTS (SELECT 1 FROM FinancEcheancier WHERE TypeDoc = 'FC' "
                                  "AND NumeroDoc = ? AND ((MontantEcheance > 0 AND ROUND(MontantEcheance "
                                  "- IFNULL(Ech_MontantRegle, 0), 2) > 0) OR (MontantEcheance < 0 AND "
                                  "ROUND(MontantEcheance - IFNULL(Ech_MontantRegle, 0), 2) < 0)))");
            RawStatement schedule(db, "DELETE FROM FinancEcheancier WHERE TypeDoc = 'FC' AND NumeroDoc = ?");
            RawStatement lines(db, "DELETE FROM FactureLigne WHERE Code = ?");
            RawStatement footer(db, "DELETE FROM FacturePoste WHERE Code = ?");
            RawStatement invoice(db, "DELETE FROM Facture WHERE Code = ?");
            QStringList held;
            bool open = false;
            const auto commit = [&] {
                bench::execRaw(db, "COMMIT");
                security::SupprimeTravaux(genre.droitSuppression, held);
                held.clear();
                open = false;
            };
            for (const QByteArray& code : codes) {
                if (!open) {
                    bench::execRaw(db, "BEGIN IMMEDIATE");
                    open = true;
                }
                const QString reserved = QString::fromLatin1(code);
                if (!security::ReserveDocument(genre.droitSuppression, reserved, conflicts).isEmpty()) {
                    state.SkipWithError("the raw side could not reserve an invoice");
                    break;
                }
                check.run(code);
                check.done();
                bench::execRaw(db, "SAVEPOINT invoice");
                owed.run(code);
                const bool kept = sqlite3_column_int(owed.st, 0) != 0;
                owed.done();
                if (kept) {
                    bench::execRaw(db, "ROLLBACK TO invoice");
                    bench::execRaw(db, "RELEASE invoice");
                    security::SupprimeTravail(genre.droitSuppression, reserved);
                    continue;
                }
                schedule.run(code);
                lines.run(code);
                footer.run(code);
                invoice.run(code);
                bench::execRaw(db, "RELEASE invoice");
                held << reserved;
                if (++purged % utilities::kDocumentsPerBatch == 0)
                    commit();
            }
            if (open)
                commit();
        }
        sqlite3_close(db);
        state.PauseTiming();
        session.reset();
        if (purged != count) {
            state.SkipWithError("the raw side purged other invoices");
            break;
        }
        if (!sameTables(state, "raw"))
            break;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RawDeleteInvoices)->Arg(kFewInvoices)->Arg(kInvoices)->Unit(benchmark::kMillisecond)->Iterations(1);

struct Companies {
    explicit Companies(int count)
    {
        fill(source.path, "INSERT INTO ElementArt (Code, Type, Libelle, PA, Pv) VALUES (?, 'F', 'Article', ?, ?)",
             count, 3);
        fill(source.path, "INSERT INTO ElementPrixAchat (CodeElem, NumPA, PaNet) VALUES (?, 1, ?)", 1, 2);
        fill(target.path, "INSERT INTO ElementArt (Code, Type, PA) VALUES (?, 'F', ?)", 1000, 2);
        original = target.path + QStringLiteral(".orig");
        QFile::copy(target.path, original);
    }
    void fresh() const
    {
        for (const char* end : {"", "-wal", "-shm"})
            QFile::remove(target.path + QLatin1String(end));
        QFile::copy(original, target.path);
    }
    bench::CompanyFile source{{"ElementArt", "ElementPrixAchat", "ElementStock", "ElementMvtStock"}};
    bench::CompanyFile target{{"ElementArt", "ElementPrixAchat", "ElementStock", "ElementMvtStock"}};
    QString original;
};

Companies& companies(int count)
{
    static std::map<int, std::unique_ptr<Companies>> files;
    auto& at = files[count];
    if (!at)
        at = std::make_unique<Companies>(count);
    return *at;
}

bool sameArticles(benchmark::State& state, const char* side)
{
    const auto count = int(state.range(0));
    const QByteArray digest = bench::tablesDigest(
        companies(count).target.path, {"ElementArt", "ElementPrixAchat", "ElementStock", "ElementMvtStock"});
    return bench::sameTablesAsOtherSide(state, "copy/" + std::to_string(count), side, digest);
}

void BM_CopyArticles(benchmark::State& state)
{
    const auto count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        companies(count).fresh();
        state.ResumeTiming();
        {
            auto from = dao::OpenDatabase(companies(count).source.path);
            auto to = dao::OpenDatabase(companies(count).target.path);
            const utilities::BilanCopie bilan =
                utilities::CopieDonnees({*from, *to}, {utilities::kArticles}, QDate(2026, 12, 14));
            if (bilan.interrompue) {
                state.SkipWithError("the copy stopped");
                break;
            }
        }
        state.PauseTiming();
        if (!sameArticles(state, "program"))
            break;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CopyArticles)->Arg(kFewArticles)->Arg(kArticles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RawInsertSelectArticles(benchmark::State& state)
{
    const auto count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        companies(count).fresh();
        state.ResumeTiming();
        sqlite3* db = bench::openRawSqlite(companies(count).target.path);
        const QByteArray attach = "ATTACH DATABASE '" + companies(count).source.path.toUtf8() + "' AS src";
        bench::execRaw(db, attach.constData());
        bench::execRaw(db, "BEGIN");
        bench::execRaw(db, "DELETE FROM ElementStock");
        bench::execRaw(db, "DELETE FROM ElementMvtStock");
        bench::execRaw(db, "DELETE FROM ElementArt");
        bench::execRaw(db, "INSERT INTO ElementArt (Code, Type, Libelle, PA, Pv, DateDernMAJ, MotifMAJ) SELECT Code, Type, "
                 "Libelle, PA, Pv, 46370, 'Copie données' FROM src.ElementArt");
        bench::execRaw(db, "INSERT INTO ElementStock (CodeElem, QttAppro, QttConso, PAMP) SELECT Code, 0, 0, PA FROM "
                 "src.ElementArt WHERE Type = 'F'");
        bench::execRaw(db, "DELETE FROM ElementPrixAchat");
        bench::execRaw(db, "INSERT INTO ElementPrixAchat SELECT * FROM src.ElementPrixAchat");
        bench::execRaw(db, "COMMIT");
        bench::execRaw(db, "DETACH DATABASE src");
        sqlite3_close(db);
        state.PauseTiming();
        if (!sameArticles(state, "raw"))
            break;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RawInsertSelectArticles)->Arg(kFewArticles)->Arg(kArticles)->Unit(benchmark::kMillisecond)->Iterations(1);

// The goals hold at full size; the small runs show the fixed costs.
[[maybe_unused]] const bool fewPurgeCompared =
    bench::comparePair({"BM_PurgeInvoices/1000", {"BM_RawDeleteInvoices/1000"}});
[[maybe_unused]] const bool purgeCompared =
    bench::comparePair({"BM_PurgeInvoices/100000", {"BM_RawDeleteInvoices/100000"}, 2.0});
[[maybe_unused]] const bool fewCopyCompared =
    bench::comparePair({"BM_CopyArticles/1000", {"BM_RawInsertSelectArticles/1000"}});
[[maybe_unused]] const bool copyCompared =
    bench::comparePair({"BM_CopyArticles/1000000", {"BM_RawInsertSelectArticles/1000000"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
