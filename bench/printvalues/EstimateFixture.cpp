/*
 * Writes two estimates into a company database and times their printing. One holder shares the
 * Estimate object, which fills its tables when constructed. EstimateEdition lends its own layout,
 * type and interpreter to the engine's shared services, and runEdition repeats print() under the
 * timer before an optional check of the spooled text. The form must outlive the edition, which
 * keeps its address.
 */
#include "EstimateFixture.h"

#include "core/tables/Tables.h"
#include "documents/engine/LineColumns.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "printing/engine/SpoolReader.h"
#include "printing/layouts/HeadingsSource.h"
#include "printing/layouts/LayoutText.h"

#include <QFile>

namespace bench::printvalues {

using namespace printing;

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void addEstimate(dao::Database& base, const QString& code, int lines)
{
    auto h = base.OpenRecordset(QStringLiteral("Devis"), dao::dbOpenTable);
    h->AddNew();
    h->Fields(QStringLiteral("Code")).SetValue(code);
    h->Fields(QStringLiteral("Nom")).SetValue(QStringLiteral("Dupont SARL"));
    h->Fields(QStringLiteral("Taux1")).SetValue(20.0);
    h->Update();
    auto rs = base.OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
    const LineColumns columns(*rs);
    for (int n = 1; n <= lines; ++n) {
        LigneDocument l;
        l.Type = n % 50 == 1 ? QLatin1Char('T') : QLatin1Char('F');
        l.Qte = 2;
        l.Tva = 1;
        l.Prix.Deb = 7;
        l.Prix.Pr = 9;
        // With a quantity of 2 the amount is 25, which the spool benchmark looks for as 25,00:
        // change the two together.
        l.Prix.Pv = l.Prix.PvNet = 12.5;
        l.Libelle = QStringLiteral("Fourniture et pose, ligne %1").arg(n);
        rs->AddNew();
        rs->Fields(QStringLiteral("Code")).SetValue(code);
        rs->Fields(QStringLiteral("NumLig")).SetValue(n);
        columns.write(l);
        rs->Update();
    }
}

// The values of every record of a spool, one after the other.
QStringList spooled(const QString& spool)
{
    SpoolReader reader;
    QStringList values;
    if (spool.isEmpty() || !reader.open(spool))
        return values;
    for (qint64 position = 1; const auto header = reader.header(position);) {
        for (const SpoolRecord& r : reader.records(position))
            values << r.values;
        // A next position that does not lie ahead ends the walk, so a record pointing to itself or
        // backwards cannot loop forever.
        if (header->next <= position)
            break;
        position = header->next;
    }
    return values;
}

class NoPreview : public PrintCallback {
public:
    QVariant FROMZUVIMPR(int, const QVariantList&) override { return QVariant(); }
};

std::unique_ptr<Estimate>& estimateHolder()
{
    static std::unique_ptr<Estimate> e;
    return e;
}

} // namespace

Estimate::Estimate() : CompanyFile({"DefSte", "Devis", "DevisLigne", "DevisPoste"})
{
    base = OuvreBase({path});
    base->BeginTrans();
    addEstimate(*base, kCode, 2000);
    addEstimate(*base, kLargeCode, 10000);
    base->CommitTrans();
    setCompanyDatabase(base);
}

Estimate::~Estimate()
{
    // Withdrawn before the database closes; the CompanyFile base is destroyed only after this body
    // has run.
    setCompanyDatabase(nullptr);
    FermeBase(base);
}

Estimate& estimate()
{
    auto& e = estimateHolder();
    if (!e)
        e = std::make_unique<Estimate>();
    return *e;
}

void releaseEstimate()
{
    estimateHolder().reset();
}

EstimateEdition::EstimateEdition(char output, PrintCallback& form)
{
    QStringList faults;
    const QString folder = QStringLiteral(PRINT_DATA "standard/");
    layout_ = parseLayoutText(readText(folder + QStringLiteral("DEVIS-1.txt")), folder, faults);
    const HeadingsSource headings = parseHeadingsSource(readText(QStringLiteral(PRINT_DATA "ParamRub.txt")), faults);
    for (const SourceType& t : headings.types)
        if (t.code == QLatin1String("DEVIS"))
            type_ = t.record;
    // The services now point into this object, so it must stay in place until its destructor
    // resets them. Both loaders ignore the name they are asked for and return a copy of what was
    // parsed above.
    engineServices().language = &language_;
    engineServices().loadLayout = [this](const QString&, int) { return std::optional<Layout>(layout_); };
    engineServices().loadEditionType = [this](const QString&) { return std::optional<EditionType>(type_); };
    edition_.TypeEdition = QStringLiteral("DEVIS");
    edition_.NumParam = 1;
    edition_.Sortie = QLatin1Char(output);
    edition_.Feuille = &form;
}

EstimateEdition::~EstimateEdition()
{
    printEngine().releaseSpool();
    engineServices() = EngineServices();
}

void runEdition(benchmark::State& state, char output, PrintCallback& form, const QString& shown)
{
    EstimateEdition edition(output, form);
    for (auto _ : state)
        edition.print();
    // Takes pageNumber() to stand one past the last page once a print is over: 41 gives 40 pages.
    state.counters["pages"] = printEngine().pageNumber() - 1;
    if (shown.isEmpty())
        return;
    // The engine keeps a screen edition's spool only for a preview: one
    // more edition, untimed, with a preview that shows nothing.
    NoPreview preview;
    engineServices().preview = &preview;
    edition.print();
    // Looked up before the edition's destructor releases the spool. The text must equal a whole
    // value, not just part of one.
    const bool found = spooled(printEngine().spoolPath()).contains(shown);
    // The preview is destroyed before the edition, whose destructor still calls the engine, so its
    // address must not stay behind.
    engineServices().preview = nullptr;
    if (!found)
        state.SkipWithError("the spool does not show the values asked");
}

} // namespace bench::printvalues
