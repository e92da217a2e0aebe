#pragma once

#include "exchange/export/ExportFieldColumns.h"
#include "platform/dao/Forward.h"

#include <QStringList>

// A saved export (`Export`): the source table, the kind of target and its
// name, the delimited options, the columns and the criteria form's texts.
struct DefinitionExport {
    QString nom;
    QString table;
    QChar type = QLatin1Char('D');  // "A" Access, "D" delimited, "F" fiscal, "P" plain, "E" workbook
    QString fichier;                // file, or target table of an Access export
    bool enEntete = false;
    QString separateur;
    bool suppression = false;
    QString nomAccess;
    QList<ExportFieldColumn> colonnes;  // captions, lengths and formats
    QString filtre;
    QString tris;
};

// Creates `Export` when it is missing, or anew when it still has the older
// layout's `NomUtilise`.
void assureTableExport(dao::Database& base);
// False when no export has that name.
bool chargeExport(dao::Database& base, const QString& nom, DefinitionExport& def);
// Adds or replaces the export of that name (upper case).
void saveExport(dao::Database& base, const DefinitionExport& def);
void supprimeExport(dao::Database& base, const QString& nom);

// The tables an export may read: those with a non-empty `NomClair`, and
// no system table nor any whose name starts with "SYS".
QStringList exportableTables(dao::Database& base);
