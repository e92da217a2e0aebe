/*
 * Loads, saves and deletes import definitions, each spread over a header row, its lines and its
 * translations, tied together by the definition's code. Loading lays the stored lines over a
 * catalogue the caller has already built, and saving writes back the lines that are filled. Lines
 * are stored under their order number, not their list position, so both directions go through the
 * catalogue's conversion. Saving and deleting each run in one transaction, committed as the last
 * step.
 */
#include "exchange/import/DefinitionImport.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

namespace {

QVariant stored(dao::Recordset* rs, const char* name)
{
    return rs->Fields(QString::fromLatin1(name)).Value();
}

void assign(dao::Recordset* rs, const char* name, const QVariant& v)
{
    rs->Fields(QString::fromLatin1(name)).SetValue(v);
}

} // namespace

// Expects the catalogue of the definition's own model, freshly loaded: lines without a stored row
// keep whatever they already hold. When the code is unknown it returns false with both outputs
// untouched.
bool chargeDefinition(dao::Database& base, qint32 code, DefinitionImport& def, CatalogueImport& catalogue)
{
    auto defs = openTableOnIndex(&base, QStringLiteral("ImportDef"), QStringLiteral("Code"));
    if (!ChercheCle(defs.get(), QStringLiteral("="), {code}))
        return false;
    dao::Recordset* d = defs.get();
    def.code = code;
    def.libelle = stored(d, "Libelle").toString();
    def.modele = stored(d, "Modele").toInt();
    const QString t = stored(d, "Traitement").toString();
    // An empty stored value counts as A, which also avoids reading the first character of an empty
    // text.
    def.traitement = t.isEmpty() ? QLatin1Char('A') : t.at(0);
    // Brings a stored number outside 1 to 4 to the nearest bound before the cast: 0 becomes 1, 9
    // becomes 4.
    def.type = TypeFichier(std::clamp(stored(d, "TypeFichier").toInt(), 1, 4));
    def.chemin = stored(d, "Chemin").toString();
    def.tableAccess = stored(d, "TableAccess").toString();
    def.longEnrg = stored(d, "LongEnrg").toString();
    def.conversion = stored(d, "Conversion").toBool();
    def.decalage = stored(d, "Decalage").toInt();

    auto lines = openTableOnIndex(&base, QStringLiteral("ImportLig"), QStringLiteral("CodeOrdre"));
    ChercheCle(lines.get(), QStringLiteral(">="), {code});
    for (dao::Recordset* l = lines.get(); !l->Eof() && stored(l, "Code").toInt() == code; l->MoveNext()) {
        const int i = catalogue.ligneDeOrdre(stored(l, "Ordre").toInt());
        if (i < 0 || i >= catalogue.lignes.size())
            continue;
        LigneImport& li = catalogue.lignes[i];
        li.position = stored(l, "Position").toString();
        li.longueur = stored(l, "Longueur").toInt();
        li.debut = stored(l, "DebutSelec").toString();
        li.fin = stored(l, "FinSelec").toString();
        li.formule = stored(l, "Formule").toString();
    }
    const Correspondances c = chargeCorrespondances(base, code);
    // Translations are keyed by stored order, so the position is converted before the look-up.
    for (int i = 0; i < catalogue.lignes.size(); ++i)
        catalogue.lignes[i].correspondance = c.contains(catalogue.ordreStocke(i));
    return true;
}

// Creates or updates the definition, and puts the code of the written row in def, so that saving
// again edits the same row.
void enregistreDefinition(dao::Database& base, DefinitionImport& def, const CatalogueImport& catalogue)
{
    dao::Transaction tx(base);
    auto defs = openTableOnIndex(&base, QStringLiteral("ImportDef"), QStringLiteral("Code"));
    dao::Recordset* d = defs.get();
    // Code 0 means never saved; a code whose row no longer exists also ends in a new row.
    if (def.code != 0 && ChercheCle(d, QStringLiteral("="), {def.code}))
        d->Edit();
    else
        d->AddNew();
    assign(d, "Libelle", def.libelle);
    assign(d, "Modele", def.modele);
    assign(d, "Traitement", QString(def.traitement));
    assign(d, "TypeFichier", int(def.type));
    assign(d, "Chemin", def.chemin);
    // The table name is kept for Access sources and blanked for the others; the conversion flag is
    // the reverse, forced to false for Access.
    assign(d, "TableAccess", def.type == TypeFichier::Access ? def.tableAccess : QString());
    assign(d, "LongEnrg", def.longEnrg);
    assign(d, "Conversion", def.type == TypeFichier::Access ? false : def.conversion);
    assign(d, "Decalage", def.decalage);
    d->Update();
    // After an AddNew the recordset does not stand on the new row, so it is moved there to read
    // the code, which is not assigned above. The lines below need it as their key.
    d->SetBookmark(d->LastModified());
    const qint32 code = stored(d, "Code").toInt();
    def.code = code;

    auto lines = openTableOnIndex(&base, QStringLiteral("ImportLig"), QStringLiteral("CodeOrdre"));
    dao::Recordset* l = lines.get();
    for (int i = 0; i < catalogue.lignes.size(); ++i) {
        const LigneImport& li = catalogue.lignes[i];
        const int ordre = catalogue.ordreStocke(i);
        const bool found = ChercheCle(l, QStringLiteral("="), {code, ordre});
        // A line emptied since the last save loses its stored row; left in place, it would come
        // back at the next load.
        if (!li.remplie()) {
            if (found)
                l->Delete();
            continue;
        }
        if (found) {
            l->Edit();
        } else {
            // The key is written for new rows alone; an edited row was found by it and already has
            // it.
            l->AddNew();
            assign(l, "Code", code);
            assign(l, "Ordre", ordre);
        }
        assign(l, "Position", li.position.trimmed());
        assign(l, "Longueur", li.longueur);
        assign(l, "DebutSelec", li.debut);
        assign(l, "FinSelec", li.fin);
        assign(l, "Formule", li.formule);
        l->Update();
    }
    tx.Commit();
}

// Lines and translations go along with the header, since they refer to it by code and would
// otherwise be left without a definition.
void supprimeDefinition(dao::Database& base, qint32 code)
{
    dao::Transaction tx(base);
    base.Execute(QStringLiteral("DELETE FROM ImportLig WHERE Code = %1").arg(code));
    base.Execute(QStringLiteral("DELETE FROM ImportCorresp WHERE Code = %1").arg(code));
    base.Execute(QStringLiteral("DELETE FROM ImportDef WHERE Code = %1").arg(code));
    tx.Commit();
}

// Gives, for each stored order number, the raw values with their translations; an order without
// any has no entry, which chargeDefinition uses to set its flag.
Correspondances chargeCorrespondances(dao::Database& base, qint32 code)
{
    Correspondances c;
    auto rs = base.OpenRecordset(
        QStringLiteral("SELECT Ordre, DonneeBrute, Correspondance FROM ImportCorresp WHERE Code = %1").arg(code),
        dao::dbOpenSnapshot);
    // Fields are read by number, so they must follow the column order of the SELECT.
    for (; !rs->Eof(); rs->MoveNext())
        c[rs->Fields(0).Value().toInt()].insert(rs->Fields(1).Value().toString(), rs->Fields(2).Value().toString());
    return c;
}
