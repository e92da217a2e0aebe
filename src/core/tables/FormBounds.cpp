/*
 * Finds the entry format of a number field in a short constant list, so that code without a form
 * can apply the form's bounds.
 */
#include "core/tables/FormBounds.h"

namespace {

struct FormField {
    const char* table;
    const char* field;
    const char* format;
};

// As the employee, article and work forms declare them.
constexpr FormField kFormFields[] = {
    {"Salarie", "CoutTrav", "3.P;B;>0"},
    {"Salarie", "CoutAbsence", "3.P;B;>0"},
    {"Salarie", "CoutIntemp", "3.P;B;>0"},
    {"ElementArt", "PA", "8.P;>0;B"},
    {"ElementArt", "Pr", "8.P;>0;B"},
    {"ElementArt", "Pv", "8.P;>0;B"},
    {"ElementOuv", "PA", "8.P;>0;B"},
    {"ElementOuv", "Pr", "8.P;>0;B"},
    {"ElementOuv", "Pv", "8.P;>0;B"},
};

} // namespace

QString formEntryFormat(const QString& table, const QString& field)
{
    // Case is ignored: "elementart" with "pa" gives "8.P;>0;B". A known field under another table
    // gets an empty text.
    for (const FormField& f : kFormFields)
        if (table.compare(QLatin1String(f.table), Qt::CaseInsensitive) == 0
            && field.compare(QLatin1String(f.field), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(f.format);
    return QString();
}
