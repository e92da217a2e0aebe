/*
 * Adds the distributor's fields to a company database from one table of descriptions, and tells
 * whether any news is stored. What exists is left alone, so addCsoFields can run at each opening.
 * Its changes share one transaction, and errors go to the caller, whereas csoNewsAvailable turns
 * them into false.
 */
#include "distributor/CsoFields.h"

#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Property.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace distributor {

namespace {

struct CsoField {
    const char* table;
    const char* name;
    int size;
    // Null for no default. The text is a database expression, so a string carries its own quotes,
    // as "\"N\"" does.
    const char* defaultValue;
    const char* nomClair;
    const char* format;
};

// The sizes go with the cuts made in the news code: 255 and 100 characters for the texts, 50 for
// the addresses. Change both together.
constexpr CsoField kCsoFields[] = {
    {"DefSte", "CategorieCSO", 1, "\"N\"", "Catégorie", "A1;M"},
    {"DefSte", "NumCptCSO", 6, nullptr, "Numéro de compte", "A6"},
    {"DefSte", "MotPasseCSO", 10, nullptr, "Mot de passe", "A10"},
    {"ElementArt", "InfoCSO", 100, nullptr, "Information CSO", "A100;M"},
    {"ElementArt", "URLCSO", 50, nullptr, " ", " "},
    {"InfoGeneralCSO", "InfoCSO", 255, nullptr, "Information CSO", "A255;M"},
    {"InfoGeneralCSO", "URLCSO", 50, nullptr, " ", " "},
};

constexpr auto kNewsTable = "InfoGeneralCSO";

void addField(dao::TableDef& table, const CsoField& c)
{
    dao::Field f = table.CreateField(QString::fromUtf8(c.name), dao::dbText, c.size);
    // Lets news without a text or an address be stored as an empty string.
    f.SetAllowZeroLength(true);
    if (c.defaultValue)
        f.SetDefaultValue(QString::fromUtf8(c.defaultValue));
    // The field has to be in the table before its own properties can be appended.
    table.Fields().Append(f);
    dao::Properties p = f.Properties();
    p.Append(f.CreateProperty(QStringLiteral("NomClair"), dao::dbText, QString::fromUtf8(c.nomClair)));
    p.Append(f.CreateProperty(QStringLiteral("ZUVFormat"), dao::dbText, QString::fromUtf8(c.format)));
    p.Append(f.CreateProperty(QStringLiteral("FormatSaisie"), dao::dbText, QStringLiteral(" ")));
}

} // namespace

void addCsoFields(dao::Database& company)
{
    dao::Transaction transaction(company);
    company.TableDefs().Refresh();
    if (!company.TableDefs().Contains(QString::fromLatin1(kNewsTable))) {
        company.Execute(QStringLiteral("CREATE TABLE [InfoGeneralCSO] (Code COUNTER)"));
        // A table made by SQL does not show in TableDefs until the collection is refreshed, and
        // the loop below looks it up there.
        company.TableDefs().Refresh();
    }
    for (const CsoField& c : kCsoFields) {
        dao::TableDef table = company.TableDefs()[QString::fromLatin1(c.table)];
        if (!table.Fields().Contains(QString::fromLatin1(c.name)))
            addField(table, c);
    }
    // An error thrown above skips this line, so a partial set of fields is not committed.
    transaction.Commit();
}

bool csoNewsAvailable(dao::Database& company)
{
    try {
        // One row is enough to answer; a missing table raises the error caught below.
        auto rs = company.OpenRecordset(QStringLiteral("SELECT TOP 1 Code FROM [InfoGeneralCSO]"));
        return !rs->Eof();
    } catch (const runtime::RuntimeError&) {
        return false;
    }
}

} // namespace distributor
