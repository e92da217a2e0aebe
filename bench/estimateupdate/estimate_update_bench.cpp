/*
 * Builds a company file of estimates with raw SQL, then times two updates of it: the program's
 * own, called as a whole, and one that reads, prices, totals and writes each estimate through
 * prepared statements. Each side first puts the file back to its start, opens a session on it and
 * raises the library's costs outside the timing. Both take the same options and the same list of
 * codes. Once the session is closed, a digest of the three written tables is handed over for
 * comparison with the other side's.
 */
#include "company/settings/ParametresSociete.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "core/format/Arrondit.h"
#include "documents/engine/ActualiseLignes.h"
#include "documents/engine/FooterVat.h"
#include "documents/engine/TotaliseDocument.h"
#include "estimate_tools/estimateupdate/EstimateUpdate.h"
#include "estimate_tools/estimateupdate/LibraryPrices.h"
#include "estimate_tools/estimateupdate/LineWalk.h"
#include "platform/dao/Database.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"

#include <QCoreApplication>

#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// The prices of 1,000 estimates of 100 lines each brought up to date from a
// library of 200 articles whose purchase prices moved since the last run
// (every article line, work and section rewritten, then the totals), next
// to the same work with nothing in between: each estimate's header and price
// columns read with raw SQLite, the article lines priced from the library by
// the update's walk, works, sections and net prices worked out by the
// engine's arithmetic, the changed lines' prices written by UPDATE, the
// totals computed from those lines and written, in one transaction for each
// estimate, as the update does. Each side starts from the same file and
// must leave the same lines and totals.
namespace {

// Fewer in a smoke run, which asks only whether both sides run and agree.
int estimateCount()
{
    // At 100 lines an estimate, a smoke run handles 5,000 lines and a full run 100,000.
    return bench::smokeRun() ? 50 : 1000;
}
constexpr int kArticles = 200;

// Pads to five digits, so 7 becomes "D00007". The fixture's rows and the list given to both
// updates come from this one function, which keeps them matching.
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
            // SQLITE_TRANSIENT makes SQLite keep its own copy: the byte array dies at the end of
            // the turn, while a binding outlives sqlite3_reset.
            sqlite3_bind_text(art, 1, code.constData(), -1, SQLITE_TRANSIENT);
            // The remainders spread the costs from 5 to 41 and the sale prices from 9 to 49.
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
        // The fixed prices agree with one another: 4 plus 10 % is 4.4, 4.4 plus 36.3636 % is 6, 6
        // / 4 is the coefficient 1.5, and 6 / 6.55957 rounds to 0.91.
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
                    // Works fall on n = 1, 6, 11 and so on up to 41, nine in all. Of the four rows
                    // after each, those with n divisible by 3 are "M" and the others "F". The
                    // work's own row has NivOuv 1 like its components; rows 46 to 99 keep 0.
                    const bool work = (n - 1) % 5 == 0;
                    type = work ? "O" : (n % 3 ? "F" : "M");
                    nivOuv = 1;
                }
                // Each estimate starts seven articles further on than the one before, wrapping at
                // 200: estimate 1 begins with A007, and row 5 of estimate 30 gives 215, so A015.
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
        // Comes after the commit and the close, so the start that backToStart() returns to holds
        // all the rows inserted above.
        keepAsStart();
    }
};

Estimates& estimates()
{
    // Built at the first call, which both benchmarks make ahead of their loops, so filling the
    // file is not part of either timing.
    static Estimates e;
    return e;
}

// Shows nothing, so the program's side is not charged for any display; avance() answers true at
// each call.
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
        // The raw side reads these shared settings too, when it rounds and totals. Both sides open
        // a Session, so they calculate with the same values.
        documentSettings().DossierEuro = false;
        documentSettings().TauxEuro = 6.55957;
        db = OuvreBase({estimates().path});
        setCompanyDatabase(db);
        context.directory = estimates().dir.path() + QLatin1Char('/');
        // The context has to be in force before the user and the task folder are registered below,
        // and it stays so until the destructor has closed the task file.
        use = std::make_unique<ScopedTaskContext>(context);
        InscritUtilisateur(26);
        DefinitDossierTaches(QStringLiteral("SOC01"));
        security::AjouteTravail(-1);
    }
    ~Session()
    {
        // Undoes the constructor in reverse: the task file is closed while its context still
        // stands, and the company database is withdrawn before the base is closed.
        FermeFichierTaches();
        use.reset();
        setCompanyDatabase(nullptr);
        FermeBase(db);
    }
    std::shared_ptr<dao::Database> db;
    TaskFileContext context;
    std::unique_ptr<ScopedTaskContext> use;
    // As a member, it is in place before the constructor's body runs and is released after the
    // destructor's body. Messages raised while opening or closing are therefore also answered with
    // 1, and none waits for a user.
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

