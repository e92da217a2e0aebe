#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// A new record saved under the code the user typed. Another workstation may
// save that code between the window's seek and the write: the user is then
// to choose another code, never told the data were overtaken, and the
// record stays being added, nothing written.
enum class TypedCodeSave { Saved, NotSaved, Taken };

// Saves the record being added to `rs` as EnregistreModif does (its waits,
// messages and refusals), except that a duplicate of `field`'s code saved
// by another workstation gives Taken, with nothing said.
TypedCodeSave saveUnderTypedCode(dao::Recordset* rs, const QString& field, bool report = true);
