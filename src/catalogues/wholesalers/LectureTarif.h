#pragma once

#include <QString>

#include <functional>

class QFile;

namespace valuecheck {
class FileRefusals;
}

namespace wholesalers {

// The next line of a tariff file as every format reads it (Windows-1252,
// the end of line cut, NUL characters blank, the OEM conversion when asked),
// handed to `ligne`: blank lines and the end-of-file mark of old DOS files
// are not counted, a line holding a control character is refused. Returns
// the line read: its length moves the progress on.
QString LitLigneTarif(QFile& file, valuecheck::FileRefusals& refusees, bool oem,
                      const std::function<void(const QString&)>& ligne);

} // namespace wholesalers