// The library's prices into the estimates, sale prices worked out again.
estimateupdate::Options priceUpdate()
{
    estimateupdate::Options o;
    o.tarifs = true;
    o.recalculPV = true;
    return o;
}

// The suppliers' prices moved since the last run: every article line changes.
void moveSupplierPrices(dao::Database& db)
{
    // Each call adds 1 and nothing takes it back within a run: an article at 5 goes to 6, then 7.
    // The final tables thus depend on the number of turns, so both benchmarks must keep the same
    // Iterations count for their digests to agree.
    db.Execute(QStringLiteral("UPDATE ElementArt SET PA = PA + 1"));
}

// What both sides write: the lines' prices, the estimates' totals and
// their footer rows.
void sameTables(benchmark::State& state, const char* side)
{
    bench::sameTablesAsOtherSide(state, "estimate update", side,
                                 bench::tablesDigest(estimates().path, {QStringLiteral("DevisLigne"), QStringLiteral("Devis"),
                                                                        QStringLiteral("DevisPoste")}));
}

void BM_ActualiseDevis(benchmark::State& state)
{
    estimates().backToStart();
    {
        // The inner block ends the session, and with it the database connection, before
        // sameTables() reads the file.
        Session s;
        const estimateupdate::Options o = priceUpdate();
        const QStringList codes = allCodes();
        NoProgress progress;
        for (auto _ : state) {
            state.PauseTiming();
            moveSupplierPrices(*s.db);
            state.ResumeTiming();
            const estimateupdate::Resultat r = updateTurn(*s.db, o, codes, progress);
            state.counters["updated"] = r.actualises;
        }
    }
    sameTables(state, "program");
}
BENCHMARK(BM_ActualiseDevis)->Unit(benchmark::kMillisecond)->Iterations(1);

// The raw side's statements, prepared once: the columns the update reads,
// and those it writes.
struct RawStatements {
    explicit RawStatements(sqlite3* db)
    {
        // Texts and targets are matched by position, so a statement added to one array needs its
        // place in the other. In the line update, IFNULL(?, Temps) keeps the stored value when
        // NULL is bound. The text from headerUpdate() stays valid because that string is static.
        const char* texts[] = {
            "SELECT Locked, CalculEuro, DossierEuro, Actua, Taux1, Taux2, Taux3, Taux4, Taux5, TotalTVA, TvaReelle,"
            " TotalTTC, Acompte FROM Devis WHERE Code = ?",
            "SELECT NumLig, Type, NivTr, NivOuv, Qte, Deb, Pr, Pv, PvEuro, PvNet, PvNetEuro, Temps, Tva, FourSsTrait,"
            " Variante, IdSsTotal, CodeElem, Compte, FgF, FgMO, FgMat, Fg, Ben, coef FROM DevisLigne WHERE Code = ?"
            " ORDER BY NumLig",
            "UPDATE DevisLigne SET Deb = ?, FgF = ?, FgMO = ?, FgMat = ?, Fg = ?, Pr = ?, Ben = ?, coef = ?, Pv = ?,"
            " PvEuro = ?, PvNet = ?, PvNetEuro = ?, Temps = IFNULL(?, Temps), Tva = IFNULL(?, Tva)"
            " WHERE Code = ? AND NumLig = ?",
            "SELECT ChoixPC, Libelle, PourCent, Montant FROM DevisPoste WHERE Code = ? AND NumLig BETWEEN 1 AND 5"
            " ORDER BY NumLig",
            headerUpdate().c_str(),
            "UPDATE DevisPoste SET ChoixPC = ?, Libelle = ?, Montant = ?, PourCent = ? WHERE Code = ? AND NumLig = ?",
            "INSERT INTO DevisPoste (ChoixPC, Libelle, Montant, PourCent, Code, NumLig) VALUES (?, ?, ?, ?, ?, ?)",
            "DELETE FROM DevisPoste WHERE Code = ? AND NumLig > ? AND NumLig <= 5",
        };
        sqlite3_stmt** targets[] = {&header, &lines, &update, &footer, &totals, &footerUpdate, &footerInsert,
                                    &footerDelete};
        // A failed prepare leaves its target null and the loop goes on, so failure ends up with
        // the last error. The caller must test it before using the statements.
        for (std::size_t i = 0; i < std::size(texts); ++i)
            if (sqlite3_prepare_v2(db, texts[i], -1, targets[i], nullptr) != SQLITE_OK)
                failure = sqlite3_errmsg(db);
    }
    ~RawStatements()
    {
        // Has to run before the connection is closed, since sqlite3_close refuses while statements
        // are left. Finalizing a null pointer does nothing, so a partly prepared set can be
        // destroyed too.
        for (sqlite3_stmt* st : {header, lines, update, footer, totals, footerUpdate, footerInsert, footerDelete})
            sqlite3_finalize(st);
    }

