#pragma once

#include <QString>

#include <functional>

namespace dao {
class Database;
}

// The repairs the support staff run on a company from the developer window.
// Each command is one transaction: one that fails leaves the data as it was.
namespace debugtools {

// `Modifiable` of every row of `table` (`SysVues`, or `Param` of the layouts).
void marqueModifiable(dao::Database& base, const QString& table, bool modifiable);

// Families of articles and of works that no element files under.
void SupprimeFamillesNonUtilisees(dao::Database& base);

// Cost and sale prices of `ElementDef` from their purchase price, with the
// overheads and margins of the element's own type.
void RecalculeElements(dao::Database& base, int decimalesPU);

// The general stock row of every supply of `ElementDef`: added for a managed
// supply that has only job-site rows, removed for an unmanaged one. Returns
// the number of rows changed.
int ReInitStock(dao::Database& base, int decimalesPU);

// Replaces the rows of each company table by those of the example company's
// table of the same name. A table that fails keeps its own rows.
void CopieDonneesExemple(dao::Database& base, const QString& exemple);

// Every relation removed, then every table emptied but the "Sys" ones and
// the import models; the "Tmp_" work tables dropped.
void PurgeBase(dao::Database& base);

// `LibelleTec` := `libellestd` where the technical label is blank.
void ModifElements(dao::Database& base);

// Reads the rubric definitions file and writes beside it, as "ParamRub.MAJ",
// a copy whose types missing from the layouts' `Param` are commented out when
// `supprimer` agrees. Returns the path written.
QString ParamRubTxtGeneration(const QString& fichier, dao::Database& parametres,
                              const std::function<bool(const QString& type)>& supprimer);

// The text that follows the "De :" line of a mail file, with "\n" line ends.
QString LitMail(const QString& fichier);

} // namespace debugtools
