#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The control sequences of a text-mode printer, one section of
// `SeqTexte.ini` per printer name.
namespace printing {

struct TextSequences {
    QByteArray start;           // "DEdit"
    QByteArray end;             // "FEdit"
    QByteArray eject;
    QByteArray boldOn;
    QByteArray boldOff;
    QByteArray italicOn;
    QByteArray italicOff;
    QByteArray fonts[3];        // condensed, normal, large
    bool boxDrawing = false;    // "SemiGr" "O"
    double linesPerInch = 0;
    int linesPerPage = 0;       // 0: no limit
    double delay = 0;           // seconds before each write
    double charsPerInch[3] = {0, 0, 0};
};

// "27 69" gives the two characters of codes 27 and 69.
QByteArray sequenceCodes(const QString& text);

// None, with the message titled with the printer's name shown, when the
// printer has no "Lpi" or when "Lpi" or "Cpi2" is not a positive number.
std::optional<TextSequences> readTextSequences(const QString& iniPath, const QString& printer);

} // namespace printing
