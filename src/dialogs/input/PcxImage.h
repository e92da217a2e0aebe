#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a ".PCX" picture (fax pages are 1-bit; 4-bit, 8-bit with its
// palette and 24-bit are read too). Raises the run-time error 481 (invalid
// picture) for anything it cannot read.
QImage decodePcx(const QByteArray& bytes);
