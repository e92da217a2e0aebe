#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The texts of a survey: its three zones and their stored form, and the
// preparation of a zone before it is evaluated.
namespace survey {

using Zones = std::array<QString, 3>; // quantity, unit price, designation

// CR LF to CR, heading lines (ending with ":") emptied, comments after an
// apostrophe outside quotes removed, trailing empty lines dropped. The line
// numbering is kept up to the last line that still holds something.
QString prepareZone(const QString& text);

// Each zone right-trimmed of blanks and trailing CR LF, followed by NUL;
// three empty zones give "".
QString storedForm(const Zones& zones);
Zones readZones(const QString& stored);

// The statements of a prepared text, in order: ":" outside quotes separates
// statements on a line. `lastOfLine` tells the statement that ends its line.
struct Statement {
    QString text;
    bool lastOfLine = false;
};
QList<Statement> splitStatements(const QString& prepared);

// Index of the first ":" of a line that follows an even number of quotes
// counted from the line's start; -1 when there is none.
qsizetype statementColon(const QString& line);

} // namespace survey
