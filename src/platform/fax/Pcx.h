#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The picture files of the fax server: PCX, 8 bits a pixel in one plane,
// run-length encoded, the 256-colour palette at the end.
namespace platformfax {

// A null image gives an empty array.
QByteArray encodePcx(const QImage& image);
// False when the image is null or the file cannot be written whole.
bool writePcx(const QImage& image, const QString& path);

// An 8-bit picture of one plane, as written above; a null image when the
// data is not such a file or is cut short.
QImage decodePcx(const QByteArray& data);
QImage readPcx(const QString& path);

} // namespace platformfax
