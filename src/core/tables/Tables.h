#pragma once

#include "core/tables/RecordRanges.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

// Locked table access: opens, seeks and writes that wait while another
// workstation holds a lock, and the shared wording when another workstation
// changed or deleted the record first. Write wrappers return 0 when done,
// 1 when not (already reported, or silently when asked).

// File name, exclusive, read-only, connect text: 1 to 4 values.
std::shared_ptr<dao::Database> OuvreBase(const QVariantList& arguments);
// Table name or SQL, type, options: 1 to 3 values.
std::unique_ptr<dao::Recordset> OuvreTable(dao::Database* base, const QVariantList& arguments);
// A table opened on one of its indexes: one read fewer than OuvreTable then
// SetIndex; with `comparison`, placed by Seek in the same read.
std::unique_ptr<dao::Recordset> openTableOnIndex(dao::Database* base, const QString& table, const QString& index,
                                                 const QString& comparison = {}, const QVariantList& keys = {});

bool ChercheCle(dao::Recordset* rs, const QString& comparaison, const QVariantList& cles);
int LitPremier(dao::Recordset* rs);
int LitDernier(dao::Recordset* rs);
// Null reads as 0 for numbers and booleans, empty for dates, "" otherwise.
QVariant LitValeurChamp(dao::Recordset* rs, const QString& champ);
// The same rule for a value already read from a field of `type`.
QVariant valueOrTypeDefault(const QVariant& value, int type);
QVariant LitChamp(dao::Recordset* rs, const QString& champ);

// A number set out of its field's bounds is refused before any write: shown
// unless silent, or handed to `refus` when given (then never shown).
int EnregistreModif(dao::Recordset* rs, bool silencieux = false, std::optional<RangeFault>* refus = nullptr);
int SupprimeEnregistrement(dao::Recordset* rs, bool silencieux = false);
int SupprimeTable(dao::Database* base, const QString& table, bool silencieux = false);
// An existing temporary table ("Tmp_...") is emptied and 0 returned; any
// other existing table is left as it is and 1 returned.
int AjouteDefinitionTable(dao::Database* base, const dao::TableDef& definition, bool silencieux = false);

void FermeRecordset(std::unique_ptr<dao::Recordset>& rs);
void FermeBase(std::shared_ptr<dao::Database>& base);

// Wraps the name in brackets when it holds none (the caller's text too).
qint32 CompteEnregistrements(QString& table);
bool EstVide(const QVariant& valeur);
QVariant ValeurNonNulle(const QVariant& valeur);

// The open company database (`Pradel.mdb` of the company folder).
std::shared_ptr<dao::Database> companyDatabase();
void setCompanyDatabase(std::shared_ptr<dao::Database> database);

namespace tables {
// Every database opened through OuvreBase and not yet closed.
QList<std::shared_ptr<dao::Database>> openDatabases();
} // namespace tables
