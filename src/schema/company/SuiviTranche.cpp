#include "schema/Table.h"

namespace schema::company {

namespace {

// Planned direct cost, cost price, sale price (and time for labour and
// equipment) of one kind of line, then the same for its subcontracted part.
void forecasts(TableDecl& t, const char* kind, bool withTime)
{
    for (const char* suffix : {"", "SsTrait"}) {
        for (const char* value : {"Deb", "Pr", "Pv"})
            t.real(QStringLiteral("Prev%1%2%3").arg(QLatin1String(value), QLatin1String(kind), QLatin1String(suffix)));
        if (withTime)
            t.real(QStringLiteral("PrevTps%1%2").arg(QLatin1String(kind), QLatin1String(suffix)));
    }
}

} // namespace

// The tranches of a job-site follow-up: one per document line that
// structures it, with the forecasts of the lines beneath.
TableDecl SuiviTranche()
{
    TableDecl t(QStringLiteral("SuiviTranche"));
    t.caption(QStringLiteral("Tranches de suivi"));
    t.counter("Code");
    t.text("CodeSuivi", 8).zeroLength().caption("Suivi");
    t.text("CodeSupport", 8).zeroLength().caption("Support");
    t.longInt("IdNumBuf");
    t.text("Nom", 40).zeroLength().caption("Nom");
    t.integer("Niveau");
    t.longInt("TranchePere");
    t.longInt("Ordre");
    t.real("Quantite").caption("Quantité");
    t.text("Unite", 3).zeroLength().caption("Unité");
    t.boolean("SsTraitee").caption("Sous-traitée");
    forecasts(t, "Four", false);
    forecasts(t, "MO", true);
    forecasts(t, "Mat", true);
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    t.index("CodeSuivi", "CodeSuivi;Ordre");
    t.index("SuiviSupportNumBuf", "CodeSuivi;CodeSupport;IdNumBuf");
    return t;
}

} // namespace schema::company
