#pragma once

#include <QString>

#include <functional>

namespace valuecheck {
class FileRefusals;
}

namespace wholesalers {

class SuiviImport;

// What sets one engine's reading of a tariff file apart.
struct TariffFileReading {
    QString title;  // of the progress window
    QString phase;
    bool oem = false;
    int progressEvery = 1;  // lines
    std::function<void(const QString& path)> opened;
    // Opens the batch the file's lines are written in; false stops the file.
    std::function<bool()> openBatch;
    std::function<void(const QString&)> line;
    // After each line: the batch closed when due (see batchDuration and
    // batchLines), once
    // the file is sure to be kept.
    std::function<void()> afterLine;
    std::function<void()> endOfFile;
};

// How long a batch of lines holds the company file at most, in
// milliseconds: other workstations wait little, and the disk is not written
// after each line. Tests shorten it to see batches close.
qint64 batchDuration();
void setBatchDuration(qint64 ms);
// The lines a batch holds at most: on a slow or busy machine a batch ends
// after as many lines as on a fast one, not after more commits.
int batchLines();
void setBatchLines(int lines);

// Reads a tariff file to its end, or until `annule` is set; false when the
// run is interrupted. Each line is read as every format reads it
// (Windows-1252, the end of line cut, the OEM conversion when asked) and
// handed to `line`: blank lines and the end-of-file mark of old DOS files
// are not counted, a line holding a NUL or another control character is
// refused. Throws 53 when the file cannot be opened.
bool readTariffFile(const QString& chemin, valuecheck::FileRefusals& refusees, SuiviImport& suivi, bool& annule,
                    const TariffFileReading& reading);

} // namespace wholesalers
