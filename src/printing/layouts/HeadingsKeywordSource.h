#pragma once

#include "printing/layouts/HeadingsSource.h"

#include <functional>

// The makers' keyword source of the headings file ("ParamRub.txt"): the
// keyword in columns 1 to 7, its value from column 8. A line whose first
// non-blank character is "'" is a comment; a line with blank columns 1 to 7
// goes on with the last MENU, SCRIPT, APERCU or RUBRIQ. A heading line is
// number:name:type:format:remark:table:default formats, where a value in
// double quotes may hold ":".
namespace printing {

// Types without a code or a name are left out. A heading numbered 0 is
// left out too, and `rubriqueNulle` is told the type's code.
HeadingsSource parseKeywordHeadingsSource(const QString& text,
                                          const std::function<void(const QString& type)>& rubriqueNulle = {});

// The values of a heading line: split at ":" outside double quotes, each
// trimmed and freed of its quotes.
QStringList valeursRubrique(const QString& line);

} // namespace printing
