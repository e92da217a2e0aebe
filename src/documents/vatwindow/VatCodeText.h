#pragma once

#include <QString>

namespace vatcodes {

// The three codes of supplies, labour and equipment as the document keeps
// them: each "0" to "5" or "B" (the library element's code); a blank, a
// missing or any other character reads "B".
QString normalised(const QString& codes);

// The document's words in the question about its rates.
QString documentWords(const QString& typeDF);

} // namespace vatcodes
