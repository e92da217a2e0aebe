#include "printing/printerwindow/PrinterLines.h"

#include "platform/profile/Profile.h"

namespace printing {

namespace {

std::pair<QString, QString> nameAndPortOf(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {text.trimmed(), QString()};
    return {text.left(comma).trimmed(), text.mid(comma + 1).trimmed()};
}

} // namespace

QList<PrinterLine> printerLines(const QString& sequencesFile, const std::function<QString(const QString&)>& networkName)
{
    QList<PrinterLine> lines;
    const QString devices = QStringLiteral("Devices");
    for (const QString& name : profile::keys(windowsSettingsPath(), devices)) {
        const QStringList parts = profile::readString(windowsSettingsPath(), devices, name).split(QLatin1Char(','));
        const bool fast = profile::keys(sequencesFile, name).contains(QStringLiteral("Lpi"), Qt::CaseInsensitive);
        for (qsizetype p = 1; p < parts.size(); ++p) {
            PrinterLine line;
            line.printer = {name, parts[0].trimmed(), parts[p].trimmed()};
            line.fast = fast;
            line.shownPort = line.printer.port;
            const QString network = networkName && line.printer.port.startsWith(QStringLiteral("LPT"), Qt::CaseInsensitive)
                                        ? networkName(line.printer.port)
                                        : QString();
            if (!network.isEmpty())
                line.shownPort += QStringLiteral(" (") + network + QLatin1Char(')');
            lines << line;
        }
    }
    return lines;
}

int findPrinterLine(const QList<PrinterLine>& lines, const QString& nameAndPort)
{
    const auto [name, port] = nameAndPortOf(nameAndPort);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].printer.name.startsWith(name, Qt::CaseInsensitive)
            && (port.isEmpty() || lines[i].printer.port == port))
            return int(i);
    return -1;
}

QString printerNotFound(const QString& nameAndPort)
{
    const auto [name, port] = nameAndPortOf(nameAndPort);
    QString text = QStringLiteral("!#Imprimante \"") + name + QLatin1Char('"');
    if (!port.isEmpty())
        text += QStringLiteral(" sur le port \"") + port + QLatin1Char('"');
    return text + QStringLiteral(" non trouvée.");
}

} // namespace printing
