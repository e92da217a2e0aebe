/*
 * Answers a print layout's requests by matching the request's name against a fixed list. The two
 * computation requests return no figures: they fill the work tables, which the layout finds by
 * asking for their names. Those tables are held by reference, so a name changed during a
 * computation is the one answered afterwards, and a second computation replaces the rows of the
 * first.
 */
#include "taxes/vatreport/VatReportAnswers.h"

#include "company/services/FinanceLink.h"
#include "company/vat/ListeTva.h"
#include "core/format/Dates.h"
#include "printing/engine/BlockSpace.h"
#include "printing/engine/PrintEngine.h"

namespace taxes {

namespace {

constexpr int kValueRequest = 2;

QDate dateOf(const QString& text)
{
    return ValideDate(text).toDate();
}

} // namespace

VatReportAnswers::VatReportAnswers(dao::Database& base, std::shared_ptr<LienFinancier> lien, VatWorkTables& tables)
    : base_(base), lien_(std::move(lien)), tables_(tables)
{
}

// The answer is false whether the computation ran, was refused or was stopped. The outcome is kept
// in `stopped_`, which is not reset here, so after one stop the later requests do nothing.
QVariant VatReportAnswers::compute(VatSide side)
{
    if (stopped_ || !lien_)
        return false;
    // A valid date takes precedence; the text with its two-digit year is parsed only when the date
    // is not set.
    const VatReportRun run{side, debut.isValid() ? debut : dateOf(dateDebut), fin.isValid() ? fin : dateOf(dateFin),
                           programme};
    // Without a handler, errors are passed over and the run goes on.
    const VatErrorHandler handler =
        onError ? onError : [](const QString&, const runtime::RuntimeError&) { return true; };
    // False also comes back when the work tables could not be prepared, so that case sets
    // `stopped_` too.
    if (!computeVatReport(base_, *lien_, run, tables_, settings, handler))
        stopped_ = true;
    return false;
}

QVariant VatReportAnswers::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    if (Msg != kValueRequest)
        return QVariant();
    // An empty argument list gives an empty name here, which matches nothing and ends in the
    // invalid answer.
    const QString request = ARG.value(0).toString().trimmed().toUpper();
    if (request == QLatin1String("NOMTABLE"))
        return tables_.detail;
    if (request == QLatin1String("NOMTABLERECAP"))
        return tables_.summary;
    if (request == QLatin1String("NOMTABLECOLLECTE"))
        return QStringLiteral("Facture");
    if (request == QLatin1String("NOMTABLEDEDUCTIBLE"))
        return QStringLiteral("FactureFour");
    if (request == QLatin1String("COLLECTE"))
        return compute(VatSide::Collected);
    if (request == QLatin1String("DEDUCTIBLE"))
        return compute(VatSide::Deductible);
    if (request == QLatin1String("GETTAUXTVA"))
        return TauxTva(ARG.value(1));
    if (request == QLatin1String("DATEDEB"))
        return dateDebut;
    if (request == QLatin1String("DATEFIN"))
        return dateFin;
    if (request == QLatin1String("TYPEEDITION"))
        return typeEdition;
    if (request == QLatin1String("VIDE"))
        return QStringLiteral(" ");
    if (request == QLatin1String("HAUTEURBLOC"))
        return printing::HauteurBlocs(ARG.value(1).toString());
    if (request == QLatin1String("ESPACESUFFISANT"))
        return printing::EspaceSuffisant(ARG.value(1).toString());
    if (request == QLatin1String("ESPACELIBRE"))
        return printing::EspaceLibrePage();
    return QVariant();
}

} // namespace taxes
