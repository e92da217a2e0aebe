#pragma once

#include <QString>

// The program's own printer, which writes a PDF file: listed after the
// system's printers, and their default where the system has none.
namespace platformprint {

inline QString pdfPrinterName() { return QStringLiteral("PDF (fichier)"); }

inline bool isPdfPrinter(const QString& name)
{
    return name.trimmed().compare(pdfPrinterName(), Qt::CaseInsensitive) == 0;
}

} // namespace platformprint
