#pragma once

#include <QString>

// What the callers of an edition ask about the room its blocks need, for
// layouts that decide themselves when to change page.
namespace printing {

// The height the named blocks will take (each block's height times its
// number of lines); names separated by ",".
int HauteurBlocs(const QString& blocs);
// False as soon as the named blocks pass the free space of the page.
bool EspaceSuffisant(const QString& blocs);

} // namespace printing
