/*
 * Declares two analysis work tables, one of totals and one with dates, that set actual or planned
 * consumption beside a tranche and an element. Each function adds its leading columns, calls the
 * shared helper for the middle ones, then adds its figures and its key. The helper must run before
 * the key, which names two of its columns.
 */
#include "schema/Table.h"

namespace schema::company {

namespace {

// The tranche and element fields both consumption analysis tables share.
void trancheAndElement(TableDecl& t)
{
    // A change here reaches both tables; `CodeTranche` and `CodeElem` are part of their primary
    // keys and must keep these names.
    t.longInt("CodeTranche").caption("Tranche");
    t.text("NomTranche", 50).zeroLength().caption("Nom de la tranche");
    t.integer("Niveau").caption("Niveau");
    t.longInt("Ordre").caption("Ordre");
    t.text("CodeElem", 20).zeroLength().caption("Elément");
    t.text("CodeAAfficher", 20).zeroLength().caption("Code");
    t.text("TypeElem", 1).zeroLength().caption("Type");
    t.memo("Libelle").zeroLength().caption("Libellé");
}

} // namespace

// The global consumption analysis work table, copied per workstation.
TableDecl SysAnaConso()
{
    TableDecl t(QStringLiteral("SysAnaConso"));
    t.text("CodeSuivi", 8).zeroLength().caption("Chantier");
    trancheAndElement(t);
    t.real("QuantiteRea").caption("Quantité réalisée").format("{2}");
    t.real("MontantRea").caption("Montant réalisé").format("{T}");
    t.real("QuantitePrev").caption("Quantité prévue").format("{2}");
    t.real("MontantPrev").caption("Montant prévu").format("{T}");
    // "Code" is the name of the key, not a column; the date is absent, so a tranche and element
    // have one row whatever the days.
    t.primaryKey("CodeSuivi;CodeTranche;CodeElem", "Code");
    return t;
}

// The dated consumption analysis work table, copied per workstation.
TableDecl SysAnaConsoHisto()
{
    TableDecl t(QStringLiteral("SysAnaConsoHisto"));
    t.text("CodeSuivi", 8).zeroLength().caption("Chantier");
    t.date("Date").caption("Date");
    t.text("DateAAfficher", 50).zeroLength().caption("Période");
    trancheAndElement(t);
    t.real("Quantite").caption("Quantité").format("{2}");
    t.real("Montant").caption("Montant").format("{T}");
    // With `Date` in the key, the same element of a tranche can have one row per date.
    t.primaryKey("CodeSuivi;Date;CodeTranche;CodeElem", "Code");
    return t;
}

} // namespace schema::company
