#pragma once

#include "printing/engine/DescriptionEdition.h"
#include "printing/printers/PrinterSettings.h"

#include <functional>

// Archiving an edition into an archive library and restoring one from it.
namespace printing::archives {

// "V" archives the edition the record describes; "O" asks for an archived
// edition and replays it on the output chosen. Every refusal is told.
void ArchiveEdition(DescriptionEdition& edition, QChar mode);
// The main menu's restore command.
void OuvreEditionArchivee();

// The printer an archive records and a restore chooses again; the drawing
// layer installs the program's own.
struct ArchivePrinter {
    std::function<PrinterEntry()> current;
    std::function<void(const PrinterEntry&)> choose;
};
ArchivePrinter& archivePrinter();

// Makes the archive output of the engine run here.
void installArchives();

} // namespace printing::archives
