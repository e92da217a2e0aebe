#pragma once

#include "printing/printers/PrinterSettings.h"

#include <QList>
#include <QString>

#include <functional>

// The lines of the printer window: one a printer and port of the Windows
// settings' "Devices".
namespace printing {

struct PrinterLine {
    PrinterEntry printer;
    bool fast = false;          // the sequences file has "Lpi" for it
    QString shownPort;          // an LPT port with its network name
};

// `networkName` answers the network resource of a port, empty for a local
// one.
QList<PrinterLine> printerLines(const QString& sequencesFile,
                                const std::function<QString(const QString& port)>& networkName = {});

// The line of "name" or "name,port": the first whose name begins with the
// name (ignoring case) and, when a port is given, whose port is that one;
// -1 when none.
int findPrinterLine(const QList<PrinterLine>& lines, const QString& nameAndPort);

// "Imprimante "…" [sur le port "…"] non trouvée."
QString printerNotFound(const QString& nameAndPort);

} // namespace printing
