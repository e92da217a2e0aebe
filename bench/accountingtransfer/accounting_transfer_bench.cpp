/*
 * Measures the program's accounting transfer against a hand-written SQLite loop that works on the
 * same company database. The database is filled once, on first use, with invoices whose lines,
 * totals and VAT agree with each other. Each benchmark resets the transfer marks and the history,
 * runs its side under the timer, then has the resulting tables compared with those the other side
 * left. The timer and the memory measurement leave out both the reset and the comparison. As both
 * sides change the same file, the reset has to come before each run.
 */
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

// Transferring a year: 10,000 invoices and credit notes of 20 lines and
// 2,500 supplier invoices of 10 lines into BR_ files, next to a bare loop
// that reads the same lines, writes as many bytes and the same rows; the
// peak resident memory of each side is given with the ratio. Half the lines
// have no account of their own and take their VAT code's. The company
// lives in TMPDIR (a network folder to measure one).
// TRANSFER_BENCH_INVOICES sets another number of invoices.
namespace {

// Fewer in a smoke run, which asks only whether both sides run and agree.
int invoiceCount()
{
    // Read once and kept, since the fixture and the expected record count must rest on the same
    // number. The environment variable wins over the smoke run; a value that is not a number reads
    // as 0 and gives no invoices.
    static const int count = qEnvironmentVariableIsSet("TRANSFER_BENCH_INVOICES") ? qEnvironmentVariableIntValue("TRANSFER_BENCH_INVOICES")
                             : bench::smokeRun()               ? 500
                                                               : 10000;
    return count;
}
int supplierInvoiceCount()
{
    // Whole division: 10,000 invoices give 2,500 supplier invoices, 500 give 125, and fewer than
    // four give none.
    return invoiceCount() / 4;
}
// A multiple of four, so that the four revenue accounts share the lines equally: 5 lines of 2 x 50
// each, thus 500 per account and 2,000 per invoice.
constexpr int kLines = 20;
constexpr int kSupplierLines = 10;
constexpr int kCustomers = 50;
constexpr int kSuppliers = 20;
// Per invoice: the customer, four revenue accounts (two of the lines, two of
// the VAT code) and one VAT record.
constexpr int kRecordsPerInvoice = 6;
// Per supplier invoice: the supplier, two expense accounts, one VAT record.
constexpr int kRecordsPerSupplierInvoice = 4;
// Every fifth invoice and every seventh supplier invoice is a credit note.
bool creditNote(int i) { return i % 5 == 4; }
// A credit note keeps the same positive amounts as an invoice. Only the flag set from here tells
// them apart, and the records then swap their debit and credit columns.
bool supplierCreditNote(int i) { return i % 7 == 6; }
// Counts the closing line break, which takes the last two positions.
constexpr int kRecordLength = 690;
// Invoices marked per transaction, as the transfer does.
constexpr size_t kBatch = 500;

// Leading zeros make text order the same as numeric order, and the result fills the eight columns
// of the piece exactly: 42 gives F0000042.
QString code(int i)
{
    return QStringLiteral("F%1").arg(i, 7, 10, QLatin1Char('0'));
}

QString supplierCode(int i)
{
    return QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0'));
}

struct Company : bench::CompanyFile {
    Company()
        : CompanyFile({"Facture", "FactureLigne", "FacturePoste", "Client", "Tva", "DefSteCompta", "HistoCompte",
                       "FactureFour", "FactureFourLigne", "Fournisseur"})
    {
        auto db = dao::OpenDatabase(path);
        // One transaction holds the whole fill, 237,500 header and line rows at full size, instead
        // of a commit per row.
        db->BeginTrans();
        // The one VAT code used by the lines. Lines without an account fall back on its accounts,
        // and its rate of 20 agrees with the fixed totals below: 400 on 2,000 and 200 on 1,000.
        db->Execute(QStringLiteral("INSERT INTO Tva (Code, Taux, CompteTvaCol, CompteTvaDed, CompteVenteF, CompteMO, "
                                   "CompteAchatF) VALUES (1, 20, '445710000', '445660000', '701100000', "
                                   "'706100000', '607100000')"));
        // A single arg call fills each %1 of the statement, so customer 7 is C007 with account
        // 411C007.
        for (int i = 0; i < kCustomers; ++i)
            db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom, Compte) VALUES ('C%1', 'Client %1', '411C%1')")
                            .arg(i, 3, 10, QLatin1Char('0')));
        for (int i = 0; i < kSuppliers; ++i)
            db->Execute(QStringLiteral("INSERT INTO Fournisseur (Code, Nom, Compte) VALUES ('S%1', 'Fournisseur %1', "
                                       "'401S%1')")
                            .arg(i, 3, 10, QLatin1Char('0')));
        auto h = db->OpenRecordset(QStringLiteral("Facture"), dao::dbOpenTable);
        auto l = db->OpenRecordset(QStringLiteral("FactureLigne"), dao::dbOpenTable);
        for (int i = 0; i < invoiceCount(); ++i) {
            h->AddNew();
            h->Fields(QStringLiteral("Code")).SetValue(code(i));
            // Days 1 to 28 in turn, so that the date exists and falls within the month asked for:
            // i = 30 gives 3 March.
            h->Fields(QStringLiteral("Date")).SetValue(QDateTime(QDate(2026, 3, 1 + i % 28), QTime()));
            h->Fields(QStringLiteral("Nom")).SetValue(QStringLiteral("Client de démonstration"));
            h->Fields(QStringLiteral("CodeClient"))
                .SetValue(QStringLiteral("C%1").arg(i % kCustomers, 3, 10, QLatin1Char('0')));
            h->Fields(QStringLiteral("Avoir")).SetValue(creditNote(i));
            h->Fields(QStringLiteral("CalculEuro")).SetValue(true);
            // These totals must stay equal to what the lines add up to, 20 x 2 x 50 = 2,000,
            // because the bare side gets the VAT as the total less the revenue of the lines.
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
                // Remainders 0 and 1 get an account of their own, 704000000 and 706000000.
                // Remainders 2 and 3 stay empty and fall back on the VAT code, 701100000 for type
                // F and 706100000 for type M. This gives the four revenue records counted per
                // invoice.
                if (n % 4 < 2)
                    l->Fields(QStringLiteral("Compte")).SetValue(n % 2 ? QStringLiteral("706000000")
                                                                        : QStringLiteral("704000000"));
                l->Update();
            }
        }
        auto fh = db->OpenRecordset(QStringLiteral("FactureFour"), dao::dbOpenTable);
        auto fl = db->OpenRecordset(QStringLiteral("FactureFourLigne"), dao::dbOpenTable);
        for (int i = 0; i < supplierInvoiceCount(); ++i) {
            fh->AddNew();
            fh->Fields(QStringLiteral("Code")).SetValue(supplierCode(i));
            fh->Fields(QStringLiteral("Date")).SetValue(QDateTime(QDate(2026, 3, 1 + i % 28), QTime()));
            // The header gets a supplier code but no Nom, so the bare side has to take the name
            // from the supplier for its label.
            fh->Fields(QStringLiteral("CodeFou"))
                .SetValue(QStringLiteral("S%1").arg(i % kSuppliers, 3, 10, QLatin1Char('0')));
            fh->Fields(QStringLiteral("Avoir")).SetValue(supplierCreditNote(i));
            fh->Fields(QStringLiteral("CalculEuro")).SetValue(true);
            // Agrees with the lines: 10 x 1 x 100 = 1,000, plus 20 % makes 1,200.
            fh->Fields(QStringLiteral("TotalHT")).SetValue(1000.0);
            fh->Fields(QStringLiteral("TotalTVA")).SetValue(200.0);
            fh->Fields(QStringLiteral("TotalTTC")).SetValue(1200.0);
            fh->Fields(QStringLiteral("TotalNet")).SetValue(1200.0);
            fh->Update();
            for (int n = 0; n < kSupplierLines; ++n) {
                fl->AddNew();
                fl->Fields(QStringLiteral("Code")).SetValue(supplierCode(i));
                fl->Fields(QStringLiteral("NumLig")).SetValue(n + 1);
                fl->Fields(QStringLiteral("Qte")).SetValue(1.0);
                fl->Fields(QStringLiteral("PA")).SetValue(100.0);
                fl->Fields(QStringLiteral("CodeTva")).SetValue(1);
                // Odd lines carry 601000000 and even ones take the VAT code's 607100000, so each
                // of the two expense accounts gets 500.
                if (n % 2)
                    fl->Fields(QStringLiteral("Compte")).SetValue(QStringLiteral("601000000"));
                fl->Update();
            }
        }
        db->CommitTrans();
        // Both sides write their files here, and opening a QFile for writing does not create a
        // missing folder.
        QDir().mkpath(dir.filePath(QStringLiteral("Compta")));
    }
};