    // The header's columns as the engine's save of the totals writes them.
    static const std::string& headerUpdate()
    {
        // The order of the columns is a contract with writeTotals(), which binds by position: 11
        // document figures, 18 figures by VAT code, then NetAPayer as the 30th parameter and Code
        // as the 31st.
        static const std::string sql = [] {
            std::string s = "UPDATE Devis SET Temps = ?, TotalDeb = ?, TotalPR = ?, Actua = ?, TotalPv = ?, TotalHT = ?,"
                            " TotalHTNet = ?, TotalTVA = ?, TvaReelle = ?, TotalTTC = ?, Variante = ?";
            // Gives HT0, HTNet0, TVA0, HT1 and so on to TVA5; the values must be pushed in this
            // same interleaved order.
            for (int i = 0; i < 6; ++i)
                for (const char* name : {"HT", "HTNet", "TVA"})
                    s += std::string(", ") + name + std::to_string(i) + " = ?";
            return s + ", NetAPayer = ? WHERE Code = ?";
        }();
        return sql;
    }

    sqlite3_stmt* header = nullptr;
    sqlite3_stmt* lines = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* footer = nullptr;
    sqlite3_stmt* totals = nullptr;
    sqlite3_stmt* footerUpdate = nullptr;
    sqlite3_stmt* footerInsert = nullptr;
    sqlite3_stmt* footerDelete = nullptr;
    std::string failure;
};

// A NULL column comes back as a null pointer with length 0, which makes an empty string.
QString columnText(sqlite3_stmt* st, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
}

struct RawHeader {
    bool locked = false;
    bool calculEuro = false;
    bool dossierEuro = false;
    // A multiplier made from the stored percentage: Actua 0 gives 1, and Actua 3 gives 1.03.
    double coefficient = 1;
    ParCodeTva taux{};
    double totalTva = 0, tvaReelle = 0, totalTtc = 0, acompte = 0;
};

// Tells whether a line needs its UPDATE, looking just at what that statement writes. The prices
// are compared byte by byte, with no tolerance, so a difference in the last bit of one double is
// enough to rewrite the line.
bool sameWritten(const LigneDocument& a, const LigneDocument& b)
{
    return std::memcmp(&a.Prix, &b.Prix, sizeof a.Prix) == 0 && a.Temps == b.Temps && a.Tva == b.Tva;
}

