#pragma once

#include <QString>

#include <functional>

namespace valuecheck {
class FileRefusals;
}

namespace wholesalers {

class SuiviImport;

// What sets one engine's reading of a tariff file apart.
struct LectureFichierTarif {
    QString titre;  // of the progress window
    QString phase;
    bool oem = false;
    int pas = 1;  // the progress moves on every so many lines
    std::function<void(const QString& path)> ouvert;
    // Opens the batch the file's lines are written in; false stops the file.
    std::function<bool()> ouvreLot;
    std::function<void(const QString&)> ligne;
    // After each line: the batch closed when due.
    std::function<void()> apresLigne;
    std::function<void()> finFichier;
};

// Reads a tariff file to its end, or until `annule` is set; false when the
// run is interrupted. Each line is read as every format reads it
// (Windows-1252, the end of line cut, NUL characters blank, the OEM
// conversion when asked) and handed to `ligne`: blank lines and the
// end-of-file mark of old DOS files are not counted, a line holding a
// control character is refused. Throws 53 when the file cannot be opened.
bool LitFichierTarif(const QString& chemin, valuecheck::FileRefusals& refusees, SuiviImport& suivi, bool& annule,
                     const LectureFichierTarif& lecture);

} // namespace wholesalers