Company& company()
{
    // Built at the first call and shared from then on. Both benchmarks make that call before their
    // timed loop, so the fill is not measured.
    static Company c;
    return c;
}

void exec(sqlite3* db, const QByteArray& sql)
{
    // Takes several statements separated by semicolons, but no bound values. A failure becomes an
    // exception carrying SQLite's message.
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Each side starts from invoices never transferred.
void untransferred()
{
    sqlite3* db = bench::openRawSqlite(company().path);
    // Empties the history as well as the marks, so that what the comparison finds in it comes from
    // the run just made. The last transfer date in DefSteCompta is left alone: it follows the
    // clock and is not compared.
    exec(db, "BEGIN; UPDATE Facture SET TransCompta = 0; UPDATE FactureFour SET TransCompta = 0; "
             "DELETE FROM HistoCompte; COMMIT");
    sqlite3_close(db);
}

// False, the run marked failed, when the other side left other tables.
bool sameTables(benchmark::State& state, const char* side)
{
    return bench::sameTablesAsOtherSide(state, "transfer", side,
                                        bench::tablesDigest(company().path, {"Facture", "FactureFour", "HistoCompte"}));
}

void BM_TransferYear(benchmark::State& state)
{
    // The run below is handed no database, so the company's has to be opened and set before it
    // starts.
    std::shared_ptr<dao::Database> db = OuvreBase({company().path});
    setCompanyDatabase(db);
    accountingtransfer::TransferRequest request;
    request.start = QDate(2026, 3, 1);
    request.end = QDate(2026, 3, 31);
    request.salesJournal = QStringLiteral("VT");
    request.purchaseJournal = QStringLiteral("AC");
    request.again = true;
    request.folder = company().dir.filePath(QStringLiteral("Compta")) + QLatin1Char('/');
    request.target = 3;
    // The names follow the two journal codes given above, VT and AC; changing a journal means
    // changing its file here.
    const QStringList files{request.folder + QStringLiteral("BR_VT.DAT"), request.folder + QStringLiteral("BR_AC.DAT")};
    bench::PeakMemory memory;
    for (auto _ : state) {
        // The reset goes untimed, and the memory measurement starts after it so that its peak does
        // not count.
        state.PauseTiming();
        untransferred();
        memory.start();
        state.ResumeTiming();
        // Files of an earlier run go first, so that the transfer starts without them.
        for (const QString& file : files)
            QFile::remove(file);
        accountingtransfer::TransferWriter writer;
        accountingtransfer::TransferRun run(writer, nullptr);
        const int records = run.run(request);
        state.PauseTiming();
        memory.stop();
        // At full size 10,000 x 6 + 2,500 x 4 = 70,000 records; in a smoke run 500 x 6 + 125 x 4 =
        // 3,500. SkipWithError does not leave the loop body by itself, hence the break.
        if (records != invoiceCount() * kRecordsPerInvoice + supplierInvoiceCount() * kRecordsPerSupplierInvoice) {
            state.SkipWithError(QStringLiteral("%1 records written").arg(records).toUtf8().constData());
            break;
        }
        if (!sameTables(state, "program"))
            break;
        state.ResumeTiming();
    }
    memory.report(state);
    // Unset before the close, so that the program is not left with a closed database as its
    // current one.
    setCompanyDatabase(nullptr);
    FermeBase(db);
}
BENCHMARK(BM_TransferYear)->Unit(benchmark::kMillisecond)->Iterations(1);

// One record of the file as the transfer lays it out: blank, then the piece,
// the account filled with zeros, the date, the label and the amount in its
// column, in Windows-1252.
QByteArray formattedRecord(const QByteArray& piece, const QString& account, const QDate& date, const QString& label,
                           double amount, bool debit)
{
    // Starting from a full line of blanks, each field overwrites its own columns, and those not
    // named stay blank.
    QString text(kRecordLength, QLatin1Char(' '));
    // Takes a column counted from 1. Content is padded or cut to the exact width, so a replacement
    // never shifts the columns after it: the 40 characters of "Facture F0000042 Client de
    // démonstration" are cut to "Facture F0000042 Client de dém" in the 30 of the label.
    const auto place = [&text](int start, int width, const QString& content) {
        text.replace(start - 1, width, content.leftJustified(width, QLatin1Char(' '), true));
    };
    place(1, 8, QString::fromLatin1(piece));
    // Zeros are added on the right: 411 gives 411000000 and 411C007 gives 411C00700.
    place(9, 9, account.leftJustified(9, QLatin1Char('0'), true));
    place(18, 6, date.toString(QStringLiteral("ddMMyy")));
    place(26, 30, label);
    const QString figure = QString::number(amount, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    // Here the position counts from 0, unlike in place: a debit fills columns 56 to 70, a credit
    // 71 to 85. An amount of 2400 reads 2400,00 against the right edge.
    text.replace(debit ? 55 : 70, 15, figure.rightJustified(15, QLatin1Char(' '), true));
    place(646, 43, QStringLiteral("E"));
    // Also counted from 0: the field before ends at column 688, so the line break takes 689 and
    // 690 and the length stays that of the constant.
    text.replace(688, 2, QStringLiteral("\r\n"));
    return files::toWindows1252(text);
}

// Both sides: read each invoice of the month and its lines, append its
// records to the file, formatted, then per 500 invoices, in one transaction,
// replace their revenue per account in HistoCompte and mark them
// transferred; then the supplier invoices the same way, without history;
// the company's last transfer date last. The accounts that do not change
// during the run (VAT codes, customers, suppliers) are read once. The tables
// they leave are compared.
void BM_BareReadAndWrite(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(company().path);
    // The transfer reads through a small cache: so does this side.
    bench::execRaw(db, ("PRAGMA cache_size=" + std::to_string(dao::OnePassCache::kPages)).c_str());
    // File names of its own, so this side does not overwrite the files of the transfer.
    const QString salesFile = company().dir.filePath(QStringLiteral("Compta/bare_vt.dat"));
    const QString purchasesFile = company().dir.filePath(QStringLiteral("Compta/bare_ac.dat"));
    bench::PeakMemory memory;
    // Copies the value, because SQLite's pointer does not outlive the next step, reset or
    // finalize. A NULL column gives an empty array, which the tests for a missing account or name
    // rely on.
    const auto text = [](sqlite3_stmt* s, int column) {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
    };
    const auto accounts = [&](const char* sql) {
        std::map<QByteArray, QByteArray> map;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            map[text(s, 0)] = text(s, 1);
        sqlite3_finalize(s);
        return map;
    };
    for (auto _ : state) {
        state.PauseTiming();
        untransferred();
        memory.start();
        state.ResumeTiming();
        struct VatAccounts {
            QString supplies, labour, purchases, collected, deductible;
        };
        std::map<int, VatAccounts> vat;
        {
            // The columns after Code must keep the order of the fields in VatAccounts, which are
            // filled by position.
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "SELECT Code, CompteVenteF, CompteMO, CompteAchatF, CompteTvaCol, CompteTvaDed FROM Tva",
                               -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW)
                vat[sqlite3_column_int(s, 0)] = {QString::fromUtf8(text(s, 1)), QString::fromUtf8(text(s, 2)),
                                                 QString::fromUtf8(text(s, 3)), QString::fromUtf8(text(s, 4)),
                                                 QString::fromUtf8(text(s, 5))};
            sqlite3_finalize(s);
        }
        const std::map<QByteArray, QByteArray> customers = accounts("SELECT Code, Compte FROM Client");
        // Keeps the account first and the name second; the name serves the labels of invoices
        // whose header has none.
        const std::map<QByteArray, std::pair<QByteArray, QByteArray>> suppliers = [&] {
            std::map<QByteArray, std::pair<QByteArray, QByteArray>> map;
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "SELECT Code, Compte, Nom FROM Fournisseur", -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW)
                map[text(s, 0)] = {text(s, 1), text(s, 2)};
            sqlite3_finalize(s);
            return map;
        }();
        QFile out(salesFile);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        sqlite3_stmt* invoices = nullptr;
        sqlite3_stmt* lines = nullptr;
        sqlite3_stmt* history = nullptr;
        // No filter on date or mark is needed: the fixture dates each invoice within the month,
        // and the reset has just cleared the marks.
        sqlite3_prepare_v2(db, "SELECT Code, Nom, TotalTTC, Date, Avoir, CodeClient FROM Facture ORDER BY Date, Code",
                           -1, &invoices, nullptr);
        sqlite3_prepare_v2(db, "SELECT Type, Qte, PvNetEuro, Tva, Compte FROM FactureLigne WHERE Code = ? ORDER BY NumLig",
                           -1, &lines, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO HistoCompte (Code, Compte, Cumul) VALUES (?, ?, ?)", -1, &history, nullptr);
        // What an invoice must keep until its batch is written: its code and its revenue per
        // account. The map also merges lines of the same account and gives the records in account
        // order.
        struct Marked {
            QByteArray code;
            std::map<QString, double> revenue;
        };
        std::vector<Marked> batch;
        // Builds a list such as ('F0000000','F0000001'). A size above 1 means a code already
        // follows the bracket, so a comma is due. Callers return early on an empty batch.
        const auto inList = [](const std::vector<Marked>& marked) {
            QByteArray list = "(";
            for (const Marked& m : marked)
                list += (list.size() > 1 ? ",'" : "'") + m.code + '\'';
            return list + ')';
        };
        // Writes the waiting batch and empties it. With 10,000 invoices the loop commits 20 full
        // batches and the call after it finds nothing to do; with 750 that last call writes the
        // remaining 250.
        auto commit = [&] {
            if (batch.empty())
                return;
            const QByteArray list = inList(batch);
            // Takes the write lock at once. The query over the invoices is still open on this
            // connection, which SQLite allows while a transaction commits.
            exec(db, "BEGIN IMMEDIATE");
            // Deleting first makes the inserts replace the rows of these invoices instead of
            // adding to them.
            exec(db, "DELETE FROM HistoCompte WHERE Code IN " + list);
            for (const Marked& m : batch)
                for (const auto& [account, cumul] : m.revenue) {
                    const QByteArray a = account.toUtf8();
                    // The code lives on in the batch after the step, so SQLite may use it in
                    // place. The account's bytes last only for this turn of the loop, so they are
                    // copied.
                    sqlite3_bind_text(history, 1, m.code.constData(), int(m.code.size()), SQLITE_STATIC);
                    sqlite3_bind_text(history, 2, a.constData(), int(a.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_double(history, 3, cumul);
                    sqlite3_step(history);
                    // A statement that has been stepped must be reset before new values can be
                    // bound to it.
                    sqlite3_reset(history);
                }
            exec(db, "UPDATE Facture SET TransCompta = -1 WHERE Code IN " + list);
            exec(db, "COMMIT");
            batch.clear();
        };
        while (sqlite3_step(invoices) == SQLITE_ROW) {
            Marked m;
            m.code = text(invoices, 0);
            sqlite3_bind_text(lines, 1, m.code.constData(), int(m.code.size()), SQLITE_STATIC);
            while (sqlite3_step(lines) == SQLITE_ROW) {
                QString account = QString::fromUtf8(text(lines, 4));
                // The line's own account comes first; without one, type M takes the VAT code's
                // labour account and any other type the supplies account.
                if (account.isEmpty()) {
                    const VatAccounts& v = vat[sqlite3_column_int(lines, 3)];
                    account = text(lines, 0) == "M" ? v.labour : v.supplies;
                }
                // Each line adds 2 x 50 = 100, so the five lines of an account reach 500.
                m.revenue[account] += sqlite3_column_double(lines, 1) * sqlite3_column_double(lines, 2);
            }
            sqlite3_reset(lines);
            const bool credit = sqlite3_column_int(invoices, 4) != 0;
            // Julian days begin at noon, so a date at midnight ends in .5, and adding 0.5 gives
            // the day number QDate expects: 2461100.5 becomes 2461101, 1 March 2026.
            const QDate date = QDate::fromJulianDay(qint64(sqlite3_column_double(invoices, 3) + 0.5));
            const QString label = (credit ? QStringLiteral("Avoir ") : QStringLiteral("Facture "))
                                  + QString::fromLatin1(m.code) + QLatin1Char(' ') + QString::fromUtf8(text(invoices, 1));
            const double ttc = sqlite3_column_double(invoices, 2);
            const auto customer = customers.find(text(invoices, 5));
            double net = 0;
            // The customer takes the whole total, in debit for an invoice and in credit for a
            // credit note; the records after it go to the other side. A customer not found falls
            // back on 411.
            out.write(formattedRecord(m.code, customer == customers.end() ? QStringLiteral("411")
                                                                            : QString::fromUtf8(customer->second),
                                      date, label, ttc, !credit));
            for (const auto& [account, cumul] : m.revenue) {
                out.write(formattedRecord(m.code, account, date, label, cumul, credit));
                net += cumul;
            }
            // The VAT is what remains of the total, 2,400 - 2,000 = 400, so the piece balances:
            // 2,400 against 4 x 500 + 400. The account is that of VAT code 1, the one the fixture
            // uses.
            out.write(formattedRecord(m.code, vat[1].collected, date, label, ttc - net, credit));
            // The invoice is moved into the batch, so nothing may read m after this.
            batch.push_back(std::move(m));
            if (batch.size() >= kBatch)
                commit();
        }
        commit();
        // The pointers of the invoice and line queries are used again for the supplier invoices,
        // so their statements are finalized first.
        sqlite3_finalize(history);
        sqlite3_finalize(lines);
        sqlite3_finalize(invoices);
        out.close();

        QFile purchases(purchasesFile);
        purchases.open(QIODevice::WriteOnly | QIODevice::Truncate);
        sqlite3_prepare_v2(db, "SELECT Code, Nom, CodeFou, TotalNet, TotalTVA, Date, Avoir FROM FactureFour "
                               "ORDER BY Date, Code",
                           -1, &invoices, nullptr);
        sqlite3_prepare_v2(db, "SELECT Qte, PA, CodeTva, Compte FROM FactureFourLigne WHERE Code = ? ORDER BY NumLig", -1,
                           &lines, nullptr);
        // The counterpart of commit for supplier invoices: it only sets the marks, as purchases
        // have no revenue history. It uses the same batch, which the last commit left empty.
        auto mark = [&] {
            if (batch.empty())
                return;
            exec(db, "BEGIN IMMEDIATE");
            exec(db, "UPDATE FactureFour SET TransCompta = -1 WHERE Code IN " + inList(batch));
            exec(db, "COMMIT");
            batch.clear();
        };
        while (sqlite3_step(invoices) == SQLITE_ROW) {
            Marked m;
            m.code = text(invoices, 0);
            sqlite3_bind_text(lines, 1, m.code.constData(), int(m.code.size()), SQLITE_STATIC);
            double vatTotal = 0;
            while (sqlite3_step(lines) == SQLITE_ROW) {
                QString account = QString::fromUtf8(text(lines, 3));
                const int code = sqlite3_column_int(lines, 2);
                if (account.isEmpty())
                    account = vat[code].purchases;
                const double amount = sqlite3_column_double(lines, 0) * sqlite3_column_double(lines, 1);
                m.revenue[account] += amount;
                // The rate is fixed at that of VAT code 1, whatever the line's code: ten lines of
                // 100 give 200.
                vatTotal += amount * 0.2;
            }
            sqlite3_reset(lines);
            const bool credit = sqlite3_column_int(invoices, 6) != 0;
            const auto supplier = suppliers.find(text(invoices, 2));
            QByteArray name = text(invoices, 1);
            if (name.isEmpty() && supplier != suppliers.end())
                name = supplier->second.second;
            const QDate date = QDate::fromJulianDay(qint64(sqlite3_column_double(invoices, 5) + 0.5));
            const QString label = (credit ? QStringLiteral("Avoir ") : QStringLiteral("Facture "))
                                  + QString::fromLatin1(m.code) + QLatin1Char(' ') + QString::fromUtf8(name);
            // The sides are the reverse of a sale: an invoice credits the supplier with 1,200 and
            // debits two accounts with 500 each and the VAT with 200, four records in all.
            purchases.write(formattedRecord(m.code, supplier == suppliers.end() ? QStringLiteral("401")
                                                                                  : QString::fromUtf8(supplier->second.first),
                                            date, label, sqlite3_column_double(invoices, 3), credit));
            for (const auto& [account, amount] : m.revenue)
                purchases.write(formattedRecord(m.code, account, date, label, amount, !credit));
            purchases.write(formattedRecord(m.code, vat[1].deductible, date, label, vatTotal, !credit));
            batch.push_back(std::move(m));
            if (batch.size() >= kBatch)
                mark();
        }
        mark();
        sqlite3_finalize(lines);
        sqlite3_finalize(invoices);
        purchases.close();
        // Takes the current time, so two runs differ here; the table is left out of the
        // comparison.
        exec(db, "UPDATE DefSteCompta SET datederntrans = julianday('now')");
        // Timer and memory stop before the digest is computed, so that the comparison does not
        // weigh on the figures.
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

// A constant only so that the call runs before main. The names must match the benchmark functions
// above.
[[maybe_unused]] const bool compared = bench::comparePair({"BM_TransferYear", {"BM_BareReadAndWrite"}, 3.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
