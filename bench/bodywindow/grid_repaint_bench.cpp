#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "documents/bodywindow/BodyGrid.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/engine/LignesStockees.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// One screen of the body grid of a 10,000-line estimate painted again after
// a move of one line and after a page down, next to painting every row.
namespace {

const QString code = QStringLiteral("BENCH");

LigneDocument priced(QChar type, qint32 id, quint8 nivOuv)
{
    LigneDocument l;
    l.NumBuf = id;
    l.Type = type;
    l.Qte = 2;
    l.Prix.Deb = 7;
    l.Prix.Pr = 9;
    l.Prix.Pv = l.Prix.PvNet = 12.5;
    l.NivOuv = nivOuv;
    l.Libelle = QStringLiteral("Fourniture et pose, ligne de démonstration");
    return l;
}

struct Company : bench::CompanyFile {
    Company()
        : CompanyFile({"Devis", "DevisLigne", "DevisPoste", "ElementArt", "ElementOuv", "ElementCompo", "Fournisseur",
                       "ElementPrixAchat"})
    {
        auto db = dao::OpenDatabase(path);
        db->BeginTrans();
        auto h = db->OpenRecordset(QStringLiteral("Devis"), dao::dbOpenTable);
        h->AddNew();
        h->Fields(QStringLiteral("Code")).SetValue(code);
        h->Fields(QStringLiteral("Taux1")).SetValue(20.0);
        h->Update();
        auto rs = db->OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
        int numero = 1;
        auto ajoute = [&](LigneDocument l) {
            l.NumBuf = numero;
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(code);
            rs->Fields(QStringLiteral("NumLig")).SetValue(numero++);
            EcritLigneDocument(*rs, l);
            rs->Update();
        };
        for (int s = 0; s < 100; ++s) {
            LigneDocument t = priced(QLatin1Char('T'), 0, 0);
            t.IdTranche = QStringLiteral("%1").arg(s + 10, 2, 36, QLatin1Char('0')).toUpper();
            t.Libelle = QStringLiteral("Tranche");
            ajoute(t);
            ajoute(priced(QLatin1Char('O'), 0, 1));
            for (int c = 0; c < 8; ++c)
                ajoute(priced(c % 2 ? QLatin1Char('M') : QLatin1Char('F'), 0, 1));
            for (int i = 10; i < 100; ++i)
                ajoute(priced(QLatin1Char('F'), 0, 0));
        }
        db->CommitTrans();
        db->Close();
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        setCompanyDatabase(dao::OpenDatabase(path));
    }
};

// The body window on the document, laid out at a desktop size.
frmDFCorps& body()
{
    static Company company;
    static frmDFCorps* corps = [] {
        auto* c = new frmDFCorps;
        c->resize(1200, 800);
        c->ActiveScroll({nullptr, QStringLiteral("DEVCLI"), code, QStringLiteral("Devis [BENCH]"), QString(), 0, false,
                         QString(), false});
        c->show();
        QCoreApplication::processEvents();
        // From the middle of the document, so both ways are open.
        c->screen().jumpTo(c->document().store().count() / 2);
        c->grid()->repaintAll();
        return c;
    }();
    return *corps;
}

void BM_FullRepaint(benchmark::State& state)
{
    frmDFCorps& c = body();
    for (auto _ : state)
        c.grid()->paintRows(1, c.screen().rows());
    state.counters["rows"] = c.screen().rows();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// One line down, then one up, and so on: the cursor stays inside the screen.
void BM_OneLineMove(benchmark::State& state)
{
    frmDFCorps& c = body();
    bool down = true;
    for (auto _ : state) {
        c.grid()->apply(down ? c.screen().moveDown() : c.screen().moveUp());
        down = !down;
    }
}
BENCHMARK(BM_OneLineMove)->Unit(benchmark::kMicrosecond);

// The bottom row and down: each move shifts the image by one row.
void BM_OneLineScroll(benchmark::State& state)
{
    frmDFCorps& c = body();
    c.screen().place(c.screen().currentLine(), c.screen().rows());
    c.grid()->repaintAll();
    for (auto _ : state) {
        c.grid()->apply(c.screen().moveDown());
        state.PauseTiming();
        if (c.screen().currentLine() > c.document().store().count() - 20) {
            c.screen().place(c.document().store().count() / 4, c.screen().rows());
            c.grid()->repaintAll();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OneLineScroll)->Unit(benchmark::kMicrosecond);

void BM_PageDown(benchmark::State& state)
{
    frmDFCorps& c = body();
    bool down = true;
    for (auto _ : state) {
        c.grid()->apply(down ? c.screen().pageDown() : c.screen().pageUp());
        down = !down;
    }
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMicrosecond);

[[maybe_unused]] const bool line = bench::comparePair({"BM_OneLineMove", {"BM_FullRepaint"}, 0.2});
[[maybe_unused]] const bool scroll = bench::comparePair({"BM_OneLineScroll", {"BM_FullRepaint"}, 0.2});
[[maybe_unused]] const bool page = bench::comparePair({"BM_PageDown", {"BM_FullRepaint"}});

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
