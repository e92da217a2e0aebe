/*
 * Keeps named export definitions in the `Export` table of a database, one record per name, and
 * lists the tables an export can read. assureTableExport must have run before a definition is
 * loaded, saved or deleted, since those functions open the table by its "Nom" index without
 * checking that it exists. Names are put in upper case before each search, which makes them the
 * same whatever case the user types. Columns are stored as a single text, written by listeChamps
 * and read back by lisListeChamps.
 */
#include "exchange/export/DefinitionExport.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Property.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"
#include "schema/Table.h"
#include "schema/writer/TemplateWriter.h"

namespace {

const QString kTable = QStringLiteral("Export");

schema::TableDecl declaration()
{
    // The field names here must match those that chargeExport and saveExport pass as plain
    // strings; the compiler cannot check them. Text and memo fields accept an empty string, which
    // saveExport writes for any option left blank.
    schema::TableDecl t(kTable);
    t.caption(kTable);
    const struct {
        const char* nom;
        int taille;  // 0 a memo, -1 a Boolean
    } champs[] = {{"Nom", 30},       {"Table", 40},      {"TypeExport", 1}, {"FichierExporte", 50},
                  {"EnEntete", -1},  {"Separateur", 6},  {"Suppression", -1}, {"NomAccess", 40},
                  {"ListeChamps", 0}, {"Filtre", 0},      {"Tris", 0}};
    for (const auto& c : champs) {
        const QString nom = QString::fromLatin1(c.nom);
        if (c.taille < 0)
            t.boolean(nom).caption(nom);
        else if (c.taille == 0)
            t.memo(nom).zeroLength().byDefault(QStringLiteral("\"\"")).caption(nom);
        else
            t.text(nom, c.taille).zeroLength().byDefault(QStringLiteral("\"\"")).caption(nom);
    }
    t.primaryKey(QStringLiteral("Nom"), QStringLiteral("Nom"));
    return t;
}

QVariant lu(dao::Recordset* rs, const char* nom)
{
    return rs->Fields(QString::fromLatin1(nom)).Value();
}

void ecrit(dao::Recordset* rs, const char* nom, const QVariant& v)
{
    rs->Fields(QString::fromLatin1(nom)).SetValue(v);
}

} // namespace

void assureTableExport(dao::Database& base)
{
    dao::TableDefs tables = base.TableDefs();
    if (tables.Contains(kTable)) {
        const dao::TableDef existante = tables[kTable];
        // A field named `NomUtilise`, in any case, marks the older layout.
        bool ancienne = false;
        for (int i = 0; i < existante.Fields().Count(); ++i)
            ancienne = ancienne || existante.Fields()[i].Name().compare(QLatin1String("NomUtilise"), Qt::CaseInsensitive) == 0;
        if (!ancienne)
            return;
        // The old table goes with all its records; no saved export is carried over to the new one.
        tables.Delete(kTable);
    }
    schema::createTable(base, declaration());
}

bool chargeExport(dao::Database& base, const QString& nom, DefinitionExport& def)
{
    auto rs = openTableOnIndex(&base, kTable, QStringLiteral("Nom"));
    // On failure def is left untouched, so a caller's earlier values survive.
    if (!ChercheCle(rs.get(), QStringLiteral("="), {nom.toUpper()}))
        return false;
    dao::Recordset* r = rs.get();
    def.nom = lu(r, "Nom").toString();
    def.table = lu(r, "Table").toString();
    const QString type = lu(r, "TypeExport").toString();
    // An empty type reads as delimited, the struct's own default; at(0) on an empty string would
    // be out of range.
    def.type = type.isEmpty() ? QLatin1Char('D') : type.at(0);
    def.fichier = lu(r, "FichierExporte").toString();
    def.enEntete = lu(r, "EnEntete").toBool();
    def.separateur = lu(r, "Separateur").toString();
    def.suppression = lu(r, "Suppression").toBool();
    def.nomAccess = lu(r, "NomAccess").toString();
    def.colonnes = lisListeChamps(lu(r, "ListeChamps").toString());
    def.filtre = lu(r, "Filtre").toString();
    def.tris = lu(r, "Tris").toString();
    return true;
}

void saveExport(dao::Database& base, const DefinitionExport& def)
{
    dao::Transaction tx(base);
    auto rs = openTableOnIndex(&base, kTable, QStringLiteral("Nom"));
    dao::Recordset* r = rs.get();
    // The trimmed, upper-case form is both the search key and the stored name: " ventes " finds or
    // creates "VENTES".
    const QString nom = def.nom.trimmed().toUpper();
    if (ChercheCle(r, QStringLiteral("="), {nom})) {
        r->Edit();
    } else {
        r->AddNew();
        // The key is written only for a new record; an edited one was found by that same key. All
        // other fields are overwritten in both cases.
        ecrit(r, "Nom", nom);
    }
    ecrit(r, "Table", def.table);
    ecrit(r, "TypeExport", QString(def.type));
    ecrit(r, "FichierExporte", def.fichier);
    ecrit(r, "EnEntete", def.enEntete);
    ecrit(r, "Separateur", def.separateur);
    ecrit(r, "Suppression", def.suppression);
    ecrit(r, "NomAccess", def.nomAccess);
    ecrit(r, "ListeChamps", listeChamps(def.colonnes));
    ecrit(r, "Filtre", def.filtre);
    ecrit(r, "Tris", def.tris);
    r->Update();
    tx.Commit();
}

void supprimeExport(dao::Database& base, const QString& nom)
{
    auto rs = openTableOnIndex(&base, kTable, QStringLiteral("Nom"));
    // A name that is not found is passed over silently.
    if (ChercheCle(rs.get(), QStringLiteral("="), {nom.trimmed().toUpper()}))
        rs->Delete();
}

QStringList exportableTables(dao::Database& base)
{
    QStringList noms;
    const dao::TableDefs tables = base.TableDefs();
    for (int i = 0; i < tables.Count(); ++i) {
        const dao::TableDef t = tables[i];
        if (t.Name().startsWith(QLatin1String("SYS"), Qt::CaseInsensitive))
            continue;
        // The property is looked for before it is read, because a table need not have one. A value
        // made only of spaces counts as empty.
        const dao::Properties p = t.Properties();
        if (p.Contains(QStringLiteral("NomClair")) && !p[QStringLiteral("NomClair")].Value().toString().trimmed().isEmpty())
            noms << t.Name();
    }
    return noms;
}
