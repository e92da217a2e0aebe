/*
 * Times the import of generated works through ImportBiblio against hand-written SQLite statements,
 * and checks that both leave the same rows. Each side first puts the file back to its pristine
 * copy, writes the works, closes its connection and then hands a digest of the tables to
 * sameWorks. The generated codes, labels and quantities come from the same helpers and formulas on
 * both sides, but the rates, unit and family are spelled out twice and must be changed together.
 */
#include "catalogues/pricelibs/ImportBiblio.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// 50,000 works of a price library, 10 components each, written into an
// empty library by the import run (each work checked against the articles
// and the works, its lines written, the work written and queued), next to
// prepared SQLite statements doing the same reads and writes in one
// transaction.
namespace {

// Fewer in a smoke run, which asks only whether both sides run and agree.
int workCount()
{
    return bench::smokeRun() ? 2000 : 50000;
}
constexpr int kComponents = 10;

QString workCode(int i)
{
    return QStringLiteral("OUV%1").arg(i, 6, 10, QLatin1Char('0'));
}

QString componentCode(int i)
{
    // Codes wrap at 5000, so works share components: work 4995 takes ART04995 to ART04999, then
    // ART00000 to ART00004. The ten codes within one work stay distinct.
    return QStringLiteral("ART%1").arg(i % 5000, 5, 10, QLatin1Char('0'));
}

struct Library : bench::CompanyFile {
    Library()
        : CompanyFile({"ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul", "ElementStock",
                       "ElementPrixAchat", "FamilleArticle", "FamilleOuvrage", "Fournisseur"}),
          pristine(dir.filePath(QStringLiteral("Pristine.mdb")))
    {
        // Taken before either side has written, as the state every reset returns to.
        QFile::copy(path, pristine);
    }
    void reset()
    {
        // QFile::copy does not overwrite an existing file, so the used one has to go first. Both
        // sides call reset before they open the file.
        QFile::remove(path);
        QFile::copy(pristine, path);
    }
    QString pristine;
};

Library& library()
{
    static Library l;
    return l;
}

// A progress sink that shows nothing; pas answers true at each step.
class NoProgress : public wholesalers::SuiviImport {
public:
    void debut(const QString&, qint64, const QString&, const QString&) override {}
    bool pas(qint64) override { return true; }
    void fin() override {}
};

// The works, their lines and the queue both sides write, by the columns
// the raw side fills (not the date of the run).
bool sameWorks(benchmark::State& state, const char* side)
{
    return bench::sameTablesAsOtherSide(
        state, "library works", side,
        bench::tablesDigest(library().path,
                            {"SELECT CodeOuv, NumLig, CodeCompo, Quantite FROM ElementCompo",
                             "SELECT Code, libellestd, Libelle, CodeTva, FgF, FgMO, FgMat, Ben, Famille, Unite, Biblio"
                             " FROM ElementOuv",
                             "OuvrageRecalcul"}));
}

void BM_LibraryWorks(benchmark::State& state)
{
    modal::ScopedResponder<messages::MessageRequest> silent([](const messages::MessageRequest&) { return 1; });
    setCompanySettingsPath(library().dir.filePath(QStringLiteral("Ste.ini")));
    for (auto _ : state) {
        state.PauseTiming();
        library().reset();
        auto db = OuvreBase({library().path});
        setCompanyDatabase(db);
        pricelibs::SaisieBiblio saisie;
        saisie.titre = QStringLiteral("Interface Batiprix");
        saisie.biblio = QStringLiteral("Batiprix");
        // The same figures stand as literals in the raw INSERT (FgF 10, FgMO 20, FgMat 0, Ben 15).
        // A change on one side alone makes the digests differ.
        saisie.taux = {10, 20, 0, 15};
        NoProgress progress;
        state.ResumeTiming();
        {
            // The inner braces end the run before the timing pauses and before the database is
            // closed, so its destruction is part of the measured time.
            pricelibs::ImportBiblio run(*db, saisie, pricelibs::SocieteBiblio{}, progress);
            for (int i = 0; i < workCount(); ++i) {
                pricelibs::OuvrageBiblio o;
                o.code = workCode(i);
                o.libelle = QStringLiteral("Ouvrage de la bibliothèque ") + QString::number(i);
                o.unite = QStringLiteral("M2");
                o.famille = QStringLiteral("03.");
                for (int c = 0; c < kComponents; ++c)
                    o.lignes.append({componentCode(i + c), 1.5 + c, QString()});
                run.ecritOuvrage(o);
            }
            // Called once, after the last work, and still inside the timed part.
            run.valide();
            state.counters["works"] = run.ouvrages();
        }
        state.PauseTiming();
        // The shared company database is cleared before the connection closes, and the digest is
        // taken only after that.
        setCompanyDatabase(nullptr);
        FermeBase(db);
        if (!sameWorks(state, "program"))
            break;
        state.ResumeTiming();
    }
    setCompanySettingsPath(QString());
}
// A single iteration already writes 50,000 works of 10 components, that is 500,000 lines.
BENCHMARK(BM_LibraryWorks)->Unit(benchmark::kMillisecond)->Iterations(1);

// Owns one prepared statement from construction to destruction; a copy would finalize it twice, so
// it is used in place. The binders return the object itself, so a call reads as bind, bind, run.
struct Statement {
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement& text(int i, const QByteArray& v)
    {
        // SQLite takes its own copy because callers pass temporaries, while the binding outlives
        // the expression that made them.
        sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& real(int i, double v)
    {
        sqlite3_bind_double(s, i, v);
        return *this;
    }
    bool run()
    {
        // True only when the step gives a row, which is how the lookups tell that a code exists.
        // An INSERT returns false, whether it succeeded or not. The reset that follows makes the
        // statement ready for new values.
        const bool row = sqlite3_step(s) == SQLITE_ROW;
        sqlite3_reset(s);
        return row;
    }
    sqlite3_stmt* s = nullptr;
};

void BM_LibraryWorksRawSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        library().reset();
        state.ResumeTiming();
        sqlite3* db = bench::openRawSqlite(library().path);
        {
            // The statements live in an inner block so that they are finalized before
            // sqlite3_close, which refuses to close a connection that still has prepared
            // statements.
            Statement article(db, "SELECT 1 FROM ElementArt WHERE Code = ?");
            Statement work(db, "SELECT 1 FROM ElementOuv WHERE Code = ?");
            Statement line(db, "INSERT INTO ElementCompo (CodeOuv, NumLig, CodeCompo, Quantite) VALUES (?, ?, ?, ?)");
            // DateDernMAJ takes the current moment and so differs from run to run; the digest
            // leaves that column out.
            Statement addWork(db, "INSERT INTO ElementOuv (Code, libellestd, Libelle, CodeTva, FgF, FgMO, FgMat, Ben,"
                                  " Famille, PA, Pr, Pv, Unite, DateDernMAJ, Biblio) VALUES (?, ?, ?, 0, 10, 20, 0,"
                                  " 15, '03.', 0, 0, 0, 'M2', julianday('now'), 'Batiprix')");
            Statement queued(db, "SELECT 1 FROM OuvrageRecalcul WHERE Code = ?");
            Statement queue(db, "INSERT INTO OuvrageRecalcul (Code, SSOuvrage) VALUES (?, 0)");
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (int i = 0; i < workCount(); ++i) {
                const QByteArray code = workCode(i).toLatin1();
                const QByteArray label = (QStringLiteral("Ouvrage de la bibliothèque ") + QString::number(i)).toUtf8();
                // The same two lookups the import makes for each work. In the empty library
                // neither finds a row, so both run every time and no work is skipped.
                if (article.text(1, code).run() || work.text(1, code).run())
                    continue;
                for (int c = 0; c < kComponents; ++c)
                    line.text(1, code).real(2, c + 1).text(3, componentCode(i + c).toLatin1()).real(4, 1.5 + c).run();
                addWork.text(1, code).text(2, label).text(3, label).run();
                // A code enters the queue only if it is not there yet, which costs one more lookup
                // per work.
                if (!queued.text(1, code).run())
                    queue.text(1, code).run();
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
        state.PauseTiming();
        if (!sameWorks(state, "raw"))
            break;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LibraryWorksRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

[[maybe_unused]] const bool compared = bench::comparePair({"BM_LibraryWorks", {"BM_LibraryWorksRawSqlite"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
