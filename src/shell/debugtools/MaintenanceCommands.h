#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <functional>

// The repairs the support staff run on a company from the developer window.
// Each command is one transaction: one that fails leaves the data as it was.
namespace debugtools {

// `Modifiable` of every row of `table` (`SysVues`, or `Param` of the layouts).
void marqueModifiable(dao::Database& base, const QString& table, bool modifiable);

// Families of articles and of works that no element files under.
void SupprimeFamillesNonUtilisees(dao::Database& base);

// Cost and sale prices of the articles (`ElementArt`) from their dry cost,
// overhead and profit rates, as the library prices them.
void RecalculeElements(dao::Database& base, int decimalesPU);

// The stock row of every supply article: added when missing, its average
// price taken from the dry cost when it has none. Returns the number of rows
// changed.
int ReInitStock(dao::Database& base);

// Replaces the rows of each company table by those of the example company's
// table of the same name. A table that fails keeps its own rows.
void CopieDonneesExemple(dao::Database& base, const QString& exemple);

// Every relation removed, then every table emptied but the "Sys" ones and
// the import models; the "Tmp_" work tables dropped.
void PurgeBase(dao::Database& base);

// `LibelleTec` := `libellestd` where the technical label of an article or a
// work is blank.
void ModifElements(dao::Database& base);

// Reads the rubric definitions file and writes beside it, as "ParamRub.MAJ",
// a copy whose types missing from the layouts' `Param` are commented out when
// `supprimer` agrees. Returns the path written.
QString ParamRubTxtGeneration(const QString& fichier, dao::Database& parametres,
                              const std::function<bool(const QString& type)>& supprimer);

// The text that follows the "De :" line of a mail file, with "\n" line ends.
QString LitMail(const QString& fichier);

} // namespace debugtools