bool step(sqlite3_stmt* st)
{
    const int rc = sqlite3_step(st);
    // Resets whatever the result, because a statement that has been stepped cannot take new
    // bindings until it is reset. The result is saved first so that the caller still learns of a
    // failure.
    sqlite3_reset(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// The totals as the engine's save writes them: the header, then the
// footer rows 1 to 5 (those beyond the totals' count removed).
bool writeTotals(sqlite3* raw, RawStatements& st, const QByteArray& key, const TotauxDocument& t, const RawHeader& h)
{
    const int dec = documentSettings().DecPTot;
    // Picks the franc or the euro figure by the estimate's own currency of calculation, then
    // rounds it. The time and the two cost totals have one figure and do not pass through here.
    const auto amount = [&](double francs, double euros) { return Arrondit(h.calculEuro ? euros : francs, dec); };
    std::vector<double> values{Arrondit(t.TempsTotal, 2),
                               Arrondit(t.TotalDeb, dec),
                               Arrondit(t.TotalPR, dec),
                               t.Actua,
                               amount(t.TotalPv, t.TotalPvEuro),
                               amount(t.TotalHT, t.TotalHTEuro),
                               amount(t.TotalHTNet, t.TotalHTNetEuro),
                               amount(t.TotalTVA, t.TotalTVAEuro),
                               amount(t.TvaReelle, t.TvaReelleEuro),
                               amount(t.TotalTTC, t.TotalTTCEuro),
                               amount(t.Variante, t.VarianteEuro)};
    for (int i = 0; i < 6; ++i)
        for (double v : {amount(t.HT[i], t.HTEuro[i]), amount(t.HTNet[i], t.HTNetEuro[i]), amount(t.TVA[i], t.TVAEuro[i])})
            values.push_back(v);
    // The total is rounded before the deposit comes off, so the net agrees with the TotalTTC
    // stored beside it; the outer rounding clears what the subtraction leaves in binary.
    values.push_back(Arrondit(amount(t.TotalTTC, t.TotalTTCEuro) - h.acompte, dec));
    // After the 30 values, the counter stands at 31, the place of the key in the WHERE clause.
    int at = 1;
    for (double v : values)
        sqlite3_bind_double(st.totals, at++, v);
    sqlite3_bind_text(st.totals, at, key.constData(), int(key.size()), SQLITE_STATIC);
    if (!step(st.totals))
        return false;
    for (int n = 1; n <= t.NbPostes && n <= 5; ++n) {
        const FooterLine& p = t.Postes[std::size_t(n - 1)];
        const QByteArray libelle = p.Libelle.toUtf8();
        // Tries the UPDATE first and leaves the loop if it touched a row; otherwise the INSERT
        // runs. Both statements number their six parameters alike, so one set of bindings serves.
        // SQLite counts a matched row as changed even when its values stay the same, so an
        // unchanged footer row is not inserted again.
        for (sqlite3_stmt* s : {st.footerUpdate, st.footerInsert}) {
            sqlite3_bind_int(s, 1, p.ChoixPC ? -1 : 0);
            sqlite3_bind_text(s, 2, libelle.constData(), int(libelle.size()), SQLITE_STATIC);
            sqlite3_bind_double(s, 3, Arrondit(h.calculEuro ? p.MontantEuro : p.Montant, dec));
            sqlite3_bind_double(s, 4, p.PourCent);
            sqlite3_bind_text(s, 5, key.constData(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(s, 6, n);
            if (!step(s))
                return false;
            if (sqlite3_changes(raw) > 0)
                break;
        }
    }
    // With three footer lines, rows 4 and 5 go; with none, rows 1 to 5 go; with five or more,
    // nothing is deleted.
    sqlite3_bind_text(st.footerDelete, 1, key.constData(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st.footerDelete, 2, t.NbPostes);
    return step(st.footerDelete);
}

// One estimate: its header and lines read, the articles priced by the
// update's own walk, works, sections and net prices worked out from them by
// the engine's arithmetic, the changed lines and the totals written in one
// transaction.
bool rawUpdateEstimate(sqlite3* raw, RawStatements& st, const QString& code, const estimateupdate::Options& o,
                       estimateupdate::LibraryPrices& library)
{
    // Bound with SQLITE_STATIC throughout, so SQLite reads this buffer without copying it. It must
    // live, unchanged, until the last statement of the estimate has run.
    const QByteArray key = code.toUtf8();
    std::optional<RawHeader> found;
    sqlite3_bind_text(st.header, 1, key.constData(), int(key.size()), SQLITE_STATIC);
    while (sqlite3_step(st.header) == SQLITE_ROW) {
        RawHeader h;
        h.locked = sqlite3_column_int(st.header, 0) != 0;
        h.calculEuro = sqlite3_column_int(st.header, 1) != 0;
        h.dossierEuro = sqlite3_column_int(st.header, 2) != 0;
        h.coefficient = 1 + sqlite3_column_double(st.header, 3) / 100;
        // Rates 1 to 5 sit in columns 4 to 8 of the SELECT; entry 0 keeps its zero.
        for (int i = 1; i <= 5; ++i)
            h.taux[i] = sqlite3_column_double(st.header, 3 + i);
        h.totalTva = sqlite3_column_double(st.header, 9);
        h.tvaReelle = sqlite3_column_double(st.header, 10);
        h.totalTtc = sqlite3_column_double(st.header, 11);
        h.acompte = sqlite3_column_double(st.header, 12);
        found = h;
    }
    sqlite3_reset(st.header);
    // An absent or locked estimate counts as done, not as a failure: it is left as it is and the
    // run goes on to the next code.
    if (!found || found->locked)
        return true;
    const RawHeader& h = *found;
    std::vector<LigneDocument> lines;
    // Runs parallel to the lines: numbers[i] is the NumLig under which lines[i] is written back,
    // so neither may be reordered alone.
    std::vector<int> numbers;
    sqlite3_bind_text(st.lines, 1, key.constData(), int(key.size()), SQLITE_STATIC);
    while (sqlite3_step(st.lines) == SQLITE_ROW) {
        numbers.push_back(sqlite3_column_int(st.lines, 0));
        LigneDocument& l = lines.emplace_back();
        const QString type = columnText(st.lines, 1);
        // An empty type becomes a space, as front() may not be called on an empty string.
        l.Type = type.isEmpty() ? QLatin1Char(' ') : type.front();
        l.NivTr = quint8(sqlite3_column_int(st.lines, 2));
        l.NivOuv = quint8(sqlite3_column_int(st.lines, 3));
        l.Qte = sqlite3_column_double(st.lines, 4);
        LinePrices& p = l.Prix;
        // Follows the SELECT from column 5, Deb, to column 11, Temps. The rates further down do
        // the same for columns 18 to 23, so a column moved in the query must move here too.
        double* figures[] = {&p.Deb, &p.Pr, &p.Pv, &p.PvEuro, &p.PvNet, &p.PvNetEuro, &l.Temps};
        for (int c = 0; c < 7; ++c)
            *figures[c] = sqlite3_column_double(st.lines, 5 + c);
        l.Tva = quint8(sqlite3_column_int(st.lines, 12));
        l.FourSsTrait = columnText(st.lines, 13);
        l.Drapeaux.Variante = sqlite3_column_int(st.lines, 14) != 0;
        l.IdSsTotal = columnText(st.lines, 15);
        l.CodeElem = columnText(st.lines, 16);
        l.Compte = columnText(st.lines, 17);
        double* rates[] = {&p.FgF, &p.FgMO, &p.FgMat, &p.Fg, &p.Ben, &p.coef};
        for (int c = 0; c < 6; ++c)
            *rates[c] = sqlite3_column_double(st.lines, 18 + c);
    }
    sqlite3_reset(st.lines);
    // Leaves before the transaction opens, so an estimate without lines keeps its stored totals.
    if (lines.empty())
        return true;
    std::vector<FooterLine> footer;
    sqlite3_bind_text(st.footer, 1, key.constData(), int(key.size()), SQLITE_STATIC);
    while (sqlite3_step(st.footer) == SQLITE_ROW) {
        FooterLine& p = footer.emplace_back();
        p.ChoixPC = sqlite3_column_int(st.footer, 0) != 0;
        p.Libelle = columnText(st.footer, 1);
        p.PourCent = sqlite3_column_double(st.footer, 2);
        (h.calculEuro ? p.MontantEuro : p.Montant) = sqlite3_column_double(st.footer, 3);
    }
    sqlite3_reset(st.footer);

    // Taken before the walk touches the lines; it is what sameWritten() compares with later to
    // find the rows to write.
    const std::vector<LigneDocument> before = lines;
    estimateupdate::WalkRules rules = estimateupdate::reglesParcours();
    rules.devisEuro = h.dossierEuro;
    estimateupdate::parcourtLignes(lines, o, rules, library);
    // The walk must come first: it puts the library's prices on the lines, and the call after it
    // works out the net prices from them with the estimate's coefficient.
    OptionsActualisation options;
    options.recalculeNet = true;
    actualiseLignesEnMemoire(lines, h.coefficient, options, h.calculEuro, h.dossierEuro);

    bool ok = sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The first failed write ends the loop, and ok then carries the failure down to the ROLLBACK.
    for (std::size_t i = 0; ok && i < lines.size(); ++i) {
        if (sameWritten(lines[i], before[i]))
            continue;
        const LigneDocument& l = lines[i];
        const LinePrices& p = l.Prix;
        const double values[] = {p.Deb, p.FgF, p.FgMO, p.FgMat, p.Fg, p.Pr, p.Ben, p.coef, p.Pv, p.PvEuro, p.PvNet,
                                 p.PvNetEuro};
        // Prices fill parameters 1 to 12, the time and the VAT code 13 and 14, the key and the
        // line number 15 and 16.
        for (int c = 0; c < 12; ++c)
            sqlite3_bind_double(st.update, c + 1, values[c]);
        // The prices go together; the time and the VAT code only when they changed.
        if (l.Temps != before[i].Temps)
            sqlite3_bind_double(st.update, 13, l.Temps);
        else
            sqlite3_bind_null(st.update, 13);
        if (l.Tva != before[i].Tva)
            sqlite3_bind_int(st.update, 14, l.Tva);
        else
            sqlite3_bind_null(st.update, 14);
        sqlite3_bind_text(st.update, 15, key.constData(), int(key.size()), SQLITE_STATIC);
        // Uses the stored number rather than i + 1, so gaps in the numbering do no harm.
        sqlite3_bind_int(st.update, 16, numbers[i]);
        ok = step(st.update);
    }
    // The totals of the lines in memory, written in the same transaction.
    CalculationContext context;
    context.settings = documentSettings();
    context.Taux = h.taux;
    TotauxDocument totals;
    // The order matters: the lines are summed first, applyFooterAndVat() then completes these same
    // totals, and they are written last.
    TotaliseDocument(lines, context, totals);
    FooterInput input;
    input.CalculEuro = h.calculEuro;
    input.coefficient = h.coefficient;
    input.footerLines = std::move(footer);
    const int dec = context.settings.DecPTot;
    // VAT counts as deferred when the two stored totals still differ after rounding. At two
    // decimals, 20.004 and 20.001 are both 20.00, so it is not; 20 and 0 differ, so it is. This
    // relies on the header as read before the totals are rewritten.
    input.deferredVat = Arrondit(h.totalTva, dec) != Arrondit(h.tvaReelle, dec);
    input.forcedTotalInclVat = h.totalTtc;
    applyFooterAndVat(totals, input, context);
    ok = ok && writeTotals(raw, st, key, totals, h);
    // A rollback that succeeds still returns false because of the final test on ok, so the caller
    // sees the failed estimate.
    return sqlite3_exec(raw, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

// The library is read as the update reads it, each article once a run, over
// the company's engine: 200 reads against the 100,000 lines of the run.
[[gnu::noinline]] bool rawUpdateTurn(sqlite3* raw, RawStatements& st, const QStringList& codes,
                                     const estimateupdate::Options& o, dao::Database& db)
{
    // Created inside the turn, after the costs have moved, so no price read before the move can be
    // used.
    estimateupdate::LibraryPrices library(db);
    // Stops at the first failure; the estimates before it are already committed, each in its own
    // transaction.
    for (const QString& code : codes)
        if (!rawUpdateEstimate(raw, st, code, o, library))
            return false;
    return true;
}

void BM_RawReadWalkUpdateAndTotals(benchmark::State& state)
{
    estimates().backToStart();
    {
        Session s;
        sqlite3* raw = bench::openRawSqlite(estimates().path);
        {
            // This block finalizes the statements before sqlite3_close() below, which would
            // otherwise refuse to close the connection.
            RawStatements st(raw);
            // Once an error is reported ahead of the loop, the benchmark makes no turn, so
            // statements that failed to prepare are not run.
            if (!st.failure.empty())
                state.SkipWithError(st.failure.c_str());
            const QStringList codes = allCodes();
            const estimateupdate::Options o = priceUpdate();
            for (auto _ : state) {
                state.PauseTiming();
                moveSupplierPrices(*s.db);
                state.ResumeTiming();
                if (!rawUpdateTurn(raw, st, codes, o, *s.db)) {
                    state.SkipWithError(sqlite3_errmsg(raw));
                    break;
                }
            }
        }
        sqlite3_close(raw);
    }
    sameTables(state, "raw");
}
BENCHMARK(BM_RawReadWalkUpdateAndTotals)->Unit(benchmark::kMillisecond)->Iterations(1);

// Initialised before main() starts, so the pair is known by the time the benchmarks run.
[[maybe_unused]] const bool compared =
    bench::comparePair({"BM_ActualiseDevis", {"BM_RawReadWalkUpdateAndTotals"}, 3.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
