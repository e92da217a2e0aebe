/*
 * Times GenereSuivi against a loop of prepared statements on one shared company file. The first
 * benchmark to call company() builds the estimate, before its timed loop starts. Both sides then
 * read that estimate and add follow-ups to the same tables, so the side that runs second finds the
 * first one's rows there. Codes begin with G on one side and R on the other and keep counting
 * across repetitions, which keeps the results apart. Each side closes its connection before it
 * returns.
 */
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "jobs/followup/GenereSuivi.h"
#include "platform/dao/Database.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <vector>

// A follow-up built from an estimate of 10,000 lines in 100 sections, next
// to a bare loop that reads the same lines and inserts the same tranches
// and planned rows through prepared statements.
namespace {

constexpr int kSections = 100;
// The heading counts as one of the hundred, so the inner loop of the constructor runs n from 1 to
// 99. With the line numbered 0 that precedes the sections, the estimate holds 10,001 lines.
constexpr int kPerSection = 100;
// The fixture's INSERT statements and the raw side's SuiviTranche insert spell this code out as a
// literal, so all of them must change together.
const char* const kEstimate = "BENCH";

// Each section: its heading, a work of eight lines with a sub-work of two,
// then 90 supplies, labour and equipment lines, each section's articles
// its own, one line in ten naming no article.
struct Company : bench::CompanyFile {
    Company()
        : CompanyFile({"Devis", "DevisLigne", "Suivi", "SuiviTranche", "SuiviConsoPrev", "SuiviConsoLib", "SuiviConso",
                       "SuiviConsoHisto", "SuiviMo"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "INSERT INTO Devis (Code, DossierEuro) VALUES ('BENCH', 1)", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO DevisLigne (Code, NumLig, NumBuf, Type, NivTr, NivOuv, CodeElem, Libelle, Qte,"
                           " Deb, Pr, Pv, PvEuro, Fg, Temps, Unite, FourSsTrait, Variante)"
                           " VALUES ('BENCH', ?, ?, ?, 1, ?, ?, ?, ?, 4.25, 5.1, 42, 6.4, 20, 0.5, 'u', '', 0)",
                           -1, &st, nullptr);
        // Numbers 1 to 7 are the placeholders left open in the INSERT; the other columns are the
        // same on every line. The quantity cycles through 1, 2 and 3 with the line number and is
        // never zero, so no article line is without a quantity. The reset lets the statement be
        // bound again for the next line.
        auto line = [&](int numLig, const char* type, int nivOuv, const QByteArray& code, const QByteArray& libelle) {
            sqlite3_bind_int(st, 1, numLig);
            sqlite3_bind_int(st, 2, numLig);
            sqlite3_bind_text(st, 3, type, -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 4, nivOuv);
            sqlite3_bind_text(st, 5, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 6, libelle.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 7, 1 + numLig % 3);
            sqlite3_step(st);
            sqlite3_reset(st);
        };
        line(0, "T", 0, "", "");
        int numLig = 1;
        for (int s = 0; s < kSections; ++s) {
            const QByteArray prefix = "S" + QByteArray::number(s) + "A";
            line(numLig++, "T", 0, QByteArray::number(s + 10), "Tranche " + QByteArray::number(s));
            for (int n = 1; n < kPerSection; ++n) {
                // The first test that holds wins: n = 77 divides by both 7 and 11 and becomes M. A
                // section gets one O, one o and 14 M lines, which leaves 83 lines of type F or A.
                const char* type = n == 1 ? "O" : n == 6 ? "o" : n % 7 == 0 ? "M" : n % 11 == 0 ? "A" : "F";
                const int nivOuv = n == 1 ? 0 : n <= 5 ? 1 : n <= 8 ? 2 : 0;
                // Holds for n = 10, 20 and so on up to 90. These lines get an empty code and a
                // label built from n, so the same nine labels come back in each section, while the
                // other labels carry the unique line number.
                const bool unreferenced = n > 8 && n % 10 == 0;
                const QByteArray libelle = "Fourniture et pose, ligne " + QByteArray::number(unreferenced ? n : numLig);
                line(numLig++, type, nivOuv, unreferenced ? QByteArray() : prefix + QByteArray::number(n), libelle);
            }
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Company& company()
{
    static Company c;
    return c;
}

void BM_GenereSuivi(benchmark::State& state)
{
    DocumentSettings& s = documentSettings();
    // Agrees with the DossierEuro = 1 stored on the estimate. The settings object is shared and is
    // not put back afterwards.
    s.DossierEuro = true;
    std::shared_ptr<dao::Database> db = OuvreBase({company().path});
    static int run = 0; // a new follow-up for each repetition
    for (auto _ : state) {
        const QString code = QStringLiteral("G%1").arg(run++);
        benchmark::DoNotOptimize(GenereSuivi(*db, code, QStringLiteral("D"), QStringLiteral("CLI"),
                                             QString::fromLatin1(kEstimate), QStringLiteral("Chantier"),
                                             QStringLiteral("A")));
    }
    FermeBase(db);
}
BENCHMARK(BM_GenereSuivi)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same lines read, and one row inserted for each tranche line and for
// each article line of a quantity: as many rows as the follow-up writes.
void BM_RawSqliteLinesToRows(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(company().path);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT NumLig, NumBuf, Type, NivTr, NivOuv, CodeElem, Libelle, Qte, Unite, Deb, Fg, Pr, Pv,"
                       " PvEuro, Temps, FourSsTrait, Variante FROM DevisLigne WHERE Code = ? ORDER BY NumLig",
                       -1, &read, nullptr);
    sqlite3_stmt* tranche = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO SuiviTranche (CodeSuivi, CodeSupport, IdNumBuf, Nom, Niveau, TranchePere, Ordre,"
                       " Quantite, Unite, SsTraitee, PrevDebFour, PrevPrFour, PrevPvFour, PrevDebMO, PrevPrMO,"
                       " PrevPvMO, PrevTpsMO) VALUES (?, 'BENCH', ?, ?, 1, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &tranche, nullptr);
    sqlite3_stmt* prev = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO SuiviConsoPrev (CodeSuivi, Tranche, CodeElem, Quantite, Unite, Prix, Fg)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?)",
                       -1, &prev, nullptr);
    static int run = 0; // a new follow-up for each repetition
    // The three statements are prepared once, outside the timing. Each pass is a single
    // transaction, so the inserts share one commit.
    for (auto _ : state) {
        const QByteArray code = "R" + QByteArray::number(run++);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_text(read, 1, kEstimate, -1, SQLITE_STATIC);
        // Rowid of the latest tranche inserted in this pass. It becomes the parent of the next
        // tranche and the owner of the article rows that follow; the first tranche gets 0 as
        // parent.
        sqlite3_int64 current = 0;
        int ordre = 1000;
        int unreferenced = 0;
        while (sqlite3_step(read) == SQLITE_ROW) {
            const char type = reinterpret_cast<const char*>(sqlite3_column_text(read, 2))[0];
            const double qte = sqlite3_column_double(read, 7);
            if (type == 'T' || type == 'O' || type == 'o') {
                sqlite3_bind_text(tranche, 1, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(tranche, 2, sqlite3_column_int(read, 1));
                sqlite3_bind_text(tranche, 3, reinterpret_cast<const char*>(sqlite3_column_text(read, 6)), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_bind_int64(tranche, 4, current);
                sqlite3_bind_int(tranche, 5, ++ordre);
                sqlite3_bind_double(tranche, 6, qte);
                sqlite3_bind_text(tranche, 7, reinterpret_cast<const char*>(sqlite3_column_text(read, 8)), -1,
                                  SQLITE_TRANSIENT);
                // All seven forecast columns take the same product, Deb times quantity: 4.25 with
                // a quantity of 3 writes 12.75 in each. The row has its full width, but its
                // amounts are not worked out column by column.
                for (int c = 8; c <= 14; ++c)
                    sqlite3_bind_double(tranche, c, sqlite3_column_double(read, 9) * qte);
                sqlite3_step(tranche);
                sqlite3_reset(tranche);
                // Read at once, because the inserts into SuiviConsoPrev also change the
                // connection's last rowid.
                current = sqlite3_last_insert_rowid(db);
                continue;
            }
            // Skipped before the numbering below, so an M line without a code, such as n = 70,
            // uses up no number.
            if (type == 'M')
                continue;
            const unsigned char* elem = sqlite3_column_text(read, 5);
            QByteArray article = elem ? QByteArray(reinterpret_cast<const char*>(elem)) : QByteArray();
            // Lines without a code are named (1), (2) and so on through the whole pass, not per
            // section. Eight such lines remain in each section once n = 70 is skipped, so the last
            // one is (800).
            if (article.isEmpty())
                article = "(" + QByteArray::number(++unreferenced) + ")";
            sqlite3_bind_text(prev, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(prev, 2, current);
            sqlite3_bind_text(prev, 3, article.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(prev, 4, qte);
            sqlite3_bind_text(prev, 5, reinterpret_cast<const char*>(sqlite3_column_text(read, 8)), -1,
                              SQLITE_TRANSIENT);
            sqlite3_bind_double(prev, 6, sqlite3_column_double(read, 9));
            sqlite3_bind_double(prev, 7, sqlite3_column_double(read, 10));
            sqlite3_step(prev);
            sqlite3_reset(prev);
        }
        // SQLite refuses a new binding on a statement that has been stepped and not reset, so the
        // next pass could not bind its estimate code without this.
        sqlite3_reset(read);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* st : {read, tranche, prev})
        sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteLinesToRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// Initialised before main runs, so the pair is known when the benchmarks start. The strings repeat
// the function names and must follow any renaming; 2.0 is the limit on the ratio of the two times.
[[maybe_unused]] const bool compared = bench::comparePair({"BM_GenereSuivi", {"BM_RawSqliteLinesToRows"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
