#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// Builds a job-site follow-up from one support document: writes the
// follow-up's header, then adds ("A"), updates ("M", also when empty),
// replaces every support by this one ("R") or removes ("S") the support's
// tranches and planned consumption. The support type is "D" (estimates),
// "F" (invoices) or "A" (none). True when a document's lines were
// generated; false otherwise (blank code, no support, no such document,
// "S", or an error, reported as "Suivi (IS)" with nothing written).
bool GenereSuivi(dao::Database& db, const QString& code, const QString& typeSupport, const QString& client,
                 const QString& support, const QString& libelle, const QString& traitement = QString());
// The same on the open company database.
bool GenereSuivi(const QString& code, const QString& typeSupport, const QString& client, const QString& support,
                 const QString& libelle, const QString& traitement = QString());

// A new follow-up, built as GenereSuivi builds one, its code taken inside
// the saving transaction: `codeLibre`, the next free code (from the table's
// "Dernier code") whatever another workstation saved meanwhile; otherwise
// `code` as typed, refused when it exists by then. `code` is the code saved
// (empty when nothing was); `existant` tells a refused code, nothing
// written; an error was reported as "Suivi (IS)" with nothing written.
struct CreationSuivi {
    QString code;
    bool existant = false;
};
CreationSuivi CreeSuivi(dao::Database& db, const QString& code, bool codeLibre, const QString& typeSupport,
                        const QString& client, const QString& support, const QString& libelle,
                        const QString& traitement = QString());
