#pragma once

#include "platform/dao/Forward.h"

#include <QString>

namespace achats {

class GrillePrixAchat;

// The article's rows of `ElementPrixAchat` into the grid (rows 1 to 3, in
// index order), each with its supplier's name.
void ChargePrixAchat(dao::Database& base, const QString& code, GrillePrixAchat& grille);

// Replaces the stored rows of `code` by the grid's rows that hold a code or
// a public price, each under its grid row number (none unless `fourniture`),
// in one transaction: false when a write failed (told), the stored rows
// then left as they were.
bool EcritPrixAchat(dao::Database& base, const QString& code, const GrillePrixAchat& grille, bool fourniture);

} // namespace achats
