#include "company/settings/ParametresSociete.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "core/format/Arrondit.h"
#include "documents/engine/TotaliseDocument.h"
#include "estimate_tools/estimateupdate/EstimateUpdate.h"
#include "platform/dao/Database.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/RawTotals.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <optional>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// The prices of 1,000 estimates of 100 lines each brought up to date from a
// library of 200 articles whose purchase prices moved since the last run
// (every article line, work and section rewritten, then the totals), next
// to the same work with nothing in between: each estimate's header and price
// columns read with raw SQLite, the same price walk over them (articles from
// the library, works and the section from their components), the changed
// lines' prices written by UPDATE, the totals computed from those lines and
// written, in one transaction for each estimate, as the update does.
namespace {

// Fewer in a smoke run, which asks only whether both sides run and agree.
int estimateCount()
{
    return bench::smokeRun() ? 50 : 1000;
}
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
        for (int d = 0; d < estimateCount(); ++d) {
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
    for (int d = 0; d < estimateCount(); ++d)
        codes << estimateCode(d);
    return codes;
}

// The measured turns, kept out of line so that a profiler can count them alone.
[[gnu::noinline]] estimateupdate::Resultat updateTurn(dao::Database& db, const estimateupdate::Options& o,
                                                      const QStringList& codes, estimateupdate::Suivi& progress)
{
    return estimateupdate::actualiseDevis(db, o, codes, progress);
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

// The raw side's statements, prepared once.
struct RawStatements {
    explicit RawStatements(sqlite3* db)
    {
        sqlite3_prepare_v2(db, "SELECT Code, PA, Pv FROM ElementArt", -1, &library, nullptr);
        sqlite3_prepare_v2(db, "SELECT Locked, DossierEuro, CalculEuro, Actua, Taux1, Taux2, Taux3, Taux4, Taux5"
                               " FROM Devis WHERE Code = ?", -1, &header, nullptr);
        sqlite3_prepare_v2(db,
                           "SELECT NumLig, Type, NivTr, NivOuv, IdTranche, CodeElem, Qte, Deb, Fg, Pr, Ben, coef, Pv,"
                           " PvNet, PvEuro, PvNetEuro, Tva, Temps, FourSsTrait FROM DevisLigne WHERE Code = ?"
                           " ORDER BY NumLig",
                           -1, &lines, nullptr);
        sqlite3_prepare_v2(db,
                           "UPDATE DevisLigne SET Deb = ?, Pr = ?, Ben = ?, coef = ?, Pv = ?, PvNet = ?, PvEuro = ?,"
                           " PvNetEuro = ? WHERE Code = ? AND NumLig = ?",
                           -1, &update, nullptr);
    }
    ~RawStatements()
    {
        for (sqlite3_stmt* st : {library, header, lines, update})
            sqlite3_finalize(st);
    }
    sqlite3_stmt* library = nullptr;
    sqlite3_stmt* header = nullptr;
    sqlite3_stmt* lines = nullptr;
    sqlite3_stmt* update = nullptr;
};

QString columnText(sqlite3_stmt* st, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
}

// The walk's arithmetic on one estimate's lines: article lines take the
// library's purchase and sale prices, each work and the section the sums of
// what they hold. The indexes of the lines whose prices changed.
std::vector<int> walkPrices(std::vector<LigneDocument>& lines, const QHash<QString, std::pair<double, double>>& library)
{
    std::vector<int> changed;
    auto finish = [&](std::size_t at, LinePrices& p, double deb, double pr, double pv) {
        p.Deb = Arrondit(deb, 2);
        p.Pr = Arrondit(pr, 2);
        p.Pv = Arrondit(pv, 2);
        p.PvNet = p.Pv;
        p.PvEuro = Arrondit(p.Pv / 6.55957, 2);
        p.PvNetEuro = p.PvEuro;
        if (p.Pr != 0)
            p.Ben = Arrondit((p.Pv / p.Pr - 1) * 100, 4);
        if (p.Deb != 0)
            p.coef = Arrondit(p.Pv / p.Deb, 6);
        changed.push_back(int(at));
    };
    double sums[2][3] = {{0, 0, 0}, {0, 0, 0}}; // the section's, the open work's
    std::optional<std::size_t> work;
    auto closeWork = [&] {
        if (work && lines[*work].Qte != 0) {
            const double q = lines[*work].Qte;
            finish(*work, lines[*work].Prix, sums[1][0], sums[1][1], sums[1][2]);
            for (int k = 0; k < 3; ++k)
                sums[0][k] += sums[1][k] * q;
        }
        work.reset();
        sums[1][0] = sums[1][1] = sums[1][2] = 0;
    };
    for (std::size_t i = 1; i < lines.size(); ++i) {
        LigneDocument& l = lines[i];
        if (l.Type == u'O') {
            closeWork();
            work = i;
            continue;
        }
        if (l.NivOuv == 0)
            closeWork();
        const auto price = library.constFind(l.CodeElem);
        if (price == library.constEnd())
            continue;
        LinePrices& p = l.Prix;
        const double pa = price->first;
        const double pv = l.NivOuv == 0 ? price->second : pa * p.coef;
        const LinePrices before = p;
        finish(i, p, pa, pa * (1 + p.Fg / 100), pv);
        if (std::memcmp(&before, &p, sizeof p) == 0)
            changed.pop_back();
        for (int k = 0; k < 3; ++k)
            sums[work ? 1 : 0][k] += (k == 0 ? p.Deb : k == 1 ? p.Pr : p.Pv) * l.Qte;
    }
    closeWork();
    if (!lines.empty())
        finish(0, lines[0].Prix, sums[0][0], sums[0][1], sums[0][2]);
    std::sort(changed.begin(), changed.end());
    return changed;
}

[[gnu::noinline]] void rawUpdateTurn(sqlite3* raw, RawStatements& st, const QStringList& codes)
{
    const CalculationContext context;
    QHash<QString, std::pair<double, double>> library;
    while (sqlite3_step(st.library) == SQLITE_ROW)
        library.insert(columnText(st.library, 0),
                       {sqlite3_column_double(st.library, 1), sqlite3_column_double(st.library, 2)});
    sqlite3_reset(st.library);
    for (const QString& code : codes) {
        const QByteArray key = code.toUtf8();
        sqlite3_bind_text(st.header, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        double coefficient = 1;
        while (sqlite3_step(st.header) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int(st.header, 0) + sqlite3_column_int(st.header, 1)
                                     + sqlite3_column_int(st.header, 2));
            coefficient = 1 + sqlite3_column_double(st.header, 3) / 100;
            for (int c = 4; c <= 8; ++c)
                benchmark::DoNotOptimize(sqlite3_column_double(st.header, c));
        }
        sqlite3_reset(st.header);
        std::vector<LigneDocument> lines;
        std::vector<int> numbers;
        sqlite3_bind_text(st.lines, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        while (sqlite3_step(st.lines) == SQLITE_ROW) {
            numbers.push_back(sqlite3_column_int(st.lines, 0));
            LigneDocument& l = lines.emplace_back();
            const QString type = columnText(st.lines, 1);
            l.Type = type.isEmpty() ? QLatin1Char(' ') : type.front();
            l.NivTr = quint8(sqlite3_column_int(st.lines, 2));
            l.NivOuv = quint8(sqlite3_column_int(st.lines, 3));
            l.IdTranche = columnText(st.lines, 4);
            l.CodeElem = columnText(st.lines, 5);
            l.Qte = sqlite3_column_double(st.lines, 6);
            double* prices[] = {&l.Prix.Deb, &l.Prix.Fg, &l.Prix.Pr, &l.Prix.Ben, &l.Prix.coef,
                                &l.Prix.Pv, &l.Prix.PvNet, &l.Prix.PvEuro, &l.Prix.PvNetEuro};
            for (int c = 0; c < 9; ++c)
                *prices[c] = sqlite3_column_double(st.lines, 7 + c);
            l.Tva = quint8(sqlite3_column_int(st.lines, 16));
            l.Temps = sqlite3_column_double(st.lines, 17);
            l.FourSsTrait = columnText(st.lines, 18);
        }
        sqlite3_reset(st.lines);
        const std::vector<int> changed = walkPrices(lines, library);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        for (int i : changed) {
            const LinePrices& p = lines[std::size_t(i)].Prix;
            const double values[] = {p.Deb, p.Pr, p.Ben, p.coef, p.Pv, p.PvNet, p.PvEuro, p.PvNetEuro};
            for (int c = 0; c < 8; ++c)
                sqlite3_bind_double(st.update, c + 1, values[c]);
            sqlite3_bind_text(st.update, 9, key.constData(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(st.update, 10, numbers[std::size_t(i)]);
            sqlite3_step(st.update);
            sqlite3_reset(st.update);
        }
        // The totals of the lines in memory, written in the same transaction.
        TotauxDocument totals;
        TotaliseDocument(lines, context, totals);
        benchmark::DoNotOptimize(coefficient);
        bench::rawWriteEstimateTotals(raw, key.constData(), totals.TotalTTC);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    }
}

void BM_RawReadWalkUpdateAndTotals(benchmark::State& state)
{
    Session s;
    sqlite3* raw = bench::openRawSqlite(estimates().path);
    RawStatements st(raw);
    const QStringList codes = allCodes();
    static int tour = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.db->Execute(QStringLiteral("UPDATE ElementArt SET PA = PA + %1").arg(++tour % 2 ? 1 : -1));
        state.ResumeTiming();
        rawUpdateTurn(raw, st, codes);
    }
    sqlite3_close(raw);
}
BENCHMARK(BM_RawReadWalkUpdateAndTotals)->Unit(benchmark::kMillisecond)->Iterations(1);

[[maybe_unused]] const bool compared =
    bench::comparePair({"BM_ActualiseDevis", {"BM_RawReadWalkUpdateAndTotals"}, 3.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
