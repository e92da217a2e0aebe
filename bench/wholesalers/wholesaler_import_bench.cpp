/*
 * Times the import of a fixed-width tariff through the program's import classes against
 * hand-written SQLite statements, and checks that both leave the same tables. The library file is
 * built once with its tariff and copied aside; each run first restores that copy with the timer
 * paused, since an import changes the rows it meets. The program side describes the line layout as
 * a format for importeSimple, while the raw side cuts the same columns itself and repeats the
 * price sums. The rates, discount and codes therefore stand in several places and have to change
 * together.
 */
#include "catalogues/wholesalers/ArticleTarif.h"
#include "catalogues/wholesalers/ImportGrossiste.h"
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
#include <QDate>
#include <QFile>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// A tariff of 100,000 lines into a library of 1,000,000 supplies, half of
// the lines new articles and half updates of articles of the supplier,
// next to prepared SQLite statements doing the same reads and writes with
// the commits of the program's batches.
namespace {

// WHOLESALER_BENCH_LINES sets the number of lines (the library ten times
// as many supplies); a smoke run, which asks only whether both sides run
// and agree, takes 2,000: two batches still.
int lineCount()
{
    // Text that is not a number reads as 0, which gives an empty tariff and no supplies.
    if (qEnvironmentVariableIsSet("WHOLESALER_BENCH_LINES"))
        return qEnvironmentVariableIntValue("WHOLESALER_BENCH_LINES");
    return bench::smokeRun() ? 2000 : 100000;
}

// Pads to seven digits: 42 gives A0000042, eight characters that exactly fill the first field of a
// tariff line.
QByteArray articleCode(int i)
{
    return QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')).toLatin1();
}

struct Library : bench::CompanyFile {
    Library()
        : CompanyFile({"ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul", "ElementStock",
                       "ElementPrixAchat", "FamilleArticle", "Fournisseur", "Grossiste"}),
          tariff(dir.filePath(QStringLiteral("TARIF.TXT"))), pristine(dir.filePath(QStringLiteral("Pristine.mdb")))
    {
        sqlite3* db = bench::openRawSqlite(path);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "INSERT INTO Fournisseur (Code, Nom) VALUES ('F001', 'Grossiste')", nullptr, nullptr, nullptr);
        // The tariff lines carry family ABC, so the importer's lookup finds this 20 % discount;
        // the raw side has it written into its sums.
        sqlite3_exec(db, "INSERT INTO Grossiste (Type, Famille, Remise) VALUES ('HAMMEL.', 'ABC', 20)", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* art = nullptr;
        // The prices agree with the purchase row below: 50 less 20 % is 40, 40 plus the Fg of 10 %
        // is 44, and 40 * 1.32 is 52.8.
        sqlite3_prepare_v2(db,
                           "INSERT INTO ElementArt (Code, Type, PA, Fg, Pr, Ben, coef, Pv, NumPA, CodeFour, Famille)"
                           " VALUES (?, 'F', 40, 10, 44, 20, 1.32, 52.8, 1, 'F001', 'TST.')",
                           -1, &art, nullptr);
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO ElementPrixAchat (CodeElem, NumPA, CodeFour, RefElemFour, PAPublic, RemiseFour,"
                           " PaNet) VALUES (?, 1, 'F001', ?, 50, 20, 40)",
                           -1, &row, nullptr);
        sqlite3_stmt* stock = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementStock (CodeElem, PAMP) VALUES (?, 40)", -1, &stock, nullptr);
        // Even codes are in the library; the tariff's odd ones are new.
        for (int i = 0, supplies = 10 * lineCount(); i < supplies; ++i) {
            const QByteArray code = articleCode(2 * i);
            for (sqlite3_stmt* s : {art, row, stock}) {
                sqlite3_bind_text(s, 1, code.constData(), -1, SQLITE_TRANSIENT);
                if (s == row)
                    sqlite3_bind_text(s, 2, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(s);
                sqlite3_reset(s);
            }
        }
        for (sqlite3_stmt* s : {art, row, stock})
            sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Copied after the close, when the rows are committed and this connection no longer holds
        // the file.
        QFile::copy(path, pristine);

        QFile f(tariff);
        f.open(QIODevice::WriteOnly);
        for (int i = 0, lines = lineCount(); i < lines; ++i) {
            const QByteArray code = articleCode(i);
            // Prices are in cents and cycle over 997 values, from 000010000 (100.00) to 000010996
            // (109.96).
            const QByteArray price = QByteArray::number(10000 + i % 997).rightJustified(9, '0');
            // Writes 8 + 20 + 3 + 9 = 40 characters and a line end. Both readers count on these
            // widths, and leftJustified does not cut, so a label longer than 20 would shift the
            // family and price.
            f.write(code.leftJustified(8) + QByteArray("Article ").append(QByteArray::number(i)).leftJustified(20)
                    + "ABC" + price + "\r\n");
        }
    }
    // Back to the library as built.
    void reset()
    {
        // QFile::copy does not overwrite, so the changed file has to go first. Call this before a
        // side opens its connection.
        QFile::remove(path);
        QFile::copy(pristine, path);
    }

    QString tariff;
    QString pristine;
};

Library& library()
{
    static Library l;
    return l;
}

// False, the run marked failed, when the other side left other rows.
bool sameTables(benchmark::State& state, const char* side)
{
    if (qEnvironmentVariableIsSet("WHOLESALER_BENCH_KEEP"))
        QFile::copy(library().path, qEnvironmentVariable("WHOLESALER_BENCH_KEEP") + QLatin1Char('.') + QLatin1String(side));
    // OuvrageRecalcul is compared although the raw side never writes it, so the two agree only if
    // the program leaves it as the library had it.
    const QByteArray digest =
        bench::tablesDigest(library().path, {"ElementArt", "ElementPrixAchat", "ElementStock", "OuvrageRecalcul"});
    return bench::sameTablesAsOtherSide(state, "tariff", side, digest);
}

class NoProgress : public wholesalers::SuiviImport {
public:
    void debut(const QString&, qint64, const QString&, const QString&) override {}
    bool pas(qint64) override { return true; }
    void fin() override {}
};

void BM_ImportTarif(benchmark::State& state)
{
    modal::ScopedResponder<messages::MessageRequest> silent([](const messages::MessageRequest&) { return 1; });
    setCompanySettingsPath(library().dir.filePath(QStringLiteral("Ste.ini")));
    setSharedSettingsPath(library().dir.filePath(QStringLiteral("Pradel.ini")));
    // Columns count from 1 here and from 0 on the raw side: pub at 32 is the raw mid(31, 9). Its
    // 100 turns cents into units, 000010005 into 100.05.
    const wholesalers::FormatSimple format{
        QStringLiteral("TARIF.TXT"),
        {{"ref", 1, 8}, {"lib", 9, 20}, {"fam", 29, 3}, {"pub", 32, 9, 100}},
        QStringLiteral("TST."),
        QStringLiteral("Tarif"),
        [](wholesalers::ImportGrossiste& run, const wholesalers::Enregistrement& e) {
            return wholesalers::articleStandard(run, e.texte("ref"), e.texte("lib"), e.valeur("pub"),
                                                run.remises().cherche(e.texte("fam")));
        },
    };
    for (auto _ : state) {
        state.PauseTiming();
        library().reset();
        auto db = OuvreBase({library().path});
        setCompanyDatabase(db);
        wholesalers::WholesalerSettings r;
        r.fournisseur = QStringLiteral("F001");
        r.repertoire = library().dir.path();
        r.prixPublic = false;
        r.conversionOem = false;
        // The values 10, 20 and 1.32 match the Fg, Ben and coef that the raw insert writes for new
        // articles.
        wholesalers::SaisieImport saisie{false, 10, 20, 1.32};
        wholesalers::ValeursSociete societe;
        NoProgress progress;
        state.ResumeTiming();
        {
            // The block ends run while db is still open, since run works on it, and keeps its
            // destruction inside the timed part.
            wholesalers::ImportGrossiste run(*db, wholesalers::grossiste(wholesalers::Hammel), r, saisie, societe,
                                             progress);
            wholesalers::importeSimple(run, format);
            state.counters["written"] = run.ecrits();
        }
        state.PauseTiming();
        setCompanyDatabase(nullptr);
        FermeBase(db);
        if (!sameTables(state, "program"))
            break;
        state.ResumeTiming();
    }
    setCompanySettingsPath(QString());
    setSharedSettingsPath(QString());
}
BENCHMARK(BM_ImportTarif)->Unit(benchmark::kMillisecond)->Iterations(1);

// Owns one prepared statement. The order is bind, step, read the columns, reset: SQLite refuses
// new bindings on a statement that has returned a row and has not been reset.
struct Statement {
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement& text(int i, const QByteArray& v)
    {
        // The value is copied at the bind, so a temporary such as the array made from "F001" may
        // be passed.
        sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& real(int i, double v)
    {
        sqlite3_bind_double(s, i, v);
        return *this;
    }
    // True when a row came.
    bool step()
    {
        // An insert or update gives false when it is done, and an error gives false too.
        const bool row = sqlite3_step(s) == SQLITE_ROW;
        return row;
    }
    void reset() { sqlite3_reset(s); }
    sqlite3_stmt* s = nullptr;
};

// Prices are kept to the cent.
double cents(double v)
{
    return std::round(v * 100) / 100;
}

void BM_ImportRawSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        library().reset();
        state.ResumeTiming();
        sqlite3* db = bench::openRawSqlite(library().path);
        {
            // The statements live in this block so that they are finalized before sqlite3_close,
            // which refuses while one is open.
            Statement work(db, "SELECT 1 FROM ElementOuv WHERE Code = ?");
            Statement article(db, "SELECT NumPA, Fg, coef FROM ElementArt WHERE Code = ?");
            Statement slot(db, "SELECT NumPA FROM ElementPrixAchat WHERE CodeFour = ? AND CodeElem = ?");
            Statement updateRow(db, "UPDATE ElementPrixAchat SET PAPublic = ?, RemiseFour = 20, PaNet = ?"
                                    " WHERE CodeElem = ? AND NumPA = ?");
            Statement updateArticle(db, "UPDATE ElementArt SET PA = ?, Pr = ?, Pv = ?, Unite = 'U',"
                                        " DateDernMAJ = ? WHERE Code = ?");
            Statement addRow(db, "INSERT INTO ElementPrixAchat (CodeElem, NumPA, CodeFour, RefElemFour, PAPublic,"
                                 " RemiseFour, PaNet) VALUES (?, 1, 'F001', ?, ?, 20, ?)");
            Statement hasStock(db, "SELECT 1 FROM ElementStock WHERE CodeElem = ?");
            Statement addStock(db, "INSERT INTO ElementStock (CodeElem, PAMP) VALUES (?, ?)");
            Statement addArticle(db, "INSERT INTO ElementArt (CodeTva, Code, Type, libellestd, Libelle, CompteVente,"
                                     " CompteAchat, Famille, NumPA, PA, Fg, Pr, Ben, coef, Pv, Unite, DateDernMAJ)"
                                     " VALUES (0, ?, 'F', ?, ?, '', '', 'TST.', 1, ?, 10, ?, 20, 1.32, ?, 'U', ?)");
            // Dates are stored as days since 30 December 1899.
            const double today = double(QDate::currentDate().toJulianDay() - QDate(1899, 12, 30).toJulianDay());
            QFile f(library().tariff);
            f.open(QIODevice::ReadOnly);
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            const int lines = lineCount();
            int done = 0;
            while (!f.atEnd()) {
                // The program commits once half the lines are good (the
                // file is then kept whatever follows), then every 2,000.
                if (done >= lines / 2 && (done - lines / 2) % 2000 == 0)
                    sqlite3_exec(db, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
                // Counted before the lookups, so lines left by continue count towards the batches
                // too. With 100,000 lines the commits come after 50,000, 52,000 and so on up to
                // 98,000, then at the end; with 2,000 lines, after 1,000 and at the end.
                ++done;
                const QByteArray l = f.readLine();
                const QByteArray code = l.left(8).trimmed();
                const QByteArray label = l.mid(8, 20).trimmed();
                const double pub = l.mid(31, 9).toDouble() / 100;
                // Takes off the 20 % discount and rounds to the cent: 100.05 * 80 = 8004, so net
                // is 80.04.
                const double net = std::round(pub * 80) / 100;
                // A code found in ElementOuv is left alone: its line is read and counted but
                // writes nothing.
                if (work.text(1, code).step()) {
                    work.reset();
                    continue;
                }
                work.reset();
                if (article.text(1, code).step()) {
                    // Both columns are read before the reset, after which the row is gone.
                    const double fg = sqlite3_column_double(article.s, 1);
                    const double coef = sqlite3_column_double(article.s, 2);
                    article.reset();
                    slot.text(1, "F001").text(2, code).step();
                    const int n = sqlite3_column_int(slot.s, 0);
                    slot.reset();
                    // The update picks its row by code and NumPA, so n, the number of the
                    // article's price row for F001, has to be looked up first.
                    updateRow.real(1, pub).real(2, net).text(3, code).real(4, n).step();
                    updateRow.reset();
                    // With net 80.04, Fg 10 and coef 1.32, Pr becomes 88.04 and Pv 105.65, each
                    // worked out from net and not from the other.
                    updateArticle.real(1, net).real(2, cents(net * (100 + fg) / 100)).real(3, cents(net * coef))
                        .real(4, today).text(5, code).step();
                    updateArticle.reset();
                } else {
                    article.reset();
                    addRow.text(1, code).text(2, code).real(3, pub).real(4, net).step();
                    addRow.reset();
                    if (!hasStock.text(1, code).step()) {
                        addStock.text(1, code).real(2, net).step();
                        addStock.reset();
                    }
                    hasStock.reset();
                    // The factors 1.1 and 1.32 come from the Fg of 10 and the coef written as
                    // literals in the insert, and must follow them.
                    addArticle.text(1, code).text(2, label).text(3, label).real(4, net).real(5, cents(net * 1.1))
                        .real(6, cents(net * 1.32)).real(7, today).step();
                    addArticle.reset();
                }
            }
            // Ends the last batch; without it the close would roll back the lines written since
            // the previous commit.
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
        state.PauseTiming();
        if (!sameTables(state, "raw"))
            break;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

[[maybe_unused]] const bool compared = bench::comparePair({"BM_ImportTarif", {"BM_ImportRawSqlite"}, 1.5});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
