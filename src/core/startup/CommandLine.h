#pragma once

#include <QString>

// The program's command line as one text: switches are found whatever their
// case, the values they carry are kept as typed.
namespace startup {

QString commandLineText();

// True when the line holds the text anywhere, whatever its case.
bool lineContains(const QString& ligne, const QString& texte);

// The value after a switch ("/CH:"), trimmed, up to the next switch (a
// blank followed by "/"); a path's own "/" stays. Null when absent.
QString switchValue(const QString& ligne, const QString& nom);

// The value after "/CEIM:", as typed, to the end of the line.
QString valueToLineEnd(const QString& ligne, const QString& nom);

} // namespace startup
