#include "printing/printers/PrinterSettings.h"

#include "core/settings/Parametres.h"
#include "platform/print/PdfPrinter.h"
#include "platform/profile/Profile.h"

#include <QDir>
#include <QStandardPaths>

namespace printing {

namespace {

const QString kWindows = QStringLiteral("Windows");
const QString kDevice = QStringLiteral("device");
const QString kDevices = QStringLiteral("Devices");
const QString kMargins = QStringLiteral("Marges ZUV");
const QString kModes = QStringLiteral("Modes Imprimantes");

QString& settingsPath()
{
    static QString path;
    return path;
}

} // namespace

void setWindowsSettingsPath(const QString& path) { settingsPath() = path; }

QString windowsSettingsPath()
{
    if (settingsPath().isEmpty()) {
        // A fresh account has no configuration folder yet: without it the
        // printers and the PDF folder would never be kept.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QDir().mkpath(folder);
        settingsPath() = folder + QStringLiteral("/win.ini");
    }
    return settingsPath();
}

PrinterEntry defaultPrinter()
{
    const QStringList parts =
        profile::readString(windowsSettingsPath(), kWindows, kDevice, QStringLiteral(",,,")).split(QLatin1Char(','));
    return {parts.value(0).trimmed(), parts.value(1).trimmed(), parts.value(2).trimmed()};
}

void setDefaultPrinter(const PrinterEntry& p)
{
    profile::writeString(windowsSettingsPath(), kWindows, kDevice, p.name + QLatin1Char(',') + p.driver + QLatin1Char(',') + p.port);
}

void writeDevices(const QList<PrinterEntry>& printers)
{
    // Each start lists the same printers: the file is rewritten only when
    // they changed.
    if (devices() == printers)
        return;
    profile::deleteSection(windowsSettingsPath(), kDevices);
    for (const PrinterEntry& p : printers)
        profile::writeString(windowsSettingsPath(), kDevices, p.name, p.driver + QLatin1Char(',') + p.port);
}

QList<PrinterEntry> devices()
{
    QList<PrinterEntry> out;
    for (const QString& name : profile::keys(windowsSettingsPath(), kDevices)) {
        const QStringList parts = profile::readString(windowsSettingsPath(), kDevices, name).split(QLatin1Char(','));
        out.append({name, parts.value(0).trimmed(), parts.value(1).trimmed()});
    }
    return out;
}

QString marginsKey(const PrinterEntry& p) { return p.name + QLatin1Char(',') + p.port.left(p.port.size() - 1); }

QString marginsText(const PrinterEntry& p) { return profile::readString(windowsSettingsPath(), kMargins, marginsKey(p)); }

QChar forcedMode(const QString& printer)
{
    if (printer.trimmed().isEmpty())
        return {};
    // A file has no text mode.
    if (platformprint::isPdfPrinter(printer))
        return QLatin1Char('I');
    QString mode = LitParametre(kModes, printer).trimmed().toUpper();
    if (mode.isEmpty()) {
        EcritParametre(kModes, printer, QStringLiteral("Auto"));
        return {};
    }
    if (mode.startsWith(QLatin1Char('I')) || mode.startsWith(QLatin1Char('R')))
        return mode.at(0);
    return {};
}

} // namespace printing
