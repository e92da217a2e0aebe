#pragma once

#include <QChar>
#include <QList>
#include <QString>

// The printers as the program's settings know them: the default printer of
// the Windows settings ("Windows", "device"), the installed printers
// ("Devices"), the margins ("Marges ZUV") and the forced modes of the
// shared settings ("Modes Imprimantes").
namespace printing {

struct PrinterEntry {
    QString name;
    QString driver;
    QString port;
    bool operator==(const PrinterEntry&) const = default;
};

// The ini file that stands for the Windows settings.
void setWindowsSettingsPath(const QString& path);
QString windowsSettingsPath();

// "name,driver,port" of "Windows"/"device" (",,," when missing).
PrinterEntry defaultPrinter();
void setDefaultPrinter(const PrinterEntry& printer);
// Rewrites "Devices" ("driver,port") from the installed printers.
void writeDevices(const QList<PrinterEntry>& printers);
QList<PrinterEntry> devices();

// The key of a printer in "Marges ZUV": name + "," + the port without its
// last character (the colon ending a port name).
QString marginsKey(const PrinterEntry& printer);
QString marginsText(const PrinterEntry& printer);

// "I" or "R" when the printer forces the graphic or the text output; null
// for "Auto", which is written when the setting is missing.
QChar forcedMode(const QString& printer);

} // namespace printing
