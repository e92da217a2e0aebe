#pragma once

#include "printing/layouts/HeadingsFile.h"

#include <QByteArray>
#include <QStringList>

// The text source of the headings file, kept with the program's sources and
// compiled by the build. Sections stand alone on their line in brackets:
//   [MENU]    the outline, one entry a line, its depth in leading spaces
//   [TYPE]    starts a type: its code
//   [NOM]     its label               [TABLE]  its main table
//   [EXEC]    "M" for -1              [LIMIT]  1 to 99 (0: 99)
//   [ECRAN] [ETIQ] [PAYSAG]           yes/no ("OUI", "NON", ...)
//   [SCRIPT] [APERCU]                 every line up to the next section
//   [RUBRIQ]  number:name:type:format:remark:table:default formats
// Blank lines, and lines starting with ";" outside [SCRIPT] and [APERCU],
// are skipped.
namespace printing {

struct SourceType {
    QString code;
    QString label;
    EditionType record;
};

struct HeadingsSource {
    QStringList outline;        // entries with their leading spaces
    QList<SourceType> types;
};

// Faults are added to `faults` as "line n: ..." texts.
HeadingsSource parseHeadingsSource(const QString& text, QStringList& faults);
// The file's bytes; faults for what does not fit its fixed places.
QByteArray compileHeadings(const HeadingsSource& source, QStringList& faults);

} // namespace printing
