#include "schema/Table.h"

namespace schema::company {

// The labour analysis work table, copied per workstation. The payroll
// rubric settings add a "Nb" and a "Montant" column per employee rubric
// after the hour categories.
TableDecl SysAnaMo()
{
    TableDecl t(QStringLiteral("SysAnaMo"));
    t.text("CodeSuivi", 8).zeroLength().caption("Chantier");
    t.longInt("CodeSalarie").caption("Salarié");
    t.date("Date").caption("Date");
    t.text("Info", 50).zeroLength().caption("Information");
    t.text("DateAAfficher", 50).zeroLength().caption("Période");
    const struct {
        const char* suffix;
        const char* label;
    } categories[] = {{" HN", "Heures normales"},    {" HA", "Heures absences"}, {" HI", "Heures intempéries"},
                      {" H25", "Heures à 25 %"},     {" H50", "Heures à 50 %"},  {" H75", "Heures à 75 %"},
                      {" H100", "Heures à 100 %"}};
    for (const auto& c : categories) {
        const QString label = QString::fromUtf8(c.label);
        t.real(QStringLiteral("Nb") + QLatin1String(c.suffix)).caption(QStringLiteral("Nombre ") + label).format("{2}");
        t.real(QStringLiteral("Montant") + QLatin1String(c.suffix))
            .caption(QStringLiteral("Montant ") + label)
            .format("{T}");
    }
    t.primaryKey("CodeSuivi;CodeSalarie;Date", "SuiviSalDate");
    return t;
}

} // namespace schema::company
