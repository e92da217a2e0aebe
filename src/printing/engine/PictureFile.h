#pragma once

#include <QString>

namespace printing {

// The file of a picture a value names. A name without its folder, as the
// company's logo is kept, stands in the open company's folder; a blank
// name names nothing.
QString pictureFile(const QString& named);

} // namespace printing
