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
