#include "core/tables/Tables.h"
#include "links/transfer/TransferRun.h"
#include "links/transfer/TransferWriter.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/OnePassCache.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/files/TextCodec.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/ProcessMemory.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <stdexcept>
#include <vector>

// Transferring 10,000 invoices of 20 lines into a BR_ file, next to a bare
// loop that reads the same lines, writes as many bytes and the same rows;
// the peak resident memory of each side is given with the ratio.
// TRANSFER_BENCH_INVOICES sets another number of invoices.
namespace {

// Fewer in a smoke run, which asks only whether both sides run and agree.
int invoiceCount()
{
    static const int count = qEnvironmentVariableIsSet("TRANSFER_BENCH_INVOICES") ? qEnvironmentVariableIntValue("TRANSFER_BENCH_INVOICES")
                             : bench::smokeRun()               ? 500
                                                               : 10000;
    return count;
}
constexpr int kLines = 20;
// Per invoice: the customer, two revenue accounts and one VAT record.
constexpr int kRecordsPerInvoice = 4;
constexpr int kRecordLength = 690;
// Invoices marked per transaction, as the transfer does.
constexpr size_t kBatch = 500;

QString code(int i)
{
    return QStringLiteral("F%1").arg(i, 7, 10, QLatin1Char('0'));
}

struct Company : bench::CompanyFile {
    Company()
        : CompanyFile({"Facture", "FactureLigne", "FacturePoste", "Client", "Tva", "DefSteCompta", "HistoCompte"})
    {
        auto db = dao::OpenDatabase(path);
        db->BeginTrans();
        db->Execute(QStringLiteral("INSERT INTO Tva (Code, Taux, CompteTvaCol) VALUES (1, 20, '445710000')"));
        auto h = db->OpenRecordset(QStringLiteral("Facture"), dao::dbOpenTable);
        auto l = db->OpenRecordset(QStringLiteral("FactureLigne"), dao::dbOpenTable);
        for (int i = 0; i < invoiceCount(); ++i) {
            h->AddNew();
            h->Fields(QStringLiteral("Code")).SetValue(code(i));
            h->Fields(QStringLiteral("Date")).SetValue(QDateTime(QDate(2026, 3, 1 + i % 28), QTime()));
            h->Fields(QStringLiteral("Nom")).SetValue(QStringLiteral("Client de démonstration"));
            h->Fields(QStringLiteral("CalculEuro")).SetValue(true);
            h->Fields(QStringLiteral("HT1")).SetValue(2000.0);
            h->Fields(QStringLiteral("HTNet1")).SetValue(2000.0);
            h->Fields(QStringLiteral("TVA1")).SetValue(400.0);
            h->Fields(QStringLiteral("TotalHTNet")).SetValue(2000.0);
            h->Fields(QStringLiteral("TotalTVA")).SetValue(400.0);
            h->Fields(QStringLiteral("TotalTTC")).SetValue(2400.0);
            h->Update();
            for (int n = 0; n < kLines; ++n) {
                l->AddNew();
                l->Fields(QStringLiteral("Code")).SetValue(code(i));
                l->Fields(QStringLiteral("NumLig")).SetValue(n + 1);
                l->Fields(QStringLiteral("Type")).SetValue(n % 2 ? QStringLiteral("M") : QStringLiteral("F"));
                l->Fields(QStringLiteral("NivTr")).SetValue(1);
                l->Fields(QStringLiteral("Qte")).SetValue(2.0);
                l->Fields(QStringLiteral("PvNetEuro")).SetValue(50.0);
                l->Fields(QStringLiteral("Tva")).SetValue(1);
                l->Fields(QStringLiteral("Compte")).SetValue(n % 2 ? QStringLiteral("706000000")
                                                                    : QStringLiteral("704000000"));
                l->Update();
            }
        }
        db->CommitTrans();
        QDir().mkpath(dir.filePath(QStringLiteral("Compta")));
    }
};

Company& company()
{
    static Company c;
    return c;
}

void exec(sqlite3* db, const QByteArray& sql)
{
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Each side starts from invoices never transferred.
void untransferred()
{
    sqlite3* db = bench::openRawSqlite(company().path);
    exec(db, "BEGIN; UPDATE Facture SET TransCompta = 0; DELETE FROM HistoCompte; COMMIT");
    sqlite3_close(db);
}

// False, the run marked failed, when the other side left other tables.
bool sameTables(benchmark::State& state, const char* side)
{
    return bench::sameTablesAsOtherSide(state, "transfer", side,
                                        bench::tablesDigest(company().path, {"Facture", "HistoCompte"}));
}

void BM_TransferSalesJournal(benchmark::State& state)
{
    std::shared_ptr<dao::Database> db = OuvreBase({company().path});
    setCompanyDatabase(db);
    accountingtransfer::TransferRequest request;
    request.start = QDate(2026, 3, 1);
    request.end = QDate(2026, 3, 31);
    request.salesJournal = QStringLiteral("VT");
    request.again = true;
    request.folder = company().dir.filePath(QStringLiteral("Compta")) + QLatin1Char('/');
    request.target = 3;
    const QString file = request.folder + QStringLiteral("BR_VT.DAT");
    bench::PeakMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        untransferred();
        memory.start();
        state.ResumeTiming();
        QFile::remove(file);
        accountingtransfer::TransferWriter writer;
        accountingtransfer::TransferRun run(writer, nullptr);
        const int records = run.run(request);
        state.PauseTiming();
        memory.stop();
        if (records != invoiceCount() * kRecordsPerInvoice) {
            state.SkipWithError(QStringLiteral("%1 records written").arg(records).toUtf8().constData());
            break;
        }
        if (!sameTables(state, "program"))
            break;
        state.ResumeTiming();
    }
    memory.report(state);
    setCompanyDatabase(nullptr);
    FermeBase(db);
}
BENCHMARK(BM_TransferSalesJournal)->Unit(benchmark::kMillisecond)->Iterations(1);

// One record of the file as the transfer lays it out: blank, then the piece,
// the account filled with zeros, the date, the label and the amount in its
// column, in Windows-1252.
QByteArray formattedRecord(const QByteArray& piece, const QString& account, const QDate& date, const QString& label,
                           double amount, bool debit)
{
    QString text(kRecordLength, QLatin1Char(' '));
    const auto place = [&text](int start, int width, const QString& content) {
        text.replace(start - 1, width, content.leftJustified(width, QLatin1Char(' '), true));
    };
    place(1, 8, QString::fromLatin1(piece));
    place(9, 9, account.leftJustified(9, QLatin1Char('0'), true));
    place(18, 6, date.toString(QStringLiteral("ddMMyy")));
    place(26, 30, label);
    const QString figure = QString::number(amount, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    text.replace(debit ? 55 : 70, 15, figure.rightJustified(15, QLatin1Char(' '), true));
    place(646, 43, QStringLiteral("E"));
    text.replace(688, 2, QStringLiteral("\r\n"));
    return files::toWindows1252(text);
}

// Both sides: read each invoice of the month and its lines, append its four
// records to the file, formatted, then per 500 invoices, in one transaction, replace
// their revenue per account in HistoCompte and mark them transferred; the
// company's last transfer date last. The tables they leave are compared.
void BM_BareReadAndWrite(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(company().path);
    // The transfer reads through a small cache: so does this side.
    bench::execRaw(db, ("PRAGMA cache_size=" + std::to_string(dao::OnePassCache::kPages)).c_str());
    const QString file = company().dir.filePath(QStringLiteral("Compta/bare.dat"));
    bench::PeakMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        untransferred();
        memory.start();
        state.ResumeTiming();
        QFile out(file);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        sqlite3_stmt* invoices = nullptr;
        sqlite3_stmt* lines = nullptr;
        sqlite3_stmt* history = nullptr;
        sqlite3_prepare_v2(db, "SELECT Code, Nom, TotalTTC, Date FROM Facture ORDER BY Date, Code", -1, &invoices,
                           nullptr);
        sqlite3_prepare_v2(db, "SELECT Type, Qte, PvNetEuro, Tva, Compte FROM FactureLigne WHERE Code = ? ORDER BY NumLig",
                           -1, &lines, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO HistoCompte (Code, Compte, Cumul) VALUES (?, ?, ?)", -1, &history, nullptr);
        struct Marked {
            QByteArray code;
            std::map<QByteArray, double> revenue;
        };
        std::vector<Marked> batch;
        auto commit = [&] {
            if (batch.empty())
                return;
            QByteArray list = "(";
            for (const Marked& m : batch)
                list += (list.size() > 1 ? ",'" : "'") + m.code + '\'';
            list += ')';
            exec(db, "BEGIN IMMEDIATE");
            exec(db, "DELETE FROM HistoCompte WHERE Code IN " + list);
            for (const Marked& m : batch)
                for (const auto& [account, cumul] : m.revenue) {
                    sqlite3_bind_text(history, 1, m.code.constData(), int(m.code.size()), SQLITE_STATIC);
                    sqlite3_bind_text(history, 2, account.constData(), int(account.size()), SQLITE_STATIC);
                    sqlite3_bind_double(history, 3, cumul);
                    sqlite3_step(history);
                    sqlite3_reset(history);
                }
            exec(db, "UPDATE Facture SET TransCompta = -1 WHERE Code IN " + list);
            exec(db, "COMMIT");
            batch.clear();
        };
        while (sqlite3_step(invoices) == SQLITE_ROW) {
            Marked m;
            m.code = reinterpret_cast<const char*>(sqlite3_column_text(invoices, 0));
            sqlite3_bind_text(lines, 1, m.code.constData(), int(m.code.size()), SQLITE_STATIC);
            while (sqlite3_step(lines) == SQLITE_ROW)
                m.revenue[reinterpret_cast<const char*>(sqlite3_column_text(lines, 4))] +=
                    sqlite3_column_double(lines, 1) * sqlite3_column_double(lines, 2);
            sqlite3_reset(lines);
            const QDate date = QDate::fromJulianDay(qint64(sqlite3_column_double(invoices, 3) + 0.5));
            const QString label = QStringLiteral("Facture ") + QString::fromLatin1(m.code) + QLatin1Char(' ')
                                  + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(invoices, 1)));
            const double ttc = sqlite3_column_double(invoices, 2);
            double net = 0;
            out.write(formattedRecord(m.code, QStringLiteral("411"), date, label, ttc, true));
            for (const auto& [account, cumul] : m.revenue) {
                out.write(formattedRecord(m.code, QString::fromLatin1(account), date, label, cumul, false));
                net += cumul;
            }
            out.write(formattedRecord(m.code, QStringLiteral("44571"), date, label, ttc - net, false));
            batch.push_back(std::move(m));
            if (batch.size() >= kBatch)
                commit();
        }
        commit();
        sqlite3_finalize(history);
        sqlite3_finalize(lines);
        sqlite3_finalize(invoices);
        out.close();
        exec(db, "UPDATE DefSteCompta SET datederntrans = julianday('now')");
        state.PauseTiming();
        memory.stop();
        if (!sameTables(state, "raw"))
            break;
        state.ResumeTiming();
    }
    memory.report(state);
    sqlite3_close(db);
}
BENCHMARK(BM_BareReadAndWrite)->Unit(benchmark::kMillisecond)->Iterations(1);

[[maybe_unused]] const bool compared = bench::comparePair({"BM_TransferSalesJournal", {"BM_BareReadAndWrite"}, 3.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
