#pragma once

#include "exchange/export/ExportFieldColumns.h"
#include "platform/dao/Forward.h"

// The fields of a source table as an export offers them: each with its
// caption (the field name when it has none), its type, and the length and
// format a newly chosen column takes.
QList<ExportFieldColumn> champsSource(dao::Database& base, const QString& table);

// The field a column's caption stands for, its caption or its name equal to
// `libelle`; empty when the table has none.
QString RetourneNom(const QList<ExportFieldColumn>& champs, const QString& libelle);

// The selection's columns completed from the source fields (name, type):
// the caption read back from `ListeChamps` is all a saved column holds. A
// caption no field answers keeps an empty name.
QList<ExportFieldColumn> colonnesCompletes(const QList<ExportFieldColumn>& champs, const QList<ExportFieldColumn>& selection);
